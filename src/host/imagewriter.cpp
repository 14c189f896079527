/*
 * Encodes an RgbImage as PNG or JPEG bytes in memory, using libpng and libjpeg through small
 * classes that own each library's state and output buffer. ImageWriter::encode picks the encoder.
 * encodePng merges a separate alpha plane into RGBA when there is one, builds a table of row
 * pointers, and lets PngCompressor stream libpng's output into a vector through appendPngBytes.
 * Errors from either library longjmp back into writePng or writeJpeg, which hold no C++ objects
 * that need destroying. The compressor then turns their false return into an ImageError that
 * carries the library's message. JPEG output copies every stored marker, while PNG output carries
 * only the Exif marker, as an eXIf chunk.
 */
#include "imagewriter.h"

#include "imageerror.h"
#include "jpegerrors.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>

namespace kvhost {

namespace {

// Quality on libjpeg's 0–100 scale. The TRUE passed with it limits the quantisation tables to
// baseline-compatible values.
constexpr int kJpegQuality = 92;

// Returns false when libjpeg reports an error or a warning. JpegErrors jumps back to this setjmp,
// so nothing after the failing call runs. The frame holds only plain data, so skipping the rest of
// it leaks nothing.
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
    // Markers have to be written after jpeg_start_compress and before the first scanline. Each one
    // goes out byte for byte, so a JPEG input's metadata and colour profile reach the output.
    for (const JpegMarker& marker : image.markers) {
        jpeg_write_marker(&info, marker.code, marker.data.data(), static_cast<unsigned>(marker.data.size()));
    }
    // rgb has width * 3 bytes per row with no padding, so row y starts at stride * y. For example,
    // a 640-wide picture has its rows 1920 bytes apart.
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is non-const, but compression only reads the samples.
        JSAMPROW row = const_cast<JSAMPLE*>(image.rgb.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

// Owns a compress object and the buffer that jpeg_mem_dest allocates. The destructor releases
// both, after a failed encode as well.
class JpegCompressor {
public:
    JpegCompressor() {
        // The error manager must be set before jpeg_create_compress, which can already report
        // errors.
        info_.err = errors_.install();
        jpeg_create_compress(&info_);
        // libjpeg fills buffer_ and size_ as compression goes on. The buffer comes from libjpeg's
        // own allocation, which is why the destructor uses std::free.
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
        // Copies the finished stream out, so the buffer can go away with the compressor.
        return std::vector<std::uint8_t>(buffer_, buffer_ + size_);
    }

private:
    JpegErrors errors_;
    jpeg_compress_struct info_{};
    unsigned char* buffer_ = nullptr;
    unsigned long size_ = 0;
};

// The camera metadata of a JPEG input, as a PNG carries it (without the "Exif\0\0" header), so
// that the orientation survives the change of format.
const JpegMarker* cameraMetadata(const RgbImage& image) {
    // Looks for an APP1 marker whose data starts with the six-byte Exif header and has at least
    // one byte after it. The first such marker wins.
    static constexpr std::uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    for (const JpegMarker& marker : image.markers) {
        if (marker.code == JPEG_APP0 + 1 && marker.data.size() > sizeof kExifHeader &&
            std::equal(std::begin(kExifHeader), std::end(kExifHeader), marker.data.begin())) {
            return &marker;
        }
    }
    return nullptr;
}

struct PngErrors {
    // Holds libpng's last error text; messages longer than 199 characters are cut.
    char text[200] = {};
};

// libpng's error callback must not return. It keeps the message and longjmps back into writePng.
void onPngError(png_structp png, png_const_charp message) {
    auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    std::snprintf(errors->text, sizeof errors->text, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped, so libpng does not print them.
void onPngWarning(png_structp, png_const_charp) {}

// libpng's write callback. A bad_alloc must not unwind through libpng's C frames, so it is caught
// and turned into png_error, which jumps back like any other libpng error. The flag keeps that
// jump outside the catch block, so the exception is finished first.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool outOfMemory = false;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (outOfMemory) {
        png_error(png, "out of memory");
    }
}

// Output goes to memory, so there is nothing to flush.
void flushPngBytes(png_structp) {}

// libpng reports errors by longjmp back into this function, which holds nothing that needs
// destroying; the C++ objects live in the caller.
bool writePng(png_structp png, png_infop info, const RgbImage& image, bool hasAlpha, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The eXIf chunk takes the Exif data without its six-byte header. cameraMetadata only returns
    // markers longer than six bytes, so the length is at least 1.
    if (const JpegMarker* exif = cameraMetadata(image)) {
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif->data.size() - 6),
                       const_cast<png_bytep>(exif->data.data() + 6));
    }
    // libpng needs this order: the header info first, then every row, then the end chunks.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

class PngCompressor {
public:
    // A failed creation leaves a null pointer instead of throwing; encode reports it.
    PngCompressor()
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors_, onPngError, onPngWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    ~PngCompressor() { png_destroy_write_struct(&png_, &info_); }
    PngCompressor(const PngCompressor&) = delete;
    PngCompressor& operator=(const PngCompressor&) = delete;

    std::vector<std::uint8_t> encode(const RgbImage& image, bool hasAlpha, png_bytepp rows) {
        if (png_ == nullptr || info_ == nullptr) {
            throw ImageError("cannot encode PNG: out of memory");
        }
        std::vector<std::uint8_t> bytes;
        // appendPngBytes gets &bytes as its io pointer. bytes lives in this frame, so it outlasts
        // writePng.
        png_set_write_fn(png_, &bytes, appendPngBytes, flushPngBytes);
        if (!writePng(png_, info_, image, hasAlpha, rows)) {
            throw ImageError(std::string("cannot encode PNG: ") + errors_.text);
        }
        return bytes;
    }

private:
    PngErrors errors_;
    png_structp png_;
    png_infop info_;
};

} // namespace

// Only the last dot counts, and only when no '/' follows it, so "dir.v2/photo" has no extension.
// Case is ignored, so "A.JPG" gives Jpeg. "name." has an empty extension and gives nullopt.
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
    // Any format other than Png is encoded as JPEG.
    return format == ImageFormat::Png ? encodePng(image) : encodeJpeg(image);
}

std::vector<std::uint8_t> ImageWriter::encodePng(const RgbImage& image) {
    // With alpha, pixel i's bytes rgb[3i..3i+2] go to rgba[4i..4i+2] and alpha[i] goes to
    // rgba[4i+3]. With an empty alpha plane the RGB buffer is used as it is.
    const bool hasAlpha = !image.alpha.empty();
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    std::vector<std::uint8_t> rgba;
    if (hasAlpha) {
        rgba.resize(count * 4);
        for (std::size_t i = 0; i < count; ++i) {
            std::copy_n(&image.rgb[i * 3], 3, &rgba[i * 4]);
            rgba[i * 4 + 3] = image.alpha[i];
        }
    }
    const std::uint8_t* pixels = hasAlpha ? rgba.data() : image.rgb.data();
    const std::size_t stride = static_cast<std::size_t>(image.width) * (hasAlpha ? 4 : 3);
    // libpng takes an array of row pointers. Each one points into pixels, which must stay alive
    // until encode returns.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = const_cast<png_bytep>(pixels + y * stride);
    }
    return PngCompressor().encode(image, hasAlpha, rows.data());
}

// Each call uses a fresh compressor, so no libjpeg state carries over between pictures.
std::vector<std::uint8_t> ImageWriter::encodeJpeg(const RgbImage& image) { return JpegCompressor().encode(image); }

} // namespace kvhost
