/*
 * Parses the shared product table syntax into sections of key/value entries. SplitLines cuts the
 * bytes into views, and Parse checks each raw line for UTF-8 and NUL bytes, trims it and routes it
 * to parseHeader or parseEntry. Each entry is attached to the latest section. The sections hold
 * copied strings, while the views from SplitLines point into the caller's bytes and live only as
 * long as those bytes.
 */
#include "producttext.h"

#include "kvcore/productformatexception.h"
#include "kvutil/ckstring.h"

#include <cctype>

namespace kvcore {
namespace {

// CR counts as space, so a stray carriage return at either end of a line or word is dropped.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool isKeyCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-'; }

// Only lines that begin with '[' arrive here: '[' alone fails the ']' check, while '[]' and '[  ]'
// leave no words and fail as empty headers.
ProductSection parseHeader(const std::string& fileName, std::string_view line, int number) {
    if (line.back() != ']') {
        throw ExceptionProductFormat(fileName, number, "section", "a section header must end with ']'");
    }
    ProductSection section;
    section.header = ProductText::SplitWords(line.substr(1, line.size() - 2));
    section.line = number;
    if (section.header.empty()) {
        throw ExceptionProductFormat(fileName, number, "section", "the section header is empty");
    }
    return section;
}

// Errors name the key, or 'entry' when there is none. Checks run in order: a missing '=', then a
// bad key character, so 'a b = 1' fails on the space, then an empty key.
ProductEntry parseEntry(const std::string& fileName, std::string_view line, int number) {
    const std::size_t equals = line.find('=');
    const std::string_view key = ProductText::Trim(line.substr(0, equals));
    const std::string field = key.empty() ? std::string("entry") : std::string(key);
    if (equals == std::string_view::npos) {
        throw ExceptionProductFormat(fileName, number, field, "expected 'key = value'");
    }
    for (const char c : key) {
        if (!isKeyCharacter(c)) {
            throw ExceptionProductFormat(fileName, number, field, "a key holds only letters, digits, '_' and '-'");
        }
    }
    if (key.empty()) {
        throw ExceptionProductFormat(fileName, number, field, "the key before '=' is missing");
    }
    return {std::string(key), std::string(ProductText::Trim(line.substr(equals + 1))), number};
}

} // namespace

// Empty input gives no lines, and a final newline adds no empty line: 'a\nb\n' gives {a, b}, while
// 'a\n\nb' gives {a, '', b}.
std::vector<std::string_view> ProductText::SplitLines(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view ProductText::Trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Runs of space, tab or CR separate the words: '  a\tb  ' gives {a, b}, and blank text gives none.
std::vector<std::string> ProductText::SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isSpace(text[pos])) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < text.size() && !isSpace(text[pos])) {
            ++pos;
        }
        if (pos > start) {
            words.emplace_back(text.substr(start, pos - start));
        }
    }
    return words;
}

std::vector<ProductSection> ProductText::Parse(const std::string& fileName, std::string_view bytes) {
    std::vector<ProductSection> sections;
    int number = 0;
    for (const std::string_view raw : SplitLines(bytes)) {
        ++number;
        // Checked before trimming, so bad bytes anywhere on the line are rejected, even on comment
        // lines.
        if (!CKString::IsValidUtf8(raw) || raw.find('\0') != std::string_view::npos) {
            throw ExceptionProductFormat(fileName, number, "text", "the line is not valid UTF-8");
        }
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            sections.push_back(parseHeader(fileName, line, number));
            continue;
        }
        ProductEntry entry = parseEntry(fileName, line, number);
        // Entries before the first header are an error.
        if (sections.empty()) {
            throw ExceptionProductFormat(fileName, number, entry.key, "an entry must follow a [section] header");
        }
        sections.back().entries.push_back(std::move(entry));
    }
    return sections;
}

} // namespace kvcore
