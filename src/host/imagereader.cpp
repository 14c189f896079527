/*
 * Decodes PNG and JPEG files into RgbImage, choosing the decoder by the leading signature bytes
 * rather than the file name. Both paths check the declared size against pixelLimit_ before
 * allocating. PNG also checks that its compressed data could fill that size, so a small file
 * cannot demand a huge buffer. libjpeg's errors arrive by longjmp and become ImageError through
 * JpegErrors, while libpng's simplified interface reports failure by return value and message.
 */
#include "imagereader.h"

#include "imageerror.h"
#include "inputfile.h"
#include "jpegerrors.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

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
    // Asks libjpeg to convert to RGB; this is set after the header is read, because reading it
    // fills in the default.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    return true;
}

// The picture grows one row at a time as rows are decoded (its capacity is reserved, so it never
// moves), so a header that promises a huge picture costs memory only for the rows its data fills.
bool readJpegRows(jpeg_decompress_struct& info, JpegErrors& errors, std::vector<std::uint8_t>& rgb) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    const std::size_t stride = std::size_t{info.output_width} * 3;
    while (info.output_scanline < info.output_height) {
        rgb.resize(stride * (info.output_scanline + 1));
        JSAMPROW row = rgb.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Owns a libjpeg decompressor. err must be installed before jpeg_create_decompress, and errors_ is
// declared first, so it is built before info_ and destroyed after it.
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

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

// Bytes of compressed pixel data (all IDAT chunks) in a PNG file. Chunks are only walked here,
// not checked: libpng checks them when it decodes.
std::size_t pngPixelDataBytes(std::span<const std::uint8_t> bytes) {
    std::size_t total = 0;
    // Starts after the 8-byte signature; each chunk is a 4-byte length, a 4-byte type, its data
    // and a 4-byte CRC.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::size_t length = bigEndian32(&bytes[at]);
        if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0) {
            // A truncated IDAT counts only the bytes actually present.
            total += std::min(length, bytes.size() - (at + 8));
        }
        // A length that runs past the end stops the walk, which also keeps at + 8 + length + 4
        // within the buffer.
        if (length > bytes.size() - (at + 8)) {
            break;
        }
        at += 8 + length + 4;
    }
    return total;
}

std::size_t pngBitsPerPixel(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kBitDepth = 24;
    constexpr std::size_t kColourType = 25;
    // Offsets 24 and 25 are the bit depth and colour type in the IHDR chunk that follows the
    // signature. A file too short to hold them counts as 1 bit per pixel.
    if (bytes.size() <= kColourType) {
        return 1;
    }
    std::size_t channels = 1; // grey, or palette indices
    // Colour type 2 is RGB, 4 is grey with alpha and 6 is RGBA; grey and palette have one sample,
    // so 8-bit RGB gives 24 bits.
    switch (bytes[kColourType]) {
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: break;
    }
    return channels * bytes[kBitDepth];
}

// Deflate cannot pack more than 1032 bytes into one (two bits for a 258-byte match).
constexpr std::size_t kDeflateMaxRatio = 1032;

struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    // The destructor frees libpng's state on every exit path, including exceptions.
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
    // A JPEG starts with the SOI marker FF D8, followed by the FF of the next marker.
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

void ImageReader::checkPngDataCanFill(std::span<const std::uint8_t> bytes, std::uint32_t width, std::uint32_t height) {
    // libpng has read the header (always the first chunk) already, so its bit depth and colour
    // type are there. Interlaced rows need more bytes, never fewer.
    const std::size_t rowBytes = (std::size_t{width} * pngBitsPerPixel(bytes) + 7) / 8 + 1;
    const std::size_t needed = rowBytes * height;
    const std::size_t data = pngPixelDataBytes(bytes);
    // A 100-pixel-wide 8-bit RGB row is (2400 + 7) / 8 + 1 = 301 bytes with its filter byte. 1000
    // rows need 301000 bytes, so at least 292 bytes of IDAT data must be present, since 291 × 1032
    // = 300312 falls short.
    if (data * kDeflateMaxRatio < needed) {
        throw ImageError("the PNG picture is truncated: " + std::to_string(data) + " bytes of pixel data cannot fill " +
                         std::to_string(width) + " x " + std::to_string(height) + " pixels");
    }
}

ImageError ImageReader::jpegFailure(const JpegErrors& errors) {
    if (errors.truncated) {
        return ImageError("the JPEG picture is truncated");
    }
    return ImageError("unreadable JPEG: " + errors.message());
}

void ImageReader::checkSize(long width, long height) const {
    if (width <= 0 || height <= 0) {
        throw ImageError("the picture has no pixels");
    }
    // The product is taken in size_t, so width times height does not overflow int before it is
    // compared.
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
    // Only ImageError messages gain the quoted path; other exceptions pass through unchanged.
    const std::vector<std::uint8_t> bytes = InputFile::read(path, kMaxFileBytes, "picture");
    try {
        return decode(bytes);
    } catch (const ImageError& e) {
        throw ImageError(InputFile::quoted(path) + ": " + e.what());
    }
}

RgbImage ImageReader::decodePng(std::span<const std::uint8_t> bytes) const {
    PngImage png;
    if (png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()) == 0) {
        throw ImageError(std::string("unreadable PNG: ") + png.image.message);
    }
    // The size and data checks come before PNG_IMAGE_SIZE allocates the output buffer.
    checkSize(png.image.width, png.image.height);
    checkPngDataCanFill(bytes, png.image.width, png.image.height);
    const bool hasAlpha = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // libpng converts any input layout to 8-bit RGB, or to RGBA when the picture has alpha.
    png.image.format = hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png.image));
    // A row stride of 0 means rows are packed at width times channels.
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
    // RGBA pixels are split into the 3-byte rgb buffer and a separate alpha plane; pictures
    // without alpha leave alpha empty.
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
        throw jpegFailure(jpeg.errors());
    }
    checkSize(info.output_width, info.output_height);
    // Checked after the header step set out_color_space to RGB; any other component count is
    // refused.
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
    image.rgb.reserve(std::size_t{info.output_width} * info.output_height * 3);
    if (!readJpegRows(info, jpeg.errors(), image.rgb)) {
        throw jpegFailure(jpeg.errors());
    }
    return image;
}

} // namespace kvhost
