// Most-recently-used texts (printer names, job names, ...): newest first, no duplicates, at most
// a fixed number. Kept in a UTF-8 file of one entry a line, written atomically.
#pragma once

#include "kvutil/ckstring.h"

#include <cstddef>
#include <filesystem>
#include <vector>

class MRUReaderWriter {
public:
    MRUReaderWriter(std::filesystem::path file, std::size_t capacity);

    // Reads the file; a missing file is an empty list. Entries beyond the capacity are dropped.
    void Read();
    // Throws ExceptionFileIo when the file cannot be written.
    void Write() const;

    // Moves (or puts) the text to the front; blank texts and texts with line breaks are refused.
    bool Add(const CKString& text);
    bool Remove(const CKString& text);
    const std::vector<CKString>& GetEntries() const { return entries_; }

private:
    std::filesystem::path file_;
    std::size_t capacity_;
    std::vector<CKString> entries_;
};
