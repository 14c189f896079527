/*
 * Parses profile text into a list of lines, each keeping its exact text and its own line break,
 * and marks each line as a section header, a key entry or something else. Lookups find the first
 * header whose name matches, ignoring ASCII case, and scan its range up to the next header. Edits
 * rewrite or insert single lines through classify and appendLine, so Serialize gives back every
 * untouched line byte for byte, along with the leading kBom if one was read.
 */
#include "kvutil/utf8inidocument.h"

#include "kvutil/korvanexception.h"

#include <algorithm>

namespace kvutil {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

// Only spaces and tabs count as blanks. A view with nothing else gives an empty view.
std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Only the ASCII letters A to Z are folded. Bytes of multi-byte UTF-8 characters are compared
// exactly.
char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldAscii(x) == foldAscii(y); });
}

// Strips the quotes only when the same quote character opens and closes the text: 'a' gives a,
// while "a' and a lone " are returned unchanged.
std::string_view stripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A name differing only in ASCII case from one already listed is dropped, so the first spelling
// met is the one kept.
void addOnce(std::vector<std::string>& names, const std::string& name) {
    const bool known =
        std::any_of(names.begin(), names.end(), [&](const std::string& seen) { return equalNoCase(seen, name); });
    if (!known) {
        names.push_back(name);
    }
}

[[noreturn]] void refuse(const char* what, std::string_view text) {
    KV_THROW(ExceptionInvalidArgument, 0, std::string("profile file: ") + what + ": '" + std::string(text) + "'");
}

void checkNoLineBreak(const char* what, std::string_view text) {
    // The explicit length of 3 puts the NUL into the set, which a plain string literal would end
    // before.
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        refuse(what, text);
    }
}

// Refuses names and values that, written as they are, would read back as something else or
// change the file's structure.
void checkWritable(std::string_view section, std::string_view key, std::string_view value) {
    checkNoLineBreak("a section name cannot hold a line break", section);
    checkNoLineBreak("a key cannot hold a line break", key);
    checkNoLineBreak("a value cannot hold a line break", value);
    // A ']' would end the header early when the file is read back.
    if (section.find(']') != std::string_view::npos) {
        refuse("a section name cannot hold ']'", section);
    }
    const std::string_view trimmedKey = trim(key);
    // A key starting with '[' would read back as a header and one starting with ';' as a comment.
    // An '=' in the key would move the point where the line splits.
    if (trimmedKey.empty() || trimmedKey.front() == '[' || trimmedKey.front() == ';' ||
        key.find('=') != std::string_view::npos) {
        refuse("a key must be non-blank, hold no '=' and not start with '[' or ';'", key);
    }
}

} // namespace

// Entries are recognised only once a header has been seen. Lines before the first header stay
// Other even when they hold '='.
Utf8IniDocument::Line Utf8IniDocument::classify(std::string text, std::string newline, bool inSection) {
    Line line{Kind::Other, std::move(text), std::move(newline), {}, {}};
    const std::string_view content = trim(line.text);
    if (content.empty() || content.front() == ';') {
        return line;
    }
    // A '[' with no ']' stays Other. Text after the first ']' is ignored, so "[ a ]x" names
    // section "a".
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = trim(content.substr(1, close - 1));
        }
        return line;
    }
    const std::size_t equals = content.find('=');
    if (!inSection || equals == std::string_view::npos || trim(content.substr(0, equals)).empty()) {
        return line; // unreadable, but kept as written
    }
    line.kind = Kind::Entry;
    line.name = trim(content.substr(0, equals));
    line.value = trim(content.substr(equals + 1));
    return line;
}

Utf8IniDocument Utf8IniDocument::Parse(std::string_view text) {
    Utf8IniDocument document;
    if (text.starts_with(kBom)) {
        document.bom_ = kBom;
        text.remove_prefix(kBom.size());
    }
    bool newlineKnown = false;
    bool inSection = false;
    while (!text.empty()) {
        // The last piece of text with no '\n' after it gets an empty newline, so Serialize does
        // not add a break the file never had.
        const std::size_t end = text.find('\n');
        std::string_view body = text.substr(0, end);
        std::string newline;
        if (end != std::string_view::npos) {
            const bool crlf = !body.empty() && body.back() == '\r';
            body.remove_suffix(crlf ? 1 : 0);
            newline = crlf ? "\r\n" : "\n";
            // The first line break found becomes newline_, which is used for every line inserted
            // later.
            if (!newlineKnown) {
                document.newline_ = newline;
                newlineKnown = true;
            }
        }
        Line line = classify(std::string(body), std::move(newline), inSection);
        // Once any header has been seen, every later line may be an entry.
        inSection = inSection || line.kind == Kind::Section;
        document.lines_.push_back(std::move(line));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return document;
}

std::string Utf8IniDocument::Serialize() const {
    std::string text = bom_;
    for (const Line& line : lines_) {
        text += line.text;
        text += line.newline;
    }
    return text;
}

// Returns the index one past the section: the next header, or lines_.size() when the section is
// the last one.
std::size_t Utf8IniDocument::sectionEnd(std::size_t header) const {
    std::size_t end = header + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::Section) {
        ++end;
    }
    return end;
}

