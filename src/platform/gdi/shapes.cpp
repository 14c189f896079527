// Lines, rectangles, ellipses, focus rectangles and 3-D edges, drawn pixel-exact with the DC's pen and brush.
#include "devicecontext.h"
#include "raster.h"
#include "win32/user.h"

#include <cstdlib>
#include <utility>

using namespace platform::gdi;

namespace {

// Whether the pen's dash pattern draws the `step`-th pixel of a line.
bool PenDraws(const Pen& pen, int step) {
    // PS_DOT draws every other step and PS_DASH draws 6 of every 8 steps; any other style,
    // PS_SOLID included, draws every step.
    switch (pen.style()) {
    case PS_DOT: return step % 2 == 0;
    case PS_DASH: return step % 8 < 6;
    default: return true;
    }
}

void PlotPen(DeviceContext& dc, const Pen& pen, POINT logical, std::uint32_t pixel) {
    // The pen is a square centred on the point, with the extra pixel of an even width on the right
    // and bottom: width 3 covers x - 1 to x + 1, width 4 covers x - 1 to x + 2.
    int half = (pen.width() - 1) / 2;
    RECT square{logical.x - half, logical.y - half, logical.x - half + pen.width(), logical.y - half + pen.width()};
    FillTarget(dc, dc.toTarget(square), pixel, Rop3Code(PATCOPY));
}

// Bresenham from `from` to `to`, the end point excluded as GDI lines exclude it.
void DrawLine(DeviceContext& dc, POINT from, POINT to) {
    const Pen& pen = *dc.state().pen;
    if (pen.invisible()) {
        return;
    }
    // The pen colour comes from DeviceContext::penColor and is mapped to the target's depth once
    // per line.
    std::uint32_t pixel = TargetPixel(dc, dc.penColor(pen));
    int dx = std::abs(to.x - from.x);
    int dy = -std::abs(to.y - from.y);
    int sx = from.x < to.x ? 1 : -1;
    int sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    POINT p = from;
    // Steps count plotted positions, so dash patterns carry on along the line; the loop stops on
    // reaching `to`, so a zero-length line draws nothing.
    for (int step = 0; p.x != to.x || p.y != to.y; ++step) {
        if (PenDraws(pen, step)) {
            PlotPen(dc, pen, p, pixel);
        }
        int twice = 2 * error;
        // The error term moves x when twice the error reaches dy and y when it is at most dx, and
        // a diagonal step moves both.
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
}

void DrawBevel(DeviceContext& dc, const RECT& r, int topLeft, int bottomRight) {
    COLORREF light = GetSysColor(topLeft);
    COLORREF dark = GetSysColor(bottomRight);
    // The light strips stop one pixel short of the right and bottom, so the dark strips own the
    // top-right and bottom-left corners.
    FillLogical(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
    FillLogical(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, light);
    FillLogical(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
    FillLogical(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
}

} // namespace

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return FALSE;
    }
    POINT old = std::exchange(dc->state().position, POINT{x, y});
    if (previous != nullptr) {
        *previous = old;
    }
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return FALSE;
    }
    // The current position moves to the end point only after drawing, and the end pixel itself is
    // not drawn.
    DrawLine(*dc, dc->state().position, POINT{x, y});
    dc->state().position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || points == nullptr || count < 2) {
        return FALSE;
    }
    // Polyline neither reads nor moves the current position, and its last point is not drawn.
    for (int i = 1; i < count; ++i) {
        DrawLine(*dc, points[i - 1], points[i]);
    }
    return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return FALSE;
    }
    // The corners may come in either order; they are sorted into left, top, right and bottom.
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    const Pen& pen = *dc->state().pen;
    std::optional<COLORREF> fill = BrushColor(*dc, HandleOf<HBRUSH>(dc->state().brush));
    if (pen.invisible()) {
        // Without a pen the filled area is one pixel smaller on the right and bottom.
        if (fill) {
            FillLogical(*dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, *fill);
        }
        return TRUE;
    }
    int w = pen.width();
    if (fill) {
        // With a pen, the fill stays inside border bands of pen width w: for 0 to 10 with w = 2
        // the fill covers 2 to 8.
        FillLogical(*dc, RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, *fill);
    }
    COLORREF color = dc->penColor(pen);
    // The four border bands are drawn after the fill and overlap at the corners.
    FillLogical(*dc, RECT{r.left, r.top, r.right, r.top + w}, color);
    FillLogical(*dc, RECT{r.left, r.bottom - w, r.right, r.bottom}, color);
    FillLogical(*dc, RECT{r.left, r.top, r.left + w, r.bottom}, color);
    FillLogical(*dc, RECT{r.right - w, r.top, r.right, r.bottom}, color);
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return FALSE;
    }
    RECT r = dc->toTarget(RECT{left, top, right, bottom});
    double width = r.right - r.left;
    double height = r.bottom - r.top;
    // A rectangle under one pixel in either direction draws nothing but succeeds.
    if (width < 1 || height < 1) {
        return TRUE;
    }
    const Pen& pen = *dc->state().pen;
    std::optional<COLORREF> fill = BrushColor(*dc, HandleOf<HBRUSH>(dc->state().brush));
    cairo_t* cr = dc->createClippedContext();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The path is inset by half the pen width so the stroke, centred on it, stays inside the
    // bounding box; the radii never drop below 0.5.
    double inset = pen.invisible() ? 0.0 : pen.width() / 2.0;
    cairo_save(cr);
    cairo_translate(cr, r.left + width / 2, r.top + height / 2);
    cairo_scale(cr, std::max(width / 2 - inset, 0.5), std::max(height / 2 - inset, 0.5));
    cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
    // The scale is undone before stroking, so the line width is not stretched with the ellipse
    // while the path keeps its elliptical shape.
    cairo_restore(cr);
    auto setColour = [&](COLORREF c) {
        std::uint32_t p = TargetPixel(*dc, c);
        cairo_set_source_rgb(cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0);
    };
    if (fill) {
        setColour(*fill);
        // fill_preserve keeps the path so the outline can be stroked over it.
        cairo_fill_preserve(cr);
    }
    if (!pen.invisible()) {
        setColour(dc->penColor(pen));
        cairo_set_line_width(cr, pen.width());
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    // Cairo drew straight onto the target, so the bitmap is marked dirty afterwards.
    dc->target().markDirty();
    return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) {
        return FALSE;
    }
    // A dotted outline drawn with XOR, so that drawing it again removes it.
    RECT r = dc->toTarget(*rect);
    if (r.right <= r.left || r.bottom <= r.top) {
        return TRUE;
    }
    auto invert = [&](LONG x, LONG y) {
        // Only pixels with an even x + y are inverted, which gives the dotted pattern.
        if ((x + y) % 2 == 0) {
            FillTarget(*dc, RECT{x, y, x + 1, y + 1}, 0, Rop3Code(DSTINVERT));
        }
    };
    for (LONG x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        // The bottom row is skipped when it is the top row, so no pixel is inverted twice and
        // cancelled.
        if (r.bottom - 1 > r.top) {
            invert(x, r.bottom - 1);
        }
    }
    // The side columns skip the corner rows already inverted above, and the right column is
    // skipped when it is the left one.
    for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 > r.left) {
            invert(r.right - 1, y);
        }
    }
    return TRUE;
}

BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) {
        return FALSE;
    }
    RECT r = *rect;
    // Outer bevel first, then the inner one inside it.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        bool raised = (edge & BDR_RAISEDOUTER) != 0;
        // A raised outer edge is light at top-left and dark shadow at bottom-right; a sunken one
        // uses button shadow and highlight instead.
        DrawBevel(*dc, r, raised ? COLOR_3DLIGHT : COLOR_BTNSHADOW, raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        bool raised = (edge & BDR_RAISEDINNER) != 0;
        DrawBevel(*dc, r, raised ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW, raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
        // Each drawn bevel shrinks the rectangle by one pixel on every side.
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    // With BF_ADJUST, the caller gets back the rectangle left inside the drawn bevels.
    if (flags & BF_ADJUST) {
        *rect = r;
    }
    return TRUE;
}
