// PNG encoding and decoding of pictures, and comparing them.
#include "platform/render.h"

#include "../gdi/bitmap.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform::render {
namespace {

// libpng reports errors by jumping back to the setjmp of the function that called it; the
// functions below keep everything that needs destruction outside the jumped-over frames.
void PngWarning(png_structp, png_const_charp) {}

// libpng's write callback. Its io pointer is the `out` vector that EncodeInto registers, so each
// chunk libpng produces is appended in order and `out` ends up holding the whole file.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Read cursor over the input bytes; `offset` counts the bytes already handed to libpng.
struct Reader {
    const std::vector<unsigned char>* bytes;
    std::size_t offset;
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // Subtracting the offset from the size, rather than adding `length` to the offset, cannot
    // overflow. png_error does not return: it jumps to DecodeInto's setjmp, so the memcpy never
    // reads past the end.
    if (reader->bytes->size() - reader->offset < length) {
        png_error(png, "truncated PNG data");
    }
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
}

// Pixels are 0x00RRGGBB. Bits 16 to 23 become red, 8 to 15 green and 0 to 7 blue, and the top byte
// is dropped: 0xFF804020 gives FF 80 20.
std::vector<unsigned char> RgbRow(const Image& image, int y) {
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * 3);
    for (int x = 0; x < image.width; ++x) {
        std::uint32_t p = image.at(x, y);
        row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(p >> 16);
        row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(p >> 8);
        row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(p);
    }
    return row;
}

// Fills `image`; false when libpng found the data malformed.
bool DecodeInto(const std::vector<unsigned char>& bytes, Image& image, std::vector<unsigned char>& row) {
    // Warnings go to PngWarning and are discarded. Errors use libpng's default handler, which
    // jumps back to the setjmp below.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngWarning);
    png_infop info = png_create_info_struct(png);
    Reader reader{&bytes, 0};
    // Nonzero only after a jump from png_error or libpng. `image` may already carry a width and
    // height by then, but Decode throws and discards it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, ReadBytes);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    constexpr png_uint_32 kMaxSide = 16384;
    // Limiting each side to 16384 bounds the buffer below at 16384 × 16384 × 3 bytes before
    // anything is allocated. An empty picture is refused here too.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        png_error(png, "size out of range");
    }
    // Everything becomes 8-bit RGB, interlaced pictures whole.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms, every row must be exactly three bytes per pixel, or the row pointers
    // computed below would not match what libpng writes.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 3) {
        png_error(png, "unexpected row layout");
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // Despite its name, `row` holds the whole picture. rows[y] points y × width × 3 bytes in, so a
    // picture 4 pixels wide has its rows at 0, 12, 24 and so on.
    row.resize(static_cast<std::size_t>(width) * 3 * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = row.data() + static_cast<std::size_t>(y) * width * 3;
    }
    png_read_image(png, rows.data());
    // The packing below reverses RgbRow: bytes 80 40 20 become 0x00804020.
    png_destroy_read_struct(&png, &info, nullptr);
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = (static_cast<std::uint32_t>(row[i * 3]) << 16) |
                          (static_cast<std::uint32_t>(row[i * 3 + 1]) << 8) | row[i * 3 + 2];
    }
    return true;
}

Image Decode(const std::vector<unsigned char>& bytes) {
    // A signature check comes first, so data that is not PNG gets its own message instead of the
    // libpng failure.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        throw std::runtime_error("not a PNG file");
    }
    Image image;
    std::vector<unsigned char> pixels;
    if (!DecodeInto(bytes, image, pixels)) {
        throw std::runtime_error("malformed PNG data");
    }
    return image;
}

// `rgb` is filled before setjmp. On a libpng error, false is returned and `out` may hold a partial
// stream.
bool EncodeInto(const Image& image, std::vector<unsigned char>& out, std::vector<unsigned char>& rgb) {
    for (int y = 0; y < image.height; ++y) {
        std::vector<unsigned char> row = RgbRow(image, y);
        rgb.insert(rgb.end(), row.begin(), row.end());
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngWarning);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    // Pictures of dialogs are mostly flat colour: fast compression loses little.
    png_set_compression_level(png, 1);
    // The SUB filter stores each byte as its difference from the pixel to its left, which is zero
    // along runs of one colour.
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // Rows are taken from `rgb` at y × width × 3, the layout RgbRow produced.
        png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<unsigned char> EncodePng(const Image& image) {
    // A 3 × 2 image must carry exactly 6 pixels; anything else, or a zero side, is refused before
    // libpng is involved.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        throw std::invalid_argument("EncodePng: the image has no pixels or a wrong pixel count");
    }
    std::vector<unsigned char> out;
    std::vector<unsigned char> rgb;
    if (!EncodeInto(image, out, rgb)) {
        throw std::runtime_error("EncodePng: the encoder failed");
    }
    return out;
}

void WritePng(const Image& image, const std::filesystem::path& path) {
    // Encoding happens first, so an encoder failure leaves no file at all. The temporary is the
    // target's name plus ".part", for example shot.png.part.
    std::vector<unsigned char> bytes = EncodePng(image);
    // Written beside the target and renamed over it, so a failure never leaves half a file.
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Checked while the stream is still open. The error from removing the temporary is ignored
        // because an exception follows anyway.
        if (!out.good()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("cannot write PNG file " + path.string());
        }
    }
    std::error_code error;
    // Rename replaces an existing target. If it fails, the temporary is removed and the call
    // throws whatever the removal reports.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot write PNG file " + path.string());
    }
}

Image ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read PNG file " + path.string());
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        // Decode's runtime_error is rethrown with the path in front of its message.
        return Decode(bytes);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot read PNG file " + path.string() + ": " + error.what());
    }
}

std::size_t CountDifferentPixels(const Image& a, const Image& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) {
        // Pictures of different sizes count every pixel of the larger one as different.
        return std::max(a.pixels.size(), b.pixels.size());
    }
    std::size_t different = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        // A pixel counts once when any of blue, green or red differs by more than `tolerance`; the
        // top byte is ignored. With tolerance 2, 0x102030 against 0x102033 counts; with tolerance
        // 3 it does not.
        for (int shift : {0, 8, 16}) {
            int ca = static_cast<int>((a.pixels[i] >> shift) & 0xFF);
            int cb = static_cast<int>((b.pixels[i] >> shift) & 0xFF);
            if (std::abs(ca - cb) > tolerance) {
                ++different;
                break;
            }
        }
    }
    return different;
}

Image ImageOfBitmap(HBITMAP handle) {
    // Any handle that is not a bitmap object throws. Pixels are then copied row by row, top to
    // bottom.
    auto* bitmap = gdi::FindObjectAs<gdi::Bitmap>(handle, gdi::ObjectKind::Bitmap);
    if (bitmap == nullptr) {
        throw std::invalid_argument("ImageOfBitmap: not a bitmap");
    }
    bitmap->flush();
    Image image{bitmap->width(), bitmap->height(), {}};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.pixels.push_back(bitmap->pixel(x, y));
        }
    }
    return image;
}

} // namespace platform::render