// The from index lets RemoveSection continue searching after a section it has just erased.
std::optional<Utf8IniDocument::Range> Utf8IniDocument::findSection(std::string_view section, std::size_t from) const {
    for (std::size_t i = from; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && equalNoCase(lines_[i].name, section)) {
            return Range{i, sectionEnd(i)};
        }
    }
    return std::nullopt;
}

std::optional<std::string> Utf8IniDocument::GetValue(std::string_view section, std::string_view key) const {
    const std::optional<Range> range = findSection(trim(section));
    if (!range) {
        return std::nullopt;
    }
    // Only the first section with the given name is searched, and the first matching entry in it
    // wins.
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (lines_[i].kind == Kind::Entry && equalNoCase(lines_[i].name, trim(key))) {
            return std::string(stripQuotes(lines_[i].value));
        }
    }
    return std::nullopt;
}

std::vector<std::string> Utf8IniDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section) {
            addOnce(names, line.name);
        }
    }
    return names;
}

std::vector<std::string> Utf8IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const std::optional<Range> range = findSection(trim(section))) {
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            if (lines_[i].kind == Kind::Entry) {
                addOnce(names, lines_[i].name);
            }
        }
    }
    return names;
}

// A line is classified as if inside a section, so an inserted "key=value" becomes an Entry
// straight away.
void Utf8IniDocument::appendLine(std::string text, std::size_t at) {
    // A last line without a line break gets one before anything follows it.
    if (at > 0 && lines_[at - 1].newline.empty()) {
        lines_[at - 1].newline = newline_;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), classify(std::move(text), newline_, true));
}

void Utf8IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    checkWritable(section, key, value);
    section = trim(section);
    key = trim(key);
    const std::optional<Range> range = findSection(section);
    if (!range) {
        // A blank line separates the new section from earlier text, unless the file is empty or
        // already ends in a blank line.
        if (!lines_.empty() && !trim(lines_.back().text).empty()) {
            appendLine({}, lines_.size());
        }
        appendLine("[" + std::string(section) + "]", lines_.size());
        appendLine(std::string(key) + "=" + std::string(value), lines_.size());
        return;
    }
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        Line& line = lines_[i];
        if (line.kind == Kind::Entry && equalNoCase(line.name, key)) {
            // The line is rebuilt from the stored key spelling and keeps its line break. Blanks
            // the old line had around '=' are not kept.
            line = classify(line.name + "=" + std::string(value), line.newline, true);
            return;
        }
    }
    // After the section's last non-blank line, so the blank line before the next section stays.
    std::size_t at = range->end;
    // With the header at 3, "a=1" at 4, a blank line at 5 and the next header at 6, at steps back
    // from 6 to 5, so the new entry goes at 5, ahead of the blank line.
    while (at > range->header + 1 && trim(lines_[at - 1].text).empty()) {
        --at;
    }
    appendLine(std::string(key) + "=" + std::string(value), at);
}

bool Utf8IniDocument::RemoveKey(std::string_view section, std::string_view key) {
    // Only the first section with that name is searched.
    const std::optional<Range> range = findSection(trim(section));
    if (!range) {
        return false;
    }
    // Every copy goes, so that a later duplicate cannot surface as the deleted key.
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1);
    const auto last = lines_.begin() + static_cast<std::ptrdiff_t>(range->end);
    // remove_if keeps the remaining lines in their order, and the erase then drops the tail it
    // leaves.
    const auto kept = std::remove_if(
        first, last, [&](const Line& line) { return line.kind == Kind::Entry && equalNoCase(line.name, trim(key)); });
    const bool removed = kept != last;
    lines_.erase(kept, last);
    return removed;
}

bool Utf8IniDocument::RemoveSection(std::string_view section) {
    bool removed = false;
    std::size_t from = 0;
    while (const std::optional<Range> range = findSection(trim(section), from)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
        // The lines after the erased range have moved down to range->header, so the search resumes
        // there. This removes every section with that name, blank lines inside it included.
        from = range->header;
        removed = true;
    }
    return removed;
}

} // namespace kvutil
