// Default handling of window messages.
#include "../window/window.h"
#include "win32/user.h"

#include <algorithm>

// The graphics side supplies the system brushes; until it is linked there is none to hand out.
HBRUSH GetSysColorBrush(int index) __attribute__((weak));

namespace {

// Returns null when the weak GetSysColorBrush is not linked, so callers get no brush instead of a
// call through a null address.
HBRUSH SystemBrush(int index) { return GetSysColorBrush ? GetSysColorBrush(index) : nullptr; }

} // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    using platform::detail::FromHandle;
    platform::detail::Window* w = FromHandle(hwnd);
    // A handle not found in the window table gets 0 for every message.
    if (!w) {
        return 0;
    }
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
        // A null lParam clears the text; the whole client area is then invalidated and marked for
        // erase.
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        const auto max = static_cast<size_t>(wParam);
        if (!buffer || max == 0) {
            return 0;
        }
        // At most max-1 characters are copied so the terminator fits; for example, "Hello" with
        // max 4 copies "Hel" and returns 3, a count without the terminator.
        const size_t n = std::min(w->text.size(), max - 1);
        std::copy_n(w->text.data(), n, buffer);
        buffer[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        // Only the low word of lParam decides whether to redraw.
        if (LOWORD(static_cast<DWORD_PTR>(lParam))) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are masked off before comparing; every other command is
        // ignored.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the BeginPaint and EndPaint pair is still made.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Reports the background as erased without drawing it.
    case WM_ERASEBKGND: return 1;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    // The brush may be null when no graphics side is linked.
    case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(SystemBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return reinterpret_cast<LRESULT>(SystemBrush(COLOR_WINDOW));
    case WM_CTLCOLORSCROLLBAR: return reinterpret_cast<LRESULT>(SystemBrush(COLOR_SCROLLBAR));
    case WM_CONTEXTMENU:
    case WM_HELP:
        // Only a child window that has a parent passes the message up; every other window returns
        // 0.
        if ((w->style & WS_CHILD) && w->parent) {
            return SendMessageW(w->parent->handle(), msg, wParam, lParam);
        }
        return 0;
    case WM_MOUSEWHEEL:
        if ((w->style & WS_CHILD) && w->parent) {
            return SendMessageW(w->parent->handle(), msg, wParam, lParam);
        }
        return 0;
    default: return 0;
    }
}
