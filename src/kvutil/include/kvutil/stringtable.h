// One language's string table, read from a UTF-8 text file.
//
// File format (one file per language, <folder>/<language>.strings, e.g. en-us.strings):
//   - UTF-8 (a leading byte-order mark is skipped); lines end with "\n" or "\r\n";
//   - one entry per line: <id><spaces or tabs><text>, the id a decimal number;
//   - blank lines and lines whose first non-blank character is '#' are ignored;
//   - in the text, "\n" is a line break, "\t" a tab and "\\" a backslash; any other
//     backslash is an error;
//   - a duplicate id, a line without an id or separator, an id too large for 32 bits or text
//     that is not UTF-8 is an error naming the file and the line.
#pragma once

#include "kvutil/ckstring.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

class StringTable {
public:
    // Throws ExceptionStringTable naming sourceName and the line on the first mistake.
    static StringTable Parse(std::string_view content, const std::string& sourceName);
    // Throws ExceptionFileIo when the file cannot be read.
    static StringTable LoadFile(const std::filesystem::path& file);

    // The text of an id, or null when the table lacks it.
    const CKString* Find(unsigned int id) const;
    std::size_t size() const { return entries_.size(); }
    // Every entry, in no particular order.
    const std::unordered_map<unsigned int, CKString>& Entries() const { return entries_; }

private:
    std::unordered_map<unsigned int, CKString> entries_;
};
