// Tab controls: a row of tabs; the user's switch asks the parent first (TCN_SELCHANGING).
#include "../controls/controlsupport.h"

#include <algorithm>

namespace platform::detail {

namespace {

// Tab geometry is fixed: every tab is 20 pixels high, and its width is estimated from its text
// length, not measured with a font.
constexpr int kTabHeight = 20;
constexpr int kTabPadding = 12;
constexpr int kCharWidth = 6;
constexpr int kMinTabWidth = 40;

struct TabState : WindowState {
    struct Tab {
        std::wstring text;
        LPARAM param = 0;
        int image = -1;
        DWORD state = 0;
    };
    std::vector<Tab> tabs;
    // Index of the selected tab, or -1 when nothing is selected.
    int current = -1;
};

// Walks all earlier tabs to find the left edge, so each tab's width is max(40, chars * 6 + 12).
// For example, with tabs "File" (4*6+12 = 36, raised to 40) and "Settings" (8*6+12 = 60), tab 2
// starts at x = 2 + 40 + 60 = 102. The rectangle runs from y 2 to 22. The index must be valid.
RECT TabRect(const TabState* s, int index) {
    int x = 2;
    for (int i = 0; i < index; ++i) {
        x += std::max(kMinTabWidth,
                      static_cast<int>(s->tabs[static_cast<size_t>(i)].text.size()) * kCharWidth + kTabPadding);
    }
    const int width = std::max(
        kMinTabWidth, static_cast<int>(s->tabs[static_cast<size_t>(index)].text.size()) * kCharWidth + kTabPadding);
    return RECT{x, 2, x + width, 2 + kTabHeight};
}

// Out-of-range indices and the already selected tab are ignored, so the parent only hears about
// real changes.
void UserSelect(HWND hwnd, TabState* s, int index) {
    if (index < 0 || index >= static_cast<int>(s->tabs.size()) || index == s->current) {
        return;
    }
    if (NotifyParent(hwnd, TCN_SELCHANGING)) {
        return; // the parent keeps the current tab
    }
    // The parent's handler has run before this point, so the state is looked up again; if it is
    // gone, nothing more is done.
    if (!(s = StateOf<TabState>(hwnd))) {
        return;
    }
    s->current = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, TCN_SELCHANGE);
}

void FillItem(const TabState::Tab& tab, TCITEMW* item) {
    // The copy is cut to cchTextMax - 1 characters and always terminated. With cchTextMax 5,
    // "Settings" comes back as "Sett".
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        const size_t n = std::min(tab.text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(tab.text.data(), n, item->pszText);
        item->pszText[n] = L'\0';
    }
    if (item->mask & TCIF_PARAM) {
        item->lParam = tab.param;
    }
    if (item->mask & TCIF_IMAGE) {
        item->iImage = tab.image;
    }
    if (item->mask & TCIF_STATE) {
        // Only the state bits the caller asks for in dwStateMask are reported.
        item->dwState = tab.state & item->dwStateMask;
    }
}

void StoreItem(TabState::Tab& tab, const TCITEMW* item) {
    if ((item->mask & TCIF_TEXT) && item->pszText) {
        tab.text = item->pszText;
    }
    if (item->mask & TCIF_PARAM) {
        tab.param = item->lParam;
    }
    if (item->mask & TCIF_IMAGE) {
        tab.image = item->iImage;
    }
    if (item->mask & TCIF_STATE) {
        // Only the masked bits change. State 0b11 with mask 0b01 and new state 0 becomes 0b10.
        tab.state = (tab.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
    }
}

LRESULT CALLBACK TabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<TabState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    const int count = static_cast<int>(s->tabs.size());
    // The index is read as signed, so a wParam of -1 stays negative and fails the range checks
    // below.
    const int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEMW: {
        if (!lParam || index < 0) {
            return -1;
        }
        // An index past the end appends: inserting at 99 into 3 tabs puts the tab at 3, and that
        // position is returned.
        const int at = std::min(index, count);
        TabState::Tab tab;
        StoreItem(tab, reinterpret_cast<const TCITEMW*>(lParam));
        s->tabs.insert(s->tabs.begin() + at, tab);
        // The first tab inserted becomes selected. A tab inserted at or before the selection
        // shifts it right, so with current 1, inserting at 0 makes current 2.
        if (s->current < 0) {
            s->current = 0;
        } else if (at <= s->current && count > 0) {
            ++s->current;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case TCM_DELETEITEM:
        if (index < 0 || index >= count) {
            return FALSE;
        }
        s->tabs.erase(s->tabs.begin() + index);
        // Deleting the selected tab leaves no selection and sends no notification, while a
        // selection after the deleted tab moves down by one.
        if (s->current == index) {
            s->current = -1;
        } else if (s->current > index) {
            --s->current;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_DELETEALLITEMS:
        s->tabs.clear();
        s->current = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return s->current;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        const int old = s->current;
        // Program-set selection sends no TCN_ notifications; an out-of-range index returns -1 and
        // keeps the current tab.
        if (index < 0 || index >= count) {
            return -1;
        }
        s->current = index;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_GETITEMW:
        if (index < 0 || index >= count || !lParam) {
            return FALSE;
        }
        FillItem(s->tabs[static_cast<size_t>(index)], reinterpret_cast<TCITEMW*>(lParam));
        return TRUE;
    case TCM_SETITEMW:
        if (index < 0 || index >= count || !lParam) {
            return FALSE;
        }
        StoreItem(s->tabs[static_cast<size_t>(index)], reinterpret_cast<const TCITEMW*>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEMRECT:
        if (index < 0 || index >= count || !lParam) {
            return FALSE;
        }
        *reinterpret_cast<RECT*>(lParam) = TabRect(s, index);
        return TRUE;
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) {
            return 0;
        }
        // A wParam of FALSE shrinks a window rectangle to the display area, so {0,0,200,150}
        // becomes {4,26,196,146}. TRUE grows a display rectangle by the same margins.
        const int sign = wParam ? -1 : 1;
        r->left += sign * 4;
        r->top += sign * (kTabHeight + 6);
        r->right -= sign * 4;
        r->bottom -= sign * 4;
        return 0;
    }
    case WM_LBUTTONDOWN: {
        if (!(StyleOf(hwnd) & TCS_FOCUSNEVER)) {
            SetFocus(hwnd);
        }
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The first tab whose rectangle contains the click is chosen; a click outside every tab
        // changes nothing.
        for (int i = 0; i < count; ++i) {
            const RECT r = TabRect(s, i);
            if (PtInRect(&r, p)) {
                UserSelect(hwnd, s, i);
                break;
            }
        }
        return 0;
    }
    case WM_KEYDOWN:
        // Arrows move the selection by one through UserSelect, so the parent can veto. With no
        // selection, Right picks tab 0 and Left is ignored.
        if (wParam == VK_LEFT) {
            UserSelect(hwnd, s, s->current - 1);
        } else if (wParam == VK_RIGHT) {
            UserSelect(hwnd, s, s->current + 1);
        }
        return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterTabControlClass() { RegisterSystemClass(WC_TABCONTROLW, TabProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform::detail
