// The one text syntax shared by every product table file:
//
//   # comment
//   [section argument argument ...]
//   key = value
//
// UTF-8, one entry per line, blank lines and lines starting with '#' ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvcore {

struct ProductEntry {
    std::string key;
    std::string value; // trimmed, may be empty
    int line = 0;
};

struct ProductSection {
    std::vector<std::string> header; // the words between the brackets
    int line = 0;
    std::vector<ProductEntry> entries;
};

class ProductText {
public:
    // Throws ExceptionProductFormat naming the file, the line and the field.
    static std::vector<ProductSection> Parse(const std::string& fileName, std::string_view bytes);

    // Splits text into lines (LF or CRLF), dropping a leading byte-order mark.
    static std::vector<std::string_view> SplitLines(std::string_view bytes);
    static std::string_view Trim(std::string_view text);
    static std::vector<std::string> SplitWords(std::string_view text);
};

} // namespace kvcore
