// Reads the value of one `key = value` entry; every failure names the file, the line and the key.
#pragma once

#include "kvcore/productcatalogue.h"
#include "producttext.h"

#include <string>
#include <vector>

namespace kvcore {

struct ProductToken {
    std::string text; // escapes already resolved for quoted tokens
    bool quoted = false;
};

class ProductField {
public:
    ProductField(const std::string& file, const ProductEntry& entry) : file_(file), entry_(entry) {}

    [[noreturn]] void fail(const std::string& problem) const;

    const std::string& key() const { return entry_.key; }
    const std::string& raw() const { return entry_.value; }
    SourceLocation where() const { return {file_, entry_.line}; }

    // The whole value as one whole number in [minimum, maximum].
    long long integer(long long minimum, long long maximum) const;
    // One word of the value as a whole number in [minimum, maximum].
    long long integer(const std::string& word, long long minimum, long long maximum) const;
    // yes / no / true / false
    bool boolean() const;
    // Words and "quoted strings" (escapes \" \\ \n \t inside quotes).
    std::vector<ProductToken> tokens() const;
    // The whole value as exactly one quoted string.
    std::wstring quotedText() const;
    // The whole value as hexadecimal digits, two per byte, blanks allowed between bytes.
    std::vector<unsigned char> hexBytes() const;

    static bool IsWholeNumber(const std::string& word);

private:
    const std::string& file_;
    const ProductEntry& entry_;
};

} // namespace kvcore
