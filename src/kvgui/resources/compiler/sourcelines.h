// The line reader the resource formats share: one statement per line, '#' starts a comment line,
// words, numbers, "quoted text" (UTF-8, escapes \" \\ \n \t) and '|' between flags.
#pragma once

#include "resourceerror.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvrc {

struct Token {
    enum Kind { Word, Text, Bar };
    Kind kind;
    std::string text; // a word as written; quoted text with its escapes resolved
};

class SourceLines {
public:
    SourceLines(std::string_view content, std::string source);

    // The next statement's tokens; false at the end. Blank and comment lines are skipped.
    bool next(std::vector<Token>& tokens);
    int line() const { return line_; }
    const std::string& source() const { return source_; }
    [[noreturn]] void fail(const std::string& what) const { throw ResourceError(source_, line_, what); }

    // Helpers for statements: a whole number in range, and UTF-8 text as wide characters.
    long long number(const Token& token, long long low, long long high) const;
    std::wstring wide(const std::string& utf8) const;

private:
    std::vector<Token> tokenize(std::string_view line) const;

    std::string_view content_;
    std::string source_;
    std::size_t offset_ = 0;
    int line_ = 0;
};

} // namespace kvrc
