#include "imagewriter.h"

#include "imageerror.h"
#include "jpegerrors.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kvhost {

namespace {

constexpr int kJpegQuality = 92;

bool writeJpeg(jpeg_compress_struct& info, JpegErrors& errors, const RgbImage& image) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (const JpegMarker& marker : image.markers) {
        jpeg_write_marker(&info, marker.code, marker.data.data(), static_cast<unsigned>(marker.data.size()));
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(image.rgb.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

class JpegCompressor {
public:
    JpegCompressor() {
        info_.err = errors_.install();
        jpeg_create_compress(&info_);
        jpeg_mem_dest(&info_, &buffer_, &size_);
    }
    ~JpegCompressor() {
        jpeg_destroy_compress(&info_);
        std::free(buffer_);
    }
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;

    std::vector<std::uint8_t> encode(const RgbImage& image) {
        if (!writeJpeg(info_, errors_, image)) {
            throw ImageError("cannot encode JPEG: " + errors_.message());
        }
        return std::vector<std::uint8_t>(buffer_, buffer_ + size_);
    }

private:
    JpegErrors errors_;
    jpeg_compress_struct info_{};
    unsigned char* buffer_ = nullptr;
    unsigned long size_ = 0;
};

} // namespace

std::optional<ImageFormat> ImageWriter::formatForPath(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
        return std::nullopt;
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png") {
        return ImageFormat::Png;
    }
    if (extension == "jpg" || extension == "jpeg") {
        return ImageFormat::Jpeg;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> ImageWriter::encode(const RgbImage& image, ImageFormat format) {
    return format == ImageFormat::Png ? encodePng(image) : encodeJpeg(image);
}

std::vector<std::uint8_t> ImageWriter::encodePng(const RgbImage& image) {
    const bool hasAlpha = !image.alpha.empty();
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    std::vector<std::uint8_t> pixels;
    if (hasAlpha) {
        pixels.resize(count * 4);
        for (std::size_t i = 0; i < count; ++i) {
            std::copy_n(&image.rgb[i * 3], 3, &pixels[i * 4]);
            pixels[i * 4 + 3] = image.alpha[i];
        }
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const void* source = hasAlpha ? pixels.data() : image.rgb.data();
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&png, nullptr, &size, 0, source, 0, nullptr) == 0) {
        const std::string message = png.message;
        png_image_free(&png);
        throw ImageError("cannot encode PNG: " + message);
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, source, 0, nullptr) == 0) {
        const std::string message = png.message;
        png_image_free(&png);
        throw ImageError("cannot encode PNG: " + message);
    }
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> ImageWriter::encodeJpeg(const RgbImage& image) {
    return JpegCompressor().encode(image);
}

} // namespace kvhost
