// System metrics, colours and parameters of the headless desktop, sounds and rectangle helpers.
#include "win32/user.h"

#include <algorithm>
#include <atomic>

namespace {

// The headless desktop reports one fixed screen. The screen metrics, the full-screen height and
// the work area are all derived from these three constants.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kTaskbarHeight = 30;

// Counts every MessageBeep and Beep call in the process. It is atomic so that calls from any
// thread add up without a lock.
std::atomic<int> g_beeps{0};

} // namespace

namespace platform::detail {
// Reads the running total of beeps. Nothing here ever resets the counter.
int BeepCount() { return g_beeps.load(); }
} // namespace platform::detail

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXFULLSCREEN: return kScreenWidth;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return kScreenHeight;
    // The full-screen client height leaves out the taskbar and one caption height: 1024 - 30 - 18
    // = 976.
    case SM_CYFULLSCREEN: return kScreenHeight - kTaskbarHeight - 18;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 18;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_MOUSEPRESENT:
    case SM_CMONITORS: return 1;
    // Any index not listed reads as 0, and so does an unknown index.
    default: return 0;
    }
}

DWORD GetSysColor(int index) {
    // The classic grey scheme.
    switch (index) {
    case COLOR_SCROLLBAR: return RGB(212, 208, 200);
    case COLOR_BACKGROUND: return RGB(58, 110, 165);
    case COLOR_ACTIVECAPTION: return RGB(10, 36, 106);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU: return RGB(212, 208, 200);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER: return RGB(212, 208, 200);
    case COLOR_INACTIVEBORDER: return RGB(212, 208, 200);
    case COLOR_APPWORKSPACE: return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT: return RGB(10, 36, 106);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(212, 208, 200);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(212, 208, 200);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(64, 64, 64);
    case COLOR_3DLIGHT: return RGB(212, 208, 200);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 0, 128);
    case COLOR_GRADIENTACTIVECAPTION: return RGB(166, 202, 240);
    case COLOR_GRADIENTINACTIVECAPTION: return RGB(192, 192, 192);
    case COLOR_MENUHILIGHT: return RGB(10, 36, 106);
    case COLOR_MENUBAR: return RGB(212, 208, 200);
    // An unknown colour index returns 0, the same value as RGB(0, 0, 0). A caller cannot tell
    // black from an unsupported index.
    default: return 0;
    }
}

// Only two actions are answered, and the second and fourth parameters are ignored. A null data
// pointer fails before the action is examined, so every query fails without a buffer.
BOOL SystemParametersInfoW(UINT action, UINT, PVOID data, UINT) {
    if (!data) {
        return FALSE;
    }
    switch (action) {
    // The work area is the whole screen minus a taskbar strip at the bottom: {0, 0, 1280, 994}.
    case SPI_GETWORKAREA:
        *static_cast<RECT*>(data) = RECT{0, 0, kScreenWidth, kScreenHeight - kTaskbarHeight};
        return TRUE;
    case SPI_GETHIGHCONTRAST: {
        auto* hc = static_cast<HIGHCONTRASTW*>(data);
        // High contrast is always reported as off, with no flags and no scheme name.
        hc->dwFlags = 0;
        hc->lpszDefaultScheme = nullptr;
        return TRUE;
    }
    default: return FALSE;
    }
}

// Neither beep function makes a sound or checks its arguments. Each only bumps the shared counter
// and reports success.
BOOL MessageBeep(UINT) {
    ++g_beeps;
    return TRUE;
}

BOOL Beep(DWORD, DWORD) {
    ++g_beeps;
    return TRUE;
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) {
        return FALSE;
    }
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

// Goes through SetRect, so a null pointer fails the same way.
BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT* from) {
    if (!to || !from) {
        return FALSE;
    }
    *to = *from;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) {
        return FALSE;
    }
    // Each side moves outward by dx or dy, and negative values shrink the rectangle. For example,
    // {10, 10, 20, 20} inflated by 2 and 3 becomes {8, 7, 22, 23}.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) {
        return FALSE;
    }
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// A null pointer counts as empty. So does a zero or negative width or height, so {5, 5, 5, 9} is
// empty.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL PtInRect(const RECT* rect, POINT point) {
    // The test is half-open: the left and top edges are inside and the right and bottom edges are
    // not. So {0, 0, 10, 10} holds (0, 0) but not (10, 5).
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) {
        return FALSE;
    }
    // The overlap takes the larger left and top and the smaller right and bottom. {0, 0, 10, 10}
    // and {5, 5, 20, 20} give {5, 5, 10, 10}.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // When there is no overlap, the output is zeroed rather than left as an inverted rectangle.
    if (IsRectEmpty(&r)) {
        *out = RECT{};
        return FALSE;
    }
    *out = r;
    return TRUE;
}

BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) {
        return FALSE;
    }
    // An empty input adds nothing, so the result is a copy of the other one. When both are empty,
    // b is copied and the function returns FALSE.
    if (IsRectEmpty(a)) {
        *out = *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(out);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    // A null pointer on either side compares unequal, even when both are null.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
