// Bitmaps from module resources: device-independent bitmap data (with or without the file
// header), uncompressed, 1, 4, 8, 24 or 32 bits per pixel. Malformed data loads nothing.
#include "bitmap.h"

#include "win32/kernel.h"

#include <cstring>
#include <optional>
#include <span>

using namespace platform::gdi;

namespace {

// Copies a T out with memcpy, so unaligned offsets work. Returns nullopt when fewer than sizeof(T)
// bytes remain. The first test keeps the subtraction from wrapping when offset lies past the end.
template <typename T>
std::optional<T> ReadAt(std::span<const unsigned char> data, std::size_t offset) {
    if (offset > data.size() || data.size() - offset < sizeof(T)) {
        return std::nullopt;
    }
    T value;
    std::memcpy(&value, data.data() + offset, sizeof(T));
    return value;
}

std::uint32_t PaletteEntry(std::span<const unsigned char> palette, std::size_t index) {
    // Entries are 4-byte blue, green, red, reserved quads. An index beyond the palette, such as 5
    // with biClrUsed 4, gives black instead of reading past it.
    if ((index + 1) * 4 > palette.size()) {
        return kBlackPixel;
    }
    const unsigned char* quad = palette.data() + index * 4;
    return (static_cast<std::uint32_t>(quad[2]) << 16) | (static_cast<std::uint32_t>(quad[1]) << 8) | quad[0];
}

std::uint32_t DecodePixel(const unsigned char* row, int x, int bits, std::span<const unsigned char> palette) {
    switch (bits) {
    // The leftmost pixel sits in the top bit. For example, x = 10 reads byte 1, bit 7 - 2 = 5.
    case 1: return PaletteEntry(palette, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return PaletteEntry(palette, (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
    case 8: return PaletteEntry(palette, row[x]);
    default: {
        // 24- and 32-bit pixels are stored blue, green, red, with bits / 8 giving 3 or 4 bytes per
        // pixel.
        const unsigned char* p = row + static_cast<std::ptrdiff_t>(x) * (bits / 8);
        return (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    }
    }
}

Bitmap* DecodeDib(std::span<const unsigned char> data) {
    // When data carries the file header, it is skipped. A truncated header leaves an empty span,
    // which ReadAt then refuses.
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        data = data.subspan(sizeof(BITMAPFILEHEADER) <= data.size() ? sizeof(BITMAPFILEHEADER) : data.size());
    }
    auto header = ReadAt<BITMAPINFOHEADER>(data, 0);
    if (!header || header->biSize < sizeof(BITMAPINFOHEADER) || header->biCompression != BI_RGB) {
        return nullptr;
    }
    int bits = header->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return nullptr;
    }
    long long width = header->biWidth;
    // A negative biHeight marks top-down rows, and its magnitude is the height.
    long long height = header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
    if (!Bitmap::Fits(width, height)) {
        return nullptr;
    }
    // A biClrUsed of 0 means a full palette, for example 16 entries at 4 bits.
    std::size_t colours = bits <= 8 ? (header->biClrUsed != 0 ? header->biClrUsed : (1u << bits)) : 0;
    if (colours > 256) {
        return nullptr;
    }
    std::size_t paletteOffset = header->biSize;
    std::size_t pixelOffset = paletteOffset + colours * 4;
    // Rows are padded to 4 bytes. Width 10 at 4 bits is 40 bits, so (40 + 31) / 32 * 4 = 8 bytes.
    std::size_t rowBytes = ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
    // Dividing the remaining bytes by rowBytes, instead of multiplying rowBytes by height, keeps
    // this size check from overflowing.
    if (pixelOffset > data.size() || (data.size() - pixelOffset) / rowBytes < static_cast<std::size_t>(height)) {
        return nullptr;
    }
    auto palette = data.subspan(paletteOffset, colours * 4);
    // A positive height stores the bottom row first, so y is mapped through `stored` below.
    bool bottomUp = header->biHeight > 0;
    auto* bitmap = new Bitmap(static_cast<int>(width), static_cast<int>(height), false);
    for (long long y = 0; y < height; ++y) {
        long long stored = bottomUp ? height - 1 - y : y;
        const unsigned char* row = data.data() + pixelOffset + static_cast<std::size_t>(stored) * rowBytes;
        std::uint32_t* out = bitmap->row(static_cast<int>(y));
        for (int x = 0; x < static_cast<int>(width); ++x) {
            out[x] = DecodePixel(row, x, bits, palette);
        }
    }
    bitmap->markDirty();
    return bitmap;
}

} // namespace

// Returns null when the resource is missing or cannot be locked. When the data does not decode, it
// also sets ERROR_RESOURCE_DATA_NOT_FOUND. On success the decoded bitmap is registered and its
// handle returned.
HBITMAP WINAPI LoadBitmapW(HINSTANCE module, LPCWSTR name) {
    HRSRC resource = FindResourceW(module, name, RT_BITMAP);
    if (resource == nullptr) {
        return nullptr;
    }
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, resource)));
    if (bytes == nullptr) {
        return nullptr;
    }
    Bitmap* bitmap = DecodeDib(std::span(bytes, SizeofResource(module, resource)));
    if (bitmap == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return MakeHandle<HBITMAP>(bitmap);
}
