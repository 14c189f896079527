/*
 * Implements the bitmap as a zero-filled pixel buffer that the object owns and a cairo RGB24
 * surface drawing into that same memory. Contexts from createContext flip user space when rows are
 * stored bottom-up. normaliseMonochrome edits the buffer directly, so it runs between a flush and
 * a markDirty to keep cairo's cache in step.
 */
#include "bitmap.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi {

// Sides below 1 are raised to 1, so a 0 x 0 request still gets a 1 x 1 buffer. The stride comes
// from cairo, so rows meet its alignment.
Bitmap::Bitmap(int width, int height, bool monochrome, bool bottomUp)
    : GdiObject(ObjectKind::Bitmap), width_(std::max(width, 1)), height_(std::max(height, 1)), monochrome_(monochrome),
      bottomUp_(bottomUp), stride_(cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width_)),
      data_(new unsigned char[static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_)]),
      surface_(cairo_image_surface_create_for_data(data_, CAIRO_FORMAT_RGB24, width_, height_, stride_)) {
    // New bitmaps are black, like fresh GDI bitmaps.
    std::memset(data_, 0, static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_));
}

Bitmap::~Bitmap() {
    // The surface is finished and destroyed before the buffer it points into is freed.
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
    delete[] data_;
}

cairo_t* Bitmap::createContext() {
    cairo_t* cr = cairo_create(surface_);
    if (bottomUp_) {
        cairo_translate(cr, 0, height_);
        cairo_scale(cr, 1, -1);
    }
    return cr;
}

void Bitmap::normaliseMonochrome() {
    flush();
    for (int y = 0; y < height_; ++y) {
        std::uint32_t* line = row(y);
        for (int x = 0; x < width_; ++x) {
            std::uint32_t p = line[x];
            // The weights are in hundredths. Mid grey 128 gives 128 * 100 = 12800, exactly the
            // threshold, so it turns white.
            int luminance = static_cast<int>(((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11);
            line[x] = luminance >= 128 * 100 ? kWhitePixel : kBlackPixel;
        }
    }
    markDirty();
}

} // namespace platform::gdi
