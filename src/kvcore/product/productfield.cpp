/*
 * Interprets the value text of one key = value entry as a whole number, a yes/no flag, words and
 * quoted strings, one quoted text, or hex bytes. Every failure goes through fail, which throws
 * ExceptionProductFormat with the entry's file, line and key, so callers need no error returns. A
 * ProductField keeps references to the file name and the entry, so it must not outlive either.
 */
#include "productfield.h"

#include "kvcore/productformatexception.h"
#include "kvutil/ckstring.h"

#include <cctype>
#include <charconv>

namespace kvcore {
namespace {

// Accepts either case. Returns -1 for anything else, which hexBytes reports.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

} // namespace

void ProductField::fail(const std::string& problem) const {
    throw ExceptionProductFormat(file_, entry_.line, entry_.key, problem);
}

bool ProductField::IsWholeNumber(const std::string& word) {
    // An optional leading minus, then at least one digit. So "", "-" and "+5" are not whole
    // numbers.
    const std::size_t start = !word.empty() && word.front() == '-' ? 1 : 0;
    if (word.size() == start) {
        return false;
    }
    for (std::size_t i = start; i < word.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(word[i])) == 0) {
            return false;
        }
    }
    return true;
}

long long ProductField::integer(long long minimum, long long maximum) const { return integer(raw(), minimum, maximum); }

long long ProductField::integer(const std::string& word, long long minimum, long long maximum) const {
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // IsWholeNumber rejects signs and blanks. from_chars fails on values that do not fit long
    // long, such as a twenty-digit word. Leading zeros pass, so 007 reads as 7.
    if (!IsWholeNumber(word) || error != std::errc() || end != word.data() + word.size()) {
        fail("'" + word + "' is not a whole number");
    }
    if (value < minimum || value > maximum) {
        fail(word + " is outside " + std::to_string(minimum) + " to " + std::to_string(maximum));
    }
    return value;
}

bool ProductField::boolean() const {
    // Only these four exact lowercase words are accepted.
    if (raw() == "yes" || raw() == "true") {
        return true;
    }
    if (raw() == "no" || raw() == "false") {
        return false;
    }
    fail("'" + raw() + "' is not yes or no");
}

std::vector<ProductToken> ProductField::tokens() const {
    std::vector<ProductToken> tokens;
    const std::string& text = raw();
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == '\t') {
            ++pos;
            continue;
        }
        ProductToken token;
        if (text[pos] != '"') {
            // An unquoted word runs to the next blank or the end. A quote inside it stays part of
            // the text.
            const std::size_t end = text.find_first_of(" \t", pos);
            token.text = text.substr(pos, end - pos);
            pos = end == std::string::npos ? text.size() : end;
            tokens.push_back(std::move(token));
            continue;
        }
        token.quoted = true;
        for (++pos;; ++pos) {
            if (pos >= text.size()) {
                fail("a quoted text is not closed");
            }
            if (text[pos] == '"') {
                ++pos;
                break;
            }
            if (text[pos] != '\\') {
                token.text.push_back(text[pos]);
                continue;
            }
            // A backslash at the very end yields '\0', which reaches the default branch and fails.
            const char escaped = ++pos < text.size() ? text[pos] : '\0';
            switch (escaped) {
            case '"': token.text.push_back('"'); break;
            case '\\': token.text.push_back('\\'); break;
            case 'n': token.text.push_back('\n'); break;
            case 't': token.text.push_back('\t'); break;
            default: fail("unknown escape in a quoted text (use \\\" \\\\ \\n \\t)");
            }
        }
        // For example, "a"b fails, while "a" b gives two tokens.
        if (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') {
            fail("a quoted text must be followed by a blank");
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::wstring ProductField::quotedText() const {
    const std::vector<ProductToken> parts = tokens();
    if (parts.size() != 1 || !parts.front().quoted) {
        fail("expected one \"quoted text\"");
    }
    return CKString::FromUtf8(parts.front().text).str();
}

std::vector<unsigned char> ProductField::hexBytes() const {
    std::vector<unsigned char> bytes;
    int high = -1;
    // Blanks are skipped anywhere, even between the two digits of one byte: "4 1" gives the same
    // byte as "41".
    for (const char c : raw()) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        const int digit = hexDigit(c);
        if (digit < 0) {
            fail(std::string("'") + c + "' is not a hexadecimal digit");
        }
        if (high < 0) {
            high = digit;
            continue;
        }
        bytes.push_back(static_cast<unsigned char>(high * 16 + digit));
        high = -1;
    }
    if (high >= 0) {
        fail("an odd number of hexadecimal digits");
    }
    return bytes;
}

} // namespace kvcore
