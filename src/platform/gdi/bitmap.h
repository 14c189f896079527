// A bitmap of 32-bit 0x00RRGGBB pixels (monochrome bitmaps hold only black and white), backed by a
// cairo image surface so that text and curves draw straight into it.
#pragma once

#include "gdiobject.h"

#include <cairo.h>

#include <cstdint>

namespace platform::gdi {

class Bitmap final : public GdiObject {
public:
    // Larger requests are refused by the functions that create bitmaps, not attempted.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 1LL << 26;
    static bool Fits(long long width, long long height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
    }

    // `bottomUp` keeps rows in bottom-up order for DIB sections whose callers write rows that way.
    Bitmap(int width, int height, bool monochrome, bool bottomUp = false);
    ~Bitmap() override;

    int width() const { return width_; }
    int height() const { return height_; }
    bool monochrome() const { return monochrome_; }
    bool bottomUp() const { return bottomUp_; }
    int strideBytes() const { return stride_; }
    void* bits() { return data_; }

    // Row `y` counted from the top, whatever the storage order.
    std::uint32_t* row(int y) {
        int stored = bottomUp_ ? height_ - 1 - y : y;
        return reinterpret_cast<std::uint32_t*>(data_ + static_cast<std::ptrdiff_t>(stored) * stride_);
    }
    std::uint32_t pixel(int x, int y) { return row(y)[x] & kWhitePixel; }

    // Cairo drawing and direct pixel access must not overlap: flush before reading or writing
    // pixels directly, and mark dirty afterwards.
    cairo_surface_t* surface() { return surface_; }
    void flush() { cairo_surface_flush(surface_); }
    void markDirty() { cairo_surface_mark_dirty(surface_); }

    // A cairo context on the bitmap whose user space runs top-down, whatever the storage order.
    cairo_t* createContext();

    // Snaps every pixel to black or white after drawing that may have blended (text on monochrome).
    void normaliseMonochrome();

private:
    int width_;
    int height_;
    bool monochrome_;
    bool bottomUp_;
    int stride_;
    unsigned char* data_;
    cairo_surface_t* surface_;
};

} // namespace platform::gdi
