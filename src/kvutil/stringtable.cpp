/*
 * Parses a line-based text format of "<id> <text>" entries into a table keyed by id, and looks
 * texts up by id. Parse strips an optional UTF-8 byte order mark and splits on '\n', dropping a
 * trailing '\r'. It skips blank lines and lines whose first non-blank is '#', then reads a decimal
 * id, checks the text is UTF-8, resolves escapes and stores the entry. Any malformed line throws
 * ExceptionStringTable, reporting the source name and the 1-based line number. LoadFile reads a
 * whole file and passes its path as that source name.
 */
#include "kvutil/stringtable.h"

#include "kvutil/korvanexception.h"
#include "kvutil/simplefile.h"

#include <charconv>
#include <limits>

namespace {

// Every parse error goes through here, so all messages share the "source, line N: what" shape and
// carry the line number as their code.
[[noreturn]] void failAt(const std::string& sourceName, int line, const char* what) {
    CKString message;
    message.Format(L"%s, line %d: %s", sourceName, line, what);
    KV_THROW(ExceptionStringTable, line, message);
}

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

// Resolves the escapes of one entry's text; returns false on an unknown or unfinished escape.
bool unescape(std::string_view raw, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        // A backslash as the last character, as in "abc\", has nothing to escape and fails.
        if (++i == raw.size()) {
            return false;
        }
        switch (raw[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        // Any other escape, such as \" or \r, is rejected rather than kept literally.
        default: return false;
        }
    }
    return true;
}

} // namespace

StringTable StringTable::Parse(std::string_view content, const std::string& sourceName) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (content.substr(0, kBom.size()) == kBom) {
        content.remove_prefix(kBom.size());
    }
    StringTable table;
    int lineNumber = 0;
    std::string text;
    while (!content.empty()) {
        ++lineNumber;
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // When no '\n' remains, the rest is the last line and content becomes empty, so a trailing
        // newline adds no extra empty line.
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        // '#' marks a comment only as the first non-blank; "12 #x" is an entry with the text "#x".
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        unsigned int id = 0;
        // Parsing starts at the line's first character, not at `first`, so an indented entry such
        // as "  5 hi" fails the next check.
        const auto [idEnd, error] = std::from_chars(line.data(), line.data() + line.size(), id);
        if (error == std::errc::result_out_of_range) {
            failAt(sourceName, lineNumber, "string id too large");
        }
        // The id needs a following blank: "5" and "5x" fail, while "5 " gives an empty text.
        if (error != std::errc() || idEnd == line.data() + line.size() || !isBlankChar(*idEnd)) {
            failAt(sourceName, lineNumber, "expected <id> <text>");
        }
        std::string_view raw = line.substr(static_cast<std::size_t>(idEnd - line.data()));
        // For all-blank text find_first_not_of gives npos; min clamps it to the size, so the view
        // becomes empty. Trailing blanks are kept.
        raw.remove_prefix(std::min(raw.find_first_not_of(" \t"), raw.size()));
        if (!CKString::IsValidUtf8(raw)) {
            failAt(sourceName, lineNumber, "text is not UTF-8");
        }
        if (!unescape(raw, text)) {
            failAt(sourceName, lineNumber, "unknown escape (use \\n, \\t or \\\\)");
        }
        // A repeated id throws instead of replacing the earlier text.
        if (!table.entries_.emplace(id, CKString::FromUtf8(text)).second) {
            failAt(sourceName, lineNumber, "duplicate string id");
        }
    }
    return table;
}

StringTable StringTable::LoadFile(const std::filesystem::path& file) {
    return Parse(SimpleFile::ReadAll(file), file.string());
}

const CKString* StringTable::Find(unsigned int id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}
