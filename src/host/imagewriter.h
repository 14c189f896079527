#pragma once

#include "rgbimage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvhost {

// Encodes pictures as PNG (alpha and the camera metadata of a JPEG input kept) or JPEG (metadata
// and colour profile of a JPEG input kept).
class ImageWriter {
public:
    static std::vector<std::uint8_t> encode(const RgbImage& image, ImageFormat format);

    // The format a file name asks for by its extension, if any.
    static std::optional<ImageFormat> formatForPath(const std::string& path);

private:
    static std::vector<std::uint8_t> encodePng(const RgbImage& image);
    static std::vector<std::uint8_t> encodeJpeg(const RgbImage& image);
};

} // namespace kvhost
