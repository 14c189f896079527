// A device context: the drawing state (selected objects, colours, origin, layout, clipping) over a
// target bitmap. Memory DCs draw into their selected bitmap; window DCs draw into a window's place
// in a picture (or a scratch bitmap), clipped to it.
#pragma once

#include "bitmap.h"
#include "brush.h"
#include "font.h"
#include "pen.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::gdi {

struct DcState {
    Brush* brush = nullptr;
    Pen* pen = nullptr;
    Font* font = nullptr;
    Bitmap* bitmap = nullptr; // memory DCs only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    DWORD layout = 0;
    POINT viewportOrigin{0, 0};
    POINT position{0, 0};
    std::optional<RECT> userClip; // in target pixels
};

class DeviceContext final : public GdiObject {
public:
    // A memory DC holding the stock 1 x 1 monochrome bitmap.
    DeviceContext();
    // A window DC whose client area of `size` sits at `origin` in `target`, clipped to `clip`
    // (target pixels). `scratch`, when given, is the target and is owned by the DC.
    DeviceContext(Bitmap* target, POINT origin, SIZE size, RECT clip, std::unique_ptr<Bitmap> scratch);
    ~DeviceContext() override;

    bool isMemory() const { return memory_; }
    Bitmap& target() { return memory_ ? *state_.bitmap : *target_; }
    DcState& state() { return state_; }
    const DcState& state() const { return state_; }
    bool mirrored() const { return (state_.layout & LAYOUT_RTL) != 0; }
    // Width and height of the drawing surface in logical units.
    SIZE surfaceSize() const;

    // Replaces the selected object of the same kind; returns the previous one, or null when the
    // object cannot be selected here.
    GdiObject* select(GdiObject* object);

    // Logical coordinates to DC device coordinates (mirrored under LAYOUT_RTL) and back.
    POINT toDevice(POINT logical) const;
    POINT toLogical(POINT device) const;
    // A logical rectangle in target pixels: normalised, mirrored and offset, not clipped.
    RECT toTarget(const RECT& logical) const;
    POINT toTarget(POINT logical) const;
    // The rectangle of target pixels drawing may touch.
    RECT clip() const;

    COLORREF brushColor(const Brush& brush) const { return brush.followsDc() ? state_.dcBrushColor : brush.color(); }
    COLORREF penColor(const Pen& pen) const { return pen.followsDc() ? state_.dcPenColor : pen.color(); }

    // A cairo context on the target, translated to the client origin and clipped. Caller destroys.
    cairo_t* createClippedContext();

    int save();
    bool restore(int saved);

private:
    void adopt(const DcState& state);
    void releaseSelections();

    bool memory_;
    Bitmap* target_ = nullptr;
    std::unique_ptr<Bitmap> scratch_;
    POINT origin_{0, 0};
    SIZE size_{1, 1};
    RECT baseClip_{0, 0, 1, 1};
    DcState state_;
    std::vector<DcState> saved_;
};

DeviceContext* FindDc(HDC hdc);

} // namespace platform::gdi
