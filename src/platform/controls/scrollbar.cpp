// Scroll bar controls: a position within a range; arrow keys step it and tell the parent.
#include "../controls/controlsupport.h"

#include <algorithm>

namespace platform::detail {

namespace {

struct ScrollBarState : WindowState {
    int min = 0;
    int max = 100;
    int position = 0;
};

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<ScrollBarState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    // Asking for arrow keys makes the dialog manager deliver them here as WM_KEYDOWN instead of
    // using them to move focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case SBM_SETPOS: {
        const int old = s->position;
        // The upper bound is max(min, max), so an inverted range still gives clamp a valid
        // interval: with min 10 and max 5, any requested position becomes 10. The previous
        // position is returned.
        s->position = std::clamp(static_cast<int>(wParam), s->min, std::max(s->min, s->max));
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case SBM_GETPOS: return s->position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        // Both range messages store the bounds the same way; the current position is then pulled
        // into the new range and returned.
        s->min = static_cast<int>(wParam);
        s->max = static_cast<int>(lParam);
        s->position = std::clamp(s->position, s->min, std::max(s->min, s->max));
        return s->position;
    case SBM_GETRANGE:
        // Either output pointer may be null, and that bound is then simply not written.
        if (wParam) {
            *reinterpret_cast<int*>(wParam) = s->min;
        }
        if (lParam) {
            *reinterpret_cast<int*>(lParam) = s->max;
        }
        return 0;
    case WM_KEYDOWN: {
        // The parent moves the bar; the control only says which way the user asked.
        const UINT scroll = (StyleOf(hwnd) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        WORD code;
        switch (wParam) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        // Keys other than the arrows, Page Up, Page Down, Home and End send nothing.
        default: return 0;
        }
        // Each key sends its code and then SB_ENDSCROLL, in that order, with this control's handle
        // as lParam so the parent can tell which bar it came from.
        SendMessageW(ParentOf(hwnd), scroll, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(hwnd));
        SendMessageW(ParentOf(hwnd), scroll, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterScrollBarClass() { RegisterSystemClass(WC_SCROLLBARW, ScrollBarProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform::detail
