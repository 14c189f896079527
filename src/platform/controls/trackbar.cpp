// Track bars: a thumb moved over a range by keys or by dragging, reported as scroll messages.
#include "../controls/controlinput.h"
#include "../controls/controlsupport.h"

#include <algorithm>

namespace platform::detail {

namespace {

struct TrackBarState : WindowState {
    int min = 0;
    int max = 100;
    int position = 0;
    int line = 1;
    int page = 20;
    // Kept at 1 or more by TBM_SETTICFREQ, so TBM_GETNUMTICS never divides by zero.
    int ticFrequency = 1;
    int selStart = 0;
    int selEnd = 0;
};

void Report(HWND hwnd, UINT code, int position) {
    const UINT scroll = (StyleOf(hwnd) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // Only thumb codes carry a position, packed into the high word as 16 bits; other codes send 0
    // there.
    const WORD carried = (code == TB_THUMBPOSITION || code == TB_THUMBTRACK) ? static_cast<WORD>(position) : 0;
    SendMessageW(ParentOf(hwnd), scroll, MAKEWPARAM(static_cast<WORD>(code), carried), reinterpret_cast<LPARAM>(hwnd));
}

// The position is stored, clamped and repainted before the parent is told, so a parent that asks
// for TBM_GETPOS while handling the message sees the new value.
void MoveBy(HWND hwnd, TrackBarState* s, UINT code, int target) {
    s->position = std::clamp(target, s->min, s->max);
    InvalidateRect(hwnd, nullptr, TRUE);
    Report(hwnd, code, s->position);
}

// Left and Up both decrease the position, and Right and Down both increase it. From 50 with a page
// of 20, Page Up targets 30; from 10 it targets -10, which is clamped to 0.
void OnKey(HWND hwnd, TrackBarState* s, UINT vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_UP: MoveBy(hwnd, s, TB_LINEUP, s->position - s->line); break;
    case VK_RIGHT:
    case VK_DOWN: MoveBy(hwnd, s, TB_LINEDOWN, s->position + s->line); break;
    case VK_PRIOR: MoveBy(hwnd, s, TB_PAGEUP, s->position - s->page); break;
    case VK_NEXT: MoveBy(hwnd, s, TB_PAGEDOWN, s->position + s->page); break;
    case VK_HOME: MoveBy(hwnd, s, TB_TOP, s->min); break;
    case VK_END: MoveBy(hwnd, s, TB_BOTTOM, s->max); break;
    default: break;
    }
}

LRESULT CALLBACK TrackBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<TrackBarState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case TBM_GETPOS: return s->position;
    case TBM_GETRANGEMIN: return s->min;
    case TBM_GETRANGEMAX: return s->max;
    case TBM_SETPOS:
        // Setting the position from code repaints but sends no scroll message to the parent.
        s->position = std::clamp(static_cast<int>(lParam), s->min, s->max);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETRANGE:
        // Both bounds come from lParam as signed 16-bit words, and the position is pulled into the
        // new range.
        s->min = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        s->max = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        s->position = std::clamp(s->position, s->min, std::max(s->min, s->max));
        return 0;
    case TBM_SETRANGEMIN:
        s->min = static_cast<int>(lParam);
        // Raising the minimum can only push the position up, and lowering the maximum can only
        // pull it down.
        s->position = std::max(s->position, s->min);
        return 0;
    case TBM_SETRANGEMAX:
        s->max = static_cast<int>(lParam);
        s->position = std::min(s->position, s->max);
        return 0;
    case TBM_SETTICFREQ: s->ticFrequency = std::max(1, static_cast<int>(wParam)); return 0;
    // Counts both ends. Range 0 to 100 with frequency 10 gives 11.
    case TBM_GETNUMTICS: return (s->max - s->min) / s->ticFrequency + 1;
    case TBM_SETTIC:
    // These are accepted and report success, but no individual tics are stored.
    case TBM_CLEARTICS: return TRUE;
    case TBM_SETSEL:
        // Selection ends are stored as signed 16-bit words.
        s->selStart = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        s->selEnd = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        return 0;
    case TBM_SETPAGESIZE: {
        const int old = s->page;
        // Page and line sizes are stored as given and return the previous value.
        s->page = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETPAGESIZE: return s->page;
    case TBM_SETLINESIZE: {
        const int old = s->line;
        s->line = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETLINESIZE: return s->line;
    case WM_KEYDOWN: OnKey(hwnd, s, static_cast<UINT>(wParam)); return 0;
    case WM_KEYUP:
        // Releasing any key that OnKey acts on ends the gesture with TB_ENDTRACK at the current
        // position.
        if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR ||
            wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END) {
            Report(hwnd, TB_ENDTRACK, s->position);
        }
        return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_PAINT: PaintControl(hwnd, WM_CTLCOLORSTATIC, [](HDC, RECT) {}); return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

// Moves the thumb as a drag would: focus, a clamped TB_THUMBTRACK, then TB_THUMBPOSITION and
// TB_ENDTRACK. It returns false only when the window has no track-bar state at the start.
bool TrackBarDragTo(HWND trackBar, int position) {
    auto* s = StateOf<TrackBarState>(trackBar);
    if (!s) {
        return false;
    }
    SetFocus(trackBar);
    MoveBy(trackBar, s, TB_THUMBTRACK, position);
    // The parent has handled TB_THUMBTRACK by now, so the state is looked up again, and the
    // closing messages are skipped if it is gone.
    if ((s = StateOf<TrackBarState>(trackBar))) {
        Report(trackBar, TB_THUMBPOSITION, s->position);
        Report(trackBar, TB_ENDTRACK, s->position);
    }
    return true;
}

void RegisterTrackBarClass() { RegisterSystemClass(TRACKBAR_CLASSW, TrackBarProc, CS_DBLCLKS); }

} // namespace platform::detail
