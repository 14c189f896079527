// A solid brush, or the null brush that paints nothing.
#pragma once

#include "gdiobject.h"

namespace platform::gdi {

class Brush final : public GdiObject {
public:
    explicit Brush(COLORREF color, bool hollow = false)
        : GdiObject(ObjectKind::Brush), color_(color), hollow_(hollow) {}

    COLORREF color() const { return color_; }
    bool hollow() const { return hollow_; }
    // The DC brush takes its colour from the device context.
    bool followsDc() const { return followsDc_; }
    void makeDcBrush() { followsDc_ = true; }

private:
    COLORREF color_;
    bool hollow_;
    bool followsDc_ = false;
};

} // namespace platform::gdi
