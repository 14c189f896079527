/*
 * Turns arbitrary bytes into a line that can be printed as it is. Well-formed UTF-8 passes
 * through, control and direction-changing characters become escapes, and bytes that are not valid
 * UTF-8 each become \xNN. PrintableText then cuts the result to a byte limit, keeping whole pieces
 * from the start and the end around "...".
 */
#include "kvutil/messagetext.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace kvutil {
namespace {

// Length of the UTF-8 sequence starting at `at`, and its code point; 0 when the bytes there are
// not a well-formed sequence.
std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, so a lone trailing lead byte 0xE2
    // becomes "\xE2".
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Comparing against the minimum refuses overlong forms. For example, C0 80 decodes to 0 in two
    // bytes, which is below 0x80, so each of its bytes is escaped on its own. Surrogates and
    // values past 0x10FFFF are refused the same way.
    return codePoint < minimum || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

// Characters a terminal acts on or that reorder or break the line.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x200E && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string escape(char32_t c) {
    switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
    }
    char text[16];
    if (c < 0x80) {
        std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(c));
    } else {
        std::snprintf(text, sizeof text, "\\u{%04X}", static_cast<unsigned>(c));
    }
    return text;
}

// The text cut into pieces that are shown whole: one character, or the escape standing for it.
std::vector<std::string> printablePieces(std::string_view text) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text, at, c);
        if (length == 0) {
            char raw[8];
            std::snprintf(raw, sizeof raw, "\\x%02X", static_cast<unsigned>(static_cast<std::uint8_t>(text[at])));
            pieces.emplace_back(raw);
            ++at;
            continue;
        }
        // A printable character keeps its original bytes, so each piece is either one character of
        // one to four bytes or one escape.
        pieces.push_back(isControl(c) ? escape(c) : std::string(text.substr(at, length)));
        at += length;
    }
    return pieces;
}

} // namespace

std::string PrintableText(std::string_view utf8, std::size_t limit) {
    const std::vector<std::string> pieces = printablePieces(utf8);
    std::size_t total = 0;
    for (const std::string& piece : pieces) {
        total += piece.size();
    }
    std::string shown;
    // Lengths are counted in bytes of the shown text, so the limit counts each escape at its
    // written length.
    if (total <= limit) {
        for (const std::string& piece : pieces) {
            shown += piece;
        }
        return shown;
    }
    // The start says what the text is, the end often which file or word it names.
    constexpr std::string_view kCut = "...";
    // With limit 20, room is 17 and the head may take up to 11 bytes (two thirds). The tail then
    // adds whole pieces while the total stays within 17. A piece that does not fit is left out
    // entirely rather than split.
    const std::size_t room = limit > kCut.size() ? limit - kCut.size() : 0;
    const std::size_t headRoom = room * 2 / 3;
    std::size_t head = 0;
    std::size_t used = 0;
    while (head < pieces.size() && used + pieces[head].size() <= headRoom) {
        used += pieces[head++].size();
    }
    std::size_t tail = pieces.size();
    // tail never passes head, so no piece is shown twice.
    while (tail > head && used + pieces[tail - 1].size() <= room) {
        used += pieces[--tail].size();
    }
    for (std::size_t i = 0; i < head; ++i) {
        shown += pieces[i];
    }
    shown += kCut;
    for (std::size_t i = tail; i < pieces.size(); ++i) {
        shown += pieces[i];
    }
    return shown;
}

} // namespace kvutil
