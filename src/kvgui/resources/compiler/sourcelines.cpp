/*
 * Splits a resource source into statements one line at a time and turns each line into word,
 * quoted-text and bar tokens. Statements then read their operands with number and wide. next moves
 * offset_ and line_ forward together, so any fail thrown while the caller handles the returned
 * tokens names that line. The constructor drops a leading UTF-8 byte order mark once, so offsets
 * count from the text after it.
 */
#include "sourcelines.h"

#include <cerrno>
#include <cstdlib>

namespace kvrc {

SourceLines::SourceLines(std::string_view content, std::string source) : content_(content), source_(std::move(source)) {
    if (content_.starts_with("\xEF\xBB\xBF")) {
        content_.remove_prefix(3);
    }
}

bool SourceLines::next(std::vector<Token>& tokens) {
    while (offset_ < content_.size()) {
        const std::size_t end = content_.find('\n', offset_);
        // With no newline left, substr with npos takes the rest, so a last line without a newline
        // still counts; offset_ then jumps to the end, which ends the loop.
        std::string_view line = content_.substr(offset_, end == std::string_view::npos ? end : end - offset_);
        offset_ = end == std::string_view::npos ? content_.size() : end + 1;
        ++line_;
        // One trailing CR is stripped, so files with CRLF endings give the same tokens as LF ones.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        // '#' starts a comment only as the first non-blank character; inside a line it stays part
        // of a word, so "a#b" is one word.
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        // tokenize reports through fail, which reads line_; line_ is already advanced, so errors
        // name this line.
        tokens = tokenize(line);
        return true;
    }
    return false;
}

std::vector<Token> SourceLines::tokenize(std::string_view line) const {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '|') {
            tokens.push_back({Token::Bar, "|"});
            ++i;
        } else if (c == '"') {
            std::string text;
            // The loop starts past the opening quote; text never spans lines, so reaching the
            // line's end first is an error.
            for (++i;; ++i) {
                if (i >= line.size()) {
                    fail("text without its closing quote");
                }
                if (line[i] == '"') {
                    ++i;
                    break;
                }
                if (line[i] != '\\') {
                    text += line[i];
                    continue;
                }
                // A backslash as the last character leaves the quote unclosed.
                if (++i >= line.size()) {
                    fail("text without its closing quote");
                }
                switch (line[i]) {
                case '"': text += '"'; break;
                case '\\': text += '\\'; break;
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                default: fail(std::string("unknown escape \\") + line[i]);
                }
            }
            tokens.push_back({Token::Text, std::move(text)});
        } else {
            // A word runs until a blank, bar or quote, so A|B gives three tokens and x"y" gives a
            // word and then a text.
            const std::size_t end = line.find_first_of(" \t|\"", i);
            const std::size_t length = (end == std::string_view::npos ? line.size() : end) - i;
            tokens.push_back({Token::Word, std::string(line.substr(i, length))});
            i += length;
        }
    }
    return tokens;
}

long long SourceLines::number(const Token& token, long long low, long long high) const {
    const std::string& text = token.text;
    const bool negative = text.starts_with('-');
    const std::string digits = negative ? text.substr(1) : text;
    const bool hex = digits.starts_with("0x") || digits.starts_with("0X");
    const std::string body = hex ? digits.substr(2) : digits;
    const char* accepted = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // At most 10 digits keeps strtoll in range (10 hex digits at most 0xFFFFFFFFFF). Quoted text
    // is refused even when it looks numeric, and a lone "-" or "0x" leaves body empty and fails;
    // "+5" also fails.
    if (token.kind != Token::Word || body.empty() || body.size() > 10 ||
        body.find_first_not_of(accepted) != std::string::npos) {
        fail("'" + text + "' is not a number");
    }
    const long long magnitude = std::strtoll(body.c_str(), nullptr, hex ? 16 : 10);
    // Example: "-0x10" gives negative, hex and body "10", so magnitude 16 and value -16, which is
    // then checked against low and high.
    const long long value = negative ? -magnitude : magnitude;
    if (value < low || value > high) {
        fail(text + " is out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")");
    }
    return value;
}

std::wstring SourceLines::wide(const std::string& utf8) const {
    std::wstring out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the count of continuation bytes: 0xxxxxxx 0, 110xxxxx 1, 1110xxxx 2,
        // 11110xxx 3; a stray continuation byte or 0xF8 and above gives -1.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // size - i <= extra means fewer than extra bytes follow the lead, so this catches a
        // sequence cut off at the end.
        if (extra < 0 || utf8.size() - i <= static_cast<std::size_t>(extra)) {
            fail("text is not UTF-8");
        }
        // 0x3F >> extra keeps the lead's payload bits: 5 for two bytes, 4 for three, 3 for four.
        // Example C3 A9: 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
                fail("text is not UTF-8");
            }
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // kSmallest rejects overlong forms such as C0 80 for zero; surrogates and values past
        // 0x10FFFF are not characters.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            fail("text is not UTF-8");
        }
        // Each code point becomes a single wchar_t; no surrogate pairs are built here.
        out += static_cast<wchar_t>(code);
        i += extra + 1;
    }
    return out;
}

} // namespace kvrc
