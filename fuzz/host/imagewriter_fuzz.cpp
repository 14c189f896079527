// Any picture written as PNG and as JPEG, with application markers copied as from a camera's
// JPEG, then read back: the writer either encodes it or throws ImageError; what it writes reads
// back with the same size, the same PNG pixels and the same markers.
#include "imageerror.h"
#include "imagereader.h"
#include "imagewriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

// Reads the input from the front, giving zeros once it runs out.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint8_t next() { return data_.empty() ? 0 : take(1)[0]; }
    std::span<const std::uint8_t> take(std::size_t count) {
        const std::span<const std::uint8_t> part = data_.first(std::min(count, data_.size()));
        data_ = data_.subspan(part.size());
        return part;
    }

private:
    std::span<const std::uint8_t> data_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in({data, size});
    kvhost::RgbImage image;
    image.width = 1 + in.next() % 64;
    image.height = 1 + in.next() % 64;
    const std::uint8_t flags = in.next();
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    // Markers as a JPEG input carries them: APP1 (camera metadata, perhaps "Exif\0\0"), APP2 (profile).
    for (int m = 0; m < (flags >> 2) % 3; ++m) {
        const int code = 0xE1 + (in.next() & 1);
        std::size_t length = in.next();
        length = length * 256 + in.next();
        const std::span<const std::uint8_t> bytes = in.take(std::min<std::size_t>(length, 65533));
        image.markers.push_back({code, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    }
    const std::span<const std::uint8_t> rgb = in.take(pixels * 3);
    image.rgb.assign(rgb.begin(), rgb.end());
    image.rgb.resize(pixels * 3, 0x80);
    if ((flags & 1) != 0) {
        image.alpha.assign(pixels, 0xFF);
        const std::span<const std::uint8_t> alpha = in.take(pixels);
        std::copy(alpha.begin(), alpha.end(), image.alpha.begin());
    }
    const kvhost::ImageFormat format = (flags & 2) != 0 ? kvhost::ImageFormat::Jpeg : kvhost::ImageFormat::Png;
    try {
        const kvhost::RgbImage back = kvhost::ImageReader().decode(kvhost::ImageWriter::encode(image, format));
        if (back.width != image.width || back.height != image.height || back.rgb.size() != pixels * 3) {
            __builtin_trap();
        }
        if (format == kvhost::ImageFormat::Png && (back.rgb != image.rgb || back.alpha != image.alpha)) {
            __builtin_trap();
        }
        if (format == kvhost::ImageFormat::Jpeg) {
            if (back.markers.size() != image.markers.size()) {
                __builtin_trap();
            }
            for (std::size_t i = 0; i < back.markers.size(); ++i) {
                if (back.markers[i].data != image.markers[i].data) {
                    __builtin_trap();
                }
            }
        }
    } catch (const kvhost::ImageError&) {
    }
    return 0;
}
