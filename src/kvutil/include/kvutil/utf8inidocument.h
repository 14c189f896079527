// A profile file in memory, kept as its lines so that a rewrite reproduces every line it did not
// change byte for byte: comments, blank lines and lines it cannot read included. Text is UTF-8.
//
// Sections and keys are matched without regard to ASCII case; the first match wins. A value is
// read trimmed and without one pair of surrounding quotes (single or double).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvutil {

class Utf8IniDocument {
public:
    static Utf8IniDocument Parse(std::string_view text);
    std::string Serialize() const;

    std::optional<std::string> GetValue(std::string_view section, std::string_view key) const;
    // Each name once, in file order.
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Replaces the key's line in place, or appends the key to its section, or appends the
    // section at the end. Throws ExceptionInvalidArgument for text that would change the file's
    // structure (a line break, a ']' in a section name, an '=' in a key, ...).
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Each answers whether anything was removed.
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

private:
    enum class Kind { Section, Entry, Other };
    struct Line {
        Kind kind = Kind::Other;
        std::string text;    // the line as written, without its line break
        std::string newline; // "\n", "\r\n" or "" for a last line without one
        std::string name;    // section or key name, trimmed
        std::string value;   // an entry's value, trimmed
    };
    struct Range {
        std::size_t header;
        std::size_t end; // one past the section's last line
    };

    static Line classify(std::string text, std::string newline, bool inSection);
    std::optional<Range> findSection(std::string_view section, std::size_t from = 0) const;
    std::size_t sectionEnd(std::size_t header) const;
    void appendLine(std::string text, std::size_t at);

    std::string bom_;
    std::string newline_ = "\n";
    std::vector<Line> lines_;
};

} // namespace kvutil
