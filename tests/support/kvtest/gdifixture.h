// A memory DC holding a colour bitmap, released at the end of the test.
#pragma once

#include "win32/api.h"

#include <gtest/gtest.h>

namespace platform::testing {

class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, COLORREF background = RGB(255, 255, 255))
        : width_(width), height_(height), screen_(CreateCompatibleDC(nullptr)), dc_(CreateCompatibleDC(nullptr)) {
        // A compatible bitmap of a fresh memory DC would be monochrome; a DIB section is colour.
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        fill(background);
    }
    ~MemoryCanvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        DeleteDC(screen_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void fill(COLORREF color, RECT area) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc_, &area, brush);
        DeleteObject(brush);
    }
    void fill(COLORREF color) { fill(color, RECT{0, 0, width_, height_}); }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

    // How many pixels of `area` have `color`.
    int count(COLORREF color, RECT area) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                n += at(x, y) == color ? 1 : 0;
            }
        }
        return n;
    }
    int count(COLORREF color) const { return count(color, RECT{0, 0, width_, height_}); }

    // The bounding box of pixels that are not `background`; empty when there are none.
    RECT ink(COLORREF background) const {
        RECT box{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (at(x, y) != background) {
                    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
                }
            }
        }
        return box.right > box.left ? box : RECT{0, 0, 0, 0};
    }

private:
    int width_;
    int height_;
    HDC screen_;
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

} // namespace platform::testing
