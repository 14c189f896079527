/*
 * Turns a text bitmap into an information header followed by 24-bit pixel rows. One pass over the
 * lines collects the size, a palette keyed by single characters and the rows, with size and
 * colours required before any row. The header and rows are then written bottom row first, each row
 * padded to a four-byte stride.
 */
#include "pixmapcompiler.h"

#include "sourcelines.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace kvrc {
namespace {

// Largest width and height accepted, in pixels.
constexpr long long kLargest = 1024;

void PutLittle(std::vector<unsigned char>& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

} // namespace

std::vector<unsigned char> PixmapCompiler::Compile(std::string_view content, const std::string& source) {
    SourceLines lines(content, source);
    std::optional<std::pair<int, int>> size;
    std::map<char, std::array<unsigned char, 3>> colours;
    std::vector<std::string> rows;
    std::vector<Token> t;
    while (lines.next(t)) {
        const std::string& keyword = t[0].text;
        // size is accepted once and only before rows; a repeat, or one after a row, falls through
        // to the final error. Colours likewise must all precede the first row.
        if (keyword == "size" && t.size() == 3 && !size && rows.empty()) {
            size = {static_cast<int>(lines.number(t[1], 1, kLargest)),
                    static_cast<int>(lines.number(t[2], 1, kLargest))};
        } else if (keyword == "colour" && (t.size() == 3 || t.size() == 5) && rows.empty()) {
            if (t[1].kind != Token::Word || t[1].text.size() != 1) {
                lines.fail("a colour is named by one character");
            }
            if (colours.contains(t[1].text[0])) {
                lines.fail("colour '" + t[1].text + "' given twice");
            }
            if (t.size() == 3 && t[2].text != "transparent") {
                lines.fail("a colour is 'transparent' or three numbers: red green blue");
            }
            // 'transparent' stores kTransparent, RGB(0, 128, 0), which the module draws as
            // see-through; 'colour r 255 0 0' stores red.
            colours[t[1].text[0]] =
                t.size() == 3 ? std::array<unsigned char, 3>{kTransparent[0], kTransparent[1], kTransparent[2]}
                              : std::array<unsigned char, 3>{static_cast<unsigned char>(lines.number(t[2], 0, 255)),
                                                             static_cast<unsigned char>(lines.number(t[3], 0, 255)),
                                                             static_cast<unsigned char>(lines.number(t[4], 0, 255))};
        } else if (keyword == "row" && t.size() == 2 && t[1].kind == Token::Word) {
            if (!size) {
                lines.fail("'size' comes before the rows");
            }
            // Each row must be exactly width characters, each a defined colour; the row count is
            // checked against height only after the last line.
            if (static_cast<int>(t[1].text.size()) != size->first) {
                lines.fail("a row has " + std::to_string(size->first) + " pixels, this one " +
                           std::to_string(t[1].text.size()));
            }
            for (char c : t[1].text) {
                if (!colours.contains(c)) {
                    lines.fail(std::string("colour '") + c + "' is not defined");
                }
            }
            rows.push_back(t[1].text);
        } else {
            lines.fail("expected 'size <width> <height>', 'colour <c> <red> <green> <blue>', 'colour <c> transparent' "
                       "or 'row <pixels>', in that order");
        }
    }
    if (!size || static_cast<int>(rows.size()) != size->second) {
        throw ResourceError(source, 0, "the bitmap needs 'size' and as many rows as its height");
    }

    const auto [width, height] = *size;
    // 24-bit rows are padded to a multiple of four bytes: width 5 takes 15 bytes, rounded up to
    // 18.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    std::vector<unsigned char> out;
    PutLittle(out, 40, 4); // BITMAPINFOHEADER
    PutLittle(out, static_cast<std::uint32_t>(width), 4);
    PutLittle(out, static_cast<std::uint32_t>(height), 4); // positive: bottom row first
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    PutLittle(out, 0, 4); // BI_RGB
    PutLittle(out, stride * static_cast<std::uint32_t>(height), 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    // Source rows are walked backwards so the last one is written first, matching the positive
    // height.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::size_t start = out.size();
        for (char c : *row) {
            const auto& rgb = colours[c];
            out.insert(out.end(), {rgb[2], rgb[1], rgb[0]}); // blue, green, red
        }
        // Zero padding up to the stride, e.g. 3 bytes after 15 bytes of pixels.
        out.resize(start + stride, 0);
    }
    return out;
}

} // namespace kvrc
