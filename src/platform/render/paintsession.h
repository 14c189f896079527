// While a window tree is painted into a picture, the places of its windows in that picture, so
// that the paint DC of each window draws at the right spot.
#pragma once

#include "../gdi/bitmap.h"

#include "win32/types.h"

#include <map>
#include <optional>

namespace platform::render {

struct Placement {
    POINT clientOrigin;  // in canvas pixels
    SIZE clientSize;
    RECT clip;           // canvas pixels the window may paint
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

} // namespace platform::render
