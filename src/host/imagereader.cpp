#include "imagereader.h"

#include "imageerror.h"
#include "jpegerrors.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kvhost {

namespace {

// libjpeg reports errors by longjmp back into these small functions, which hold nothing that
// needs destroying; the C++ objects live in the callers.
bool readJpegHeader(jpeg_decompress_struct& info, JpegErrors& errors, std::span<const std::uint8_t> bytes) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF); // camera metadata, orientation included
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF); // colour profile
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    return true;
}

bool readJpegRows(jpeg_decompress_struct& info, JpegErrors& errors, std::uint8_t* rgb) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    const std::size_t stride = std::size_t{info.output_width} * 3;
    while (info.output_scanline < info.output_height && !errors.truncated) {
        JSAMPROW row = rgb + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (!errors.truncated) {
        jpeg_finish_decompress(&info);
    }
    return true;
}

class JpegDecompressor {
public:
    JpegDecompressor() {
        info_.err = errors_.install();
        jpeg_create_decompress(&info_);
    }
    ~JpegDecompressor() { jpeg_destroy_decompress(&info_); }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    jpeg_decompress_struct& info() { return info_; }
    JpegErrors& errors() { return errors_; }

private:
    JpegErrors errors_;
    jpeg_decompress_struct info_{};
};

struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

} // namespace

bool ImageReader::looksLikePng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

bool ImageReader::looksLikeJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

void ImageReader::checkSize(long width, long height) const {
    if (width <= 0 || height <= 0) {
        throw ImageError("the picture has no pixels");
    }
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > pixelLimit_) {
        throw ImageError("the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels)");
    }
}

RgbImage ImageReader::decode(std::span<const std::uint8_t> bytes) const {
    if (looksLikePng(bytes)) {
        return decodePng(bytes);
    }
    if (looksLikeJpeg(bytes)) {
        return decodeJpeg(bytes);
    }
    throw ImageError("not a PNG or JPEG picture");
}

RgbImage ImageReader::readFile(const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ImageError("cannot open '" + path + "': " + std::strerror(errno));
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        throw ImageError("cannot read '" + path + "'");
    }
    try {
        return decode(bytes);
    } catch (const ImageError& e) {
        throw ImageError("'" + path + "': " + e.what());
    }
}

RgbImage ImageReader::decodePng(std::span<const std::uint8_t> bytes) const {
    PngImage png;
    if (png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()) == 0) {
        throw ImageError(std::string("unreadable PNG: ") + png.image.message);
    }
    checkSize(png.image.width, png.image.height);
    const bool hasAlpha = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.image.format = hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png.image));
    if (png_image_finish_read(&png.image, nullptr, pixels.data(), 0, nullptr) == 0) {
        throw ImageError(std::string("unreadable PNG: ") + png.image.message);
    }

    RgbImage image;
    image.width = static_cast<int>(png.image.width);
    image.height = static_cast<int>(png.image.height);
    if (!hasAlpha) {
        image.rgb = std::move(pixels);
        return image;
    }
    const std::size_t count = std::size_t{png.image.width} * png.image.height;
    image.rgb.resize(count * 3);
    image.alpha.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(&image.rgb[i * 3], &pixels[i * 4], 3);
        image.alpha[i] = pixels[i * 4 + 3];
    }
    return image;
}

RgbImage ImageReader::decodeJpeg(std::span<const std::uint8_t> bytes) const {
    JpegDecompressor jpeg;
    jpeg_decompress_struct& info = jpeg.info();
    if (!readJpegHeader(info, jpeg.errors(), bytes)) {
        throw ImageError("unreadable JPEG: " + jpeg.errors().message());
    }
    checkSize(info.output_width, info.output_height);
    if (info.output_components != 3) {
        throw ImageError("unsupported JPEG colour layout");
    }
    RgbImage image;
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    // The header has read the markers; finishing the decompression releases them.
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
        image.markers.push_back({m->marker, std::vector<std::uint8_t>(m->data, m->data + m->data_length)});
    }
    image.rgb.resize(std::size_t{info.output_width} * info.output_height * 3);
    if (!readJpegRows(info, jpeg.errors(), image.rgb.data())) {
        throw ImageError("unreadable JPEG: " + jpeg.errors().message());
    }
    if (jpeg.errors().truncated) {
        throw ImageError("the JPEG picture is truncated");
    }
    return image;
}

} // namespace kvhost
