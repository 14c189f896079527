/*
 * Keeps a most-recently-used list of text entries, newest first and capped at a capacity, stored
 * in a file as one UTF-8 line per entry. Read replaces the list from the file; Add and Remove
 * change it only in memory until Write is called.
 */
#include "kvcore/mrureaderwriter.h"

#include "kvutil/simplefile.h"

#include <algorithm>

MRUReaderWriter::MRUReaderWriter(std::filesystem::path file, std::size_t capacity)
    : file_(std::move(file)), capacity_(capacity) {}

void MRUReaderWriter::Read() {
    entries_.clear();
    if (!SimpleFile::Exists(file_)) {
        return;
    }
    const std::string content = SimpleFile::ReadAll(file_);
    std::size_t start = 0;
    // Reading stops at capacity; blank lines and repeats are skipped, keeping the first (newest)
    // occurrence, and a trailing '\r' from CRLF files is dropped.
    while (start < content.size() && entries_.size() < capacity_) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        CKString entry = CKString::FromUtf8(std::string_view(content).substr(start, end - start));
        entry.TrimRight(L"\r");
        if (!entry.IsBlank() && std::find(entries_.begin(), entries_.end(), entry) == entries_.end()) {
            entries_.push_back(entry);
        }
        start = end + 1;
    }
}

void MRUReaderWriter::Write() const {
    std::string content;
    for (const CKString& entry : entries_) {
        content += entry.ToUtf8() + "\n";
    }
    SimpleFile::WriteAll(file_, content);
}

bool MRUReaderWriter::Add(const CKString& text) {
    // Entries with line breaks are refused because they would split into several entries on the
    // next Read.
    if (text.IsBlank() || text.Find(L'\n') >= 0 || text.Find(L'\r') >= 0 || capacity_ == 0) {
        return false;
    }
    // Removing first moves an existing entry to the front instead of duplicating it.
    Remove(text);
    entries_.insert(entries_.begin(), text);
    if (entries_.size() > capacity_) {
        entries_.resize(capacity_);
    }
    return true;
}

bool MRUReaderWriter::Remove(const CKString& text) {
    auto found = std::find(entries_.begin(), entries_.end(), text);
    if (found == entries_.end()) {
        return false;
    }
    entries_.erase(found);
    return true;
}
