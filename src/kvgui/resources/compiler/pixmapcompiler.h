// Bitmaps drawn in text (.pixmap) to the device-independent bitmap a bitmap resource holds
// (information header and 24-bit rows, bottom row first). The format is in ../README.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvrc {

class PixmapCompiler {
public:
    // The colour every bitmap of the module draws as transparent: RGB(0, 128, 0).
    static constexpr unsigned char kTransparent[3] = {0, 128, 0};

    // Throws ResourceError naming `source` and the line of the first mistake.
    static std::vector<unsigned char> Compile(std::string_view content, const std::string& source);
};

} // namespace kvrc
