#include "paintsession.h"

#include "../gdi/devicecontext.h"

#include "platform/detail/paint.h"
#include "win32/user.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace platform::render {
namespace {
thread_local PaintSession* current = nullptr;
} // namespace

PaintSession::PaintSession(gdi::Bitmap& canvas) : canvas_(canvas), outer_(current) { current = this; }

PaintSession::~PaintSession() { current = outer_; }

PaintSession* PaintSession::Current() { return current; }

std::optional<Placement> PaintSession::placementOf(HWND window) const {
    auto found = placements_.find(window);
    if (found == placements_.end()) {
        return std::nullopt;
    }
    return found->second;
}

CanvasDc::CanvasDc(gdi::Bitmap& target, POINT origin, SIZE size, RECT clip, bool mirrored,
                   std::unique_ptr<gdi::Bitmap> scratch) {
    auto* dc = new gdi::DeviceContext(&target, origin, size, clip, std::move(scratch));
    if (mirrored) {
        dc->state().layout = LAYOUT_RTL;
    }
    dc_ = gdi::MakeHandle<HDC>(dc);
}

CanvasDc::~CanvasDc() { Close(dc_); }

HDC CanvasDc::release() { return std::exchange(dc_, nullptr); }

void CanvasDc::Close(HDC hdc) {
    gdi::DeviceContext* dc = gdi::FindDc(hdc);
    if (dc == nullptr || dc->isMemory()) {
        return;
    }
    gdi::UnregisterObject(dc);
    delete dc;
}

} // namespace platform::render

namespace platform::detail {

// Outside a picture a window paints into a scratch bitmap of its client size (the desktop, a
// null window, into a single pixel): the drawing calls behave the same, nothing is shown.
HDC AcquirePaintDC(HWND hwnd, int clientWidth, int clientHeight) {
    using namespace platform::gdi;
    using render::CanvasDc;
    SIZE size{std::max(clientWidth, 1), std::max(clientHeight, 1)};
    // A window too large for a scratch bitmap still gets a DC; its drawing is clipped to what fits.
    LONG scratchWidth = std::min<LONG>(size.cx, Bitmap::kMaxSide);
    LONG scratchHeight =
        std::min<LONG>({size.cy, Bitmap::kMaxSide, static_cast<LONG>(Bitmap::kMaxPixels / scratchWidth)});
    render::PaintSession* session = render::PaintSession::Current();
    if (auto placement = session != nullptr ? session->placementOf(hwnd) : std::nullopt) {
        return CanvasDc(session->canvas(), placement->clientOrigin, placement->clientSize, placement->clip,
                        placement->mirrored)
            .release();
    }
    auto scratch = hwnd == nullptr ? std::make_unique<Bitmap>(1, 1, false)
                                   : std::make_unique<Bitmap>(scratchWidth, scratchHeight, false);
    Bitmap& target = *scratch;
    bool mirrored = hwnd != nullptr && (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    return CanvasDc(target, POINT{0, 0}, size, RECT{0, 0, target.width(), target.height()}, mirrored,
                    std::move(scratch))
        .release();
}

void ReleasePaintDC(HWND, HDC hdc) { render::CanvasDc::Close(hdc); }

} // namespace platform::detail
