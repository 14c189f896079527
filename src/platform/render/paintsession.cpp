#include "paintsession.h"

#include "../gdi/devicecontext.h"

#include "platform/detail/paint.h"
#include "win32/user.h"

#include <algorithm>
#include <memory>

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

} // namespace platform::render

namespace platform::detail {

// Outside a picture a window paints into a scratch bitmap of its client size (the desktop, a
// null window, into a single pixel): the drawing calls behave the same, nothing is shown.
HDC AcquirePaintDC(HWND hwnd, int clientWidth, int clientHeight) {
    using namespace platform::gdi;
    SIZE size{std::max(clientWidth, 1), std::max(clientHeight, 1)};
    DeviceContext* dc = nullptr;
    bool mirrored = false;
    render::PaintSession* session = render::PaintSession::Current();
    if (auto placement = session != nullptr ? session->placementOf(hwnd) : std::nullopt) {
        dc = new DeviceContext(&session->canvas(), placement->clientOrigin, placement->clientSize, placement->clip,
                               nullptr);
        mirrored = placement->mirrored;
    } else {
        auto scratch = hwnd == nullptr ? std::make_unique<Bitmap>(1, 1, false)
                                       : std::make_unique<Bitmap>(size.cx, size.cy, false);
        Bitmap* target = scratch.get();
        dc = new DeviceContext(target, POINT{0, 0}, size, RECT{0, 0, target->width(), target->height()},
                               std::move(scratch));
        mirrored = hwnd != nullptr && (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    }
    if (mirrored) {
        dc->state().layout = LAYOUT_RTL;
    }
    return MakeHandle<HDC>(dc);
}

void ReleasePaintDC(HWND, HDC hdc) {
    using namespace platform::gdi;
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || dc->isMemory()) {
        return;
    }
    UnregisterObject(dc);
    delete dc;
}

} // namespace platform::detail
