// A decoded picture: 8-bit RGB pixels row by row, top row first, and what the file carried
// beside them that the output keeps (alpha, the camera's metadata with its orientation, the
// colour profile).
#pragma once

#include <cstdint>
#include <vector>

namespace kvhost {

enum class ImageFormat { Png, Jpeg };

// One application marker of a JPEG file, kept byte for byte.
struct JpegMarker {
    int code;
    std::vector<std::uint8_t> data;
};

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;   // width * height * 3
    std::vector<std::uint8_t> alpha; // width * height, or empty when the picture is opaque
    std::vector<JpegMarker> markers; // metadata and colour profile of a JPEG input
};

} // namespace kvhost
