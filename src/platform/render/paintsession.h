// While a window tree is painted into a picture, the places of its windows in that picture, so
// that the paint DC of each window draws at the right spot.
#pragma once

#include "../gdi/bitmap.h"

#include "win32/types.h"

#include <map>
#include <memory>
#include <optional>

namespace platform::render {

struct Placement {
    POINT clientOrigin; // in canvas pixels
    SIZE clientSize;
    RECT clip; // canvas pixels the window may paint
    bool mirrored;
};

class PaintSession {
public:
    explicit PaintSession(gdi::Bitmap& canvas);
    ~PaintSession();
    PaintSession(const PaintSession&) = delete;
    PaintSession& operator=(const PaintSession&) = delete;

    // The session painting on this thread, if any.
    static PaintSession* Current();

    gdi::Bitmap& canvas() { return canvas_; }
    void place(HWND window, const Placement& placement) { placements_[window] = placement; }
    std::optional<Placement> placementOf(HWND window) const;

private:
    gdi::Bitmap& canvas_;
    PaintSession* outer_;
    std::map<HWND, Placement> placements_;
};

// A DC drawing into `target` with its origin at `origin`, clipped to `clip` (target pixels).
// A `scratch` target is owned by the DC.
class CanvasDc {
public:
    CanvasDc(gdi::Bitmap& target, POINT origin, SIZE size, RECT clip, bool mirrored,
             std::unique_ptr<gdi::Bitmap> scratch = nullptr);
    ~CanvasDc();
    CanvasDc(const CanvasDc&) = delete;
    CanvasDc& operator=(const CanvasDc&) = delete;

    HDC get() const { return dc_; }
    // Hands the DC to a caller that closes it with Close().
    HDC release();
    static void Close(HDC dc);

private:
    HDC dc_;
};

} // namespace platform::render
