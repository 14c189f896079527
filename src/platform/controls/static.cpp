// Static text, frames, pictures and owner-drawn statics.
#include "../controls/controlsupport.h"

namespace platform::detail {

namespace {

// Holds the last handle given by STM_SETIMAGE or STM_SETICON, with its image type; the handle is
// only stored and handed back, and this code never frees it.
struct StaticState : WindowState {
    HANDLE image = nullptr;
    UINT imageType = 0;
};

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<StaticState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    const DWORD style = StyleOf(hwnd);
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETIMAGE:
    case STM_SETICON: {
        HANDLE old = s->image;
        // STM_SETICON carries the icon in wParam, while STM_SETIMAGE carries the handle in lParam
        // and its type in wParam; icons are recorded as type 1, the value of IMAGE_ICON. The
        // previous handle is returned.
        s->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
        s->imageType = msg == STM_SETICON ? 1 : static_cast<UINT>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON: return reinterpret_cast<LRESULT>(s->image);
    case WM_LBUTTONDOWN:
        // Clicks, double-clicks and enable changes reach the parent as STN_ notifications only
        // when the control has SS_NOTIFY.
        if (style & SS_NOTIFY) {
            NotifyCommand(hwnd, STN_CLICKED);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY) {
            NotifyCommand(hwnd, STN_DBLCLK);
        }
        return 0;
    case WM_ENABLE:
        if (style & SS_NOTIFY) {
            NotifyCommand(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        // Owner-drawn statics leave all drawing to the parent through a draw-item request for the
        // whole client area, flagged ODS_DISABLED when the window is disabled. Other styles pass
        // WM_CTLCOLORSTATIC to PaintControl and draw nothing in the callback.
        if ((style & SS_TYPEMASK) == SS_OWNERDRAW) {
            PaintControl(hwnd, 0, [&](HDC, RECT client) {
                DrawItemByParent(hwnd, ODT_STATIC, 0, ODA_DRAWENTIRE, IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED, client,
                                 0);
            });
        } else {
            PaintControl(hwnd, WM_CTLCOLORSTATIC, [](HDC, RECT) {});
        }
        return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterStaticClass() { RegisterSystemClass(L"Static", StaticProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform::detail
