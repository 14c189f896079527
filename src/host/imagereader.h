#pragma once

#include "rgbimage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kvhost {

// Decodes PNG and JPEG pictures from memory. Anything unreadable, truncated or larger than the
// pixel limit is an ImageError; nothing is half-decoded.
class ImageReader {
public:
    static constexpr std::size_t kDefaultPixelLimit = std::size_t{1} << 28;

    explicit ImageReader(std::size_t pixelLimit = kDefaultPixelLimit) : pixelLimit_(pixelLimit) {}

    RgbImage decode(std::span<const std::uint8_t> bytes) const;
    RgbImage readFile(const std::string& path) const;

    static bool looksLikePng(std::span<const std::uint8_t> bytes);
    static bool looksLikeJpeg(std::span<const std::uint8_t> bytes);

private:
    RgbImage decodePng(std::span<const std::uint8_t> bytes) const;
    RgbImage decodeJpeg(std::span<const std::uint8_t> bytes) const;
    void checkSize(long width, long height) const;

    std::size_t pixelLimit_;
};

} // namespace kvhost
