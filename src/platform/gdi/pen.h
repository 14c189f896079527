// A cosmetic pen: solid, dashed, dotted or null, of a given width.
#pragma once

#include "gdiobject.h"

#include <algorithm>

namespace platform::gdi {

class Pen final : public GdiObject {
public:
    Pen(int style, int width, COLORREF color)
        : GdiObject(ObjectKind::Pen), style_(style), width_(std::max(width, 1)), color_(color) {}

    int style() const { return style_; }
    int width() const { return width_; }
    COLORREF color() const { return color_; }
    bool invisible() const { return style_ == PS_NULL; }
    bool followsDc() const { return followsDc_; }
    void makeDcPen() { followsDc_ = true; }

private:
    int style_;
    int width_;
    COLORREF color_;
    bool followsDc_ = false;
};

} // namespace platform::gdi
