#pragma once

#include "imageerror.h"
#include "rgbimage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kvhost {

struct JpegErrors;

// Decodes PNG and JPEG pictures from memory. Anything unreadable, truncated, damaged or larger
// than the pixel limit is an ImageError; nothing is half-decoded. Memory follows the pixel data
// the file really holds, not the size its header claims.
class ImageReader {
public:
    static constexpr std::size_t kDefaultPixelLimit = std::size_t{1} << 28;
    // Input files larger than this are not pictures of at most kDefaultPixelLimit pixels.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

    explicit ImageReader(std::size_t pixelLimit = kDefaultPixelLimit) : pixelLimit_(pixelLimit) {}

    RgbImage decode(std::span<const std::uint8_t> bytes) const;
    RgbImage readFile(const std::string& path) const;

    static bool looksLikePng(std::span<const std::uint8_t> bytes);
    static bool looksLikeJpeg(std::span<const std::uint8_t> bytes);

private:
    RgbImage decodePng(std::span<const std::uint8_t> bytes) const;
    RgbImage decodeJpeg(std::span<const std::uint8_t> bytes) const;
    void checkSize(long width, long height) const;
    static void checkPngDataCanFill(std::span<const std::uint8_t> bytes, std::uint32_t width, std::uint32_t height);
    static ImageError jpegFailure(const JpegErrors& errors);

    std::size_t pixelLimit_;
};

} // namespace kvhost
