// List boxes: items with data, single or multiple selection, owner-drawn items.
#include "../controls/controlsupport.h"

#include <algorithm>

namespace platform::detail {

namespace {

// Row height in pixels until an owner-drawn box is measured on WM_CREATE or LB_SETITEMHEIGHT
// changes it.
constexpr UINT kDefaultItemHeight = 13;

// Per-window state from EnsureState; `top` is the index of the first visible row, and all row
// geometry assumes every row is itemHeight tall.
struct ListBoxState : WindowState {
    ItemList items;
    int current = -1; // selection of a single-selection box, caret of a multiple one
    int top = 0;
    UINT itemHeight = kDefaultItemHeight;
    bool focused = false;
};

// A box holds strings unless it is owner-drawn without LBS_HASSTRINGS; in that case the item's
// data stands in for its text.
bool HasStrings(HWND hwnd) {
    const DWORD style = StyleOf(hwnd);
    return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

bool IsMultiple(HWND hwnd) { return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool IsOwnerDrawn(HWND hwnd) { return (StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

// The parent hears of user selection changes only when the box has LBS_NOTIFY.
void NotifySelection(HWND hwnd) {
    if (StyleOf(hwnd) & LBS_NOTIFY) {
        NotifyCommand(hwnd, LBN_SELCHANGE);
    }
}

// A user's choice of `index`: moves the selection and tells the parent when it changed.
void UserSelect(HWND hwnd, ListBoxState* s, int index) {
    if (!s->items.valid(index)) {
        return;
    }
    if (IsMultiple(hwnd)) {
        // In a multiple-selection box every choice toggles the item, moves the caret to it and
        // notifies, even when the caret was already there.
        s->items.at(index).selected = !s->items.at(index).selected;
        s->current = index;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifySelection(hwnd);
        return;
    }
    // Choosing the already selected item of a single-selection box neither repaints nor notifies.
    if (index == s->current) {
        return;
    }
    s->current = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifySelection(hwnd);
}

int VisibleRows(HWND hwnd, const ListBoxState* s) {
    RECT client;
    GetClientRect(hwnd, &client);
    // Whole rows fitting in the client height, never below 1; e.g. 100 pixels at 13 per row gives
    // 7.
    return std::max(1, static_cast<int>(client.bottom / static_cast<LONG>(s->itemHeight)));
}

void OnKey(HWND hwnd, ListBoxState* s, UINT vk) {
    const int n = s->items.count();
    if (n == 0) {
        return;
    }
    const int page = VisibleRows(hwnd, s);
    // With no current item, movement starts from row 0.
    int target = s->current < 0 ? 0 : s->current;
    switch (vk) {
    case VK_UP:
    case VK_LEFT: target = std::max(0, target - 1); break;
    case VK_DOWN:
    // Down or Right from no current item goes to row 0 rather than row 1.
    case VK_RIGHT: target = std::min(n - 1, s->current < 0 ? 0 : target + 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    case VK_PRIOR: target = std::max(0, target - page); break;
    case VK_NEXT: target = std::min(n - 1, target + page); break;
    // Space toggles the caret item, and only in multiple-selection boxes.
    case VK_SPACE:
        if (IsMultiple(hwnd)) {
            UserSelect(hwnd, s, target);
        }
        return;
    default: return;
    }
    // In multiple-selection boxes the navigation keys move only the caret, without changing
    // selection, repainting or notifying.
    if (IsMultiple(hwnd)) {
        s->current = target;
        return;
    }
    UserSelect(hwnd, s, target);
}

void Paint(HWND hwnd, ListBoxState* s) {
    const UINT colors = IsWindowEnabled(hwnd) ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC;
    PaintControl(hwnd, colors, [&](HDC, RECT client) {
        // Boxes that are not owner-drawn get their background and colours from PaintControl and
        // draw no items here.
        if (!IsOwnerDrawn(hwnd)) {
            return;
        }
        const auto height = static_cast<LONG>(s->itemHeight);
        // Rows are drawn from `top` downwards until one would start below the client area.
        for (int i = s->top; i < s->items.count(); ++i) {
            // E.g. height 13, top 2: item 5 starts at y = 39.
            const LONG y = (i - s->top) * height;
            if (y >= client.bottom) {
                break;
            }
            // A multiple box uses each item's own flag; a single box selects only `current`, which
            // is also the focus row in both kinds.
            const bool selected = IsMultiple(hwnd) ? s->items.at(i).selected : i == s->current;
            UINT state = selected ? ODS_SELECTED : 0;
            if (s->focused && i == s->current) {
                state |= ODS_FOCUS;
            }
            if (!IsWindowEnabled(hwnd)) {
                state |= ODS_DISABLED;
            }
            DrawItemByParent(hwnd, ODT_LISTBOX, static_cast<UINT>(i), ODA_DRAWENTIRE, state,
                             RECT{0, y, client.right, y + height}, s->items.at(i).data);
        }
    });
}

LRESULT Message(HWND hwnd, ListBoxState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Computed once from the style for every message below.
    const bool strings = HasStrings(hwnd);
    switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // In a list without strings, lParam is stored as the item's data and the text stays empty.
        ItemList::Item item{TextArgument(lParam, strings), strings ? 0 : static_cast<ULONG_PTR>(lParam), false};
        // LBS_SORT is honoured only for lists with strings.
        const bool sorted = (StyleOf(hwnd) & LBS_SORT) && strings;
        const int index = msg == LB_ADDSTRING
                              ? s->items.add(std::move(item), sorted)
                              : s->items.insert(static_cast<int>(static_cast<LONG_PTR>(wParam)), std::move(item));
        // An insertion at or before the current item moves `current` down one so it stays on the
        // same item; e.g. current 3 and insert at 2 gives 4.
        if (index >= 0 && s->current >= index && msg == LB_INSERTSTRING) {
            ++s->current;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        // The -1 from ItemList::insert becomes LB_ERR.
        return index < 0 ? LB_ERR : index;
    }
    case LB_DELETESTRING: {
        const int index = static_cast<int>(wParam);
        if (!s->items.remove(index)) {
            return LB_ERR;
        }
        // Deleting the current item leaves no selection; deleting an earlier item moves `current`
        // up one.
        if (s->current == index) {
            s->current = -1;
        } else if (s->current > index) {
            --s->current;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        // Returns the count of items left.
        return s->items.count();
    }
    case LB_RESETCONTENT:
        s->items.clear();
        s->current = -1;
        s->top = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_GETCOUNT: return s->items.count();
    case LB_GETCURSEL: return s->current;
    case LB_SETCURSEL: {
        const int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
        // Refused in multiple-selection boxes; an invalid index such as -1 clears the selection
        // yet still returns LB_ERR.
        if (IsMultiple(hwnd)) {
            return LB_ERR;
        }
        s->current = s->items.valid(index) ? index : -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return s->items.valid(index) ? index : LB_ERR;
    }
    case LB_SETSEL: {
        const int index = static_cast<int>(static_cast<LONG_PTR>(lParam));
        if (!IsMultiple(hwnd)) {
            return LB_ERR;
        }
        // An index of -1 sets or clears every item.
        if (index == -1) {
            for (int i = 0; i < s->items.count(); ++i) {
                s->items.at(i).selected = wParam != 0;
            }
        } else if (s->items.valid(index)) {
            s->items.at(index).selected = wParam != 0;
        } else {
            return LB_ERR;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case LB_GETSEL: {
        const int index = static_cast<int>(wParam);
        if (!s->items.valid(index)) {
            return LB_ERR;
        }
        // Single-selection boxes answer from `current`, multiple ones from the item's flag.
        return IsMultiple(hwnd) ? s->items.at(index).selected : index == s->current;
    }
    case LB_GETSELCOUNT: {
        if (!IsMultiple(hwnd)) {
            return LB_ERR;
        }
        int count = 0;
        for (int i = 0; i < s->items.count(); ++i) {
            count += s->items.at(i).selected ? 1 : 0;
        }
        return count;
    }
    case LB_GETTEXT: return CopyItemText(s->items, static_cast<int>(wParam), strings, lParam);
    case LB_GETTEXTLEN: {
        const int index = static_cast<int>(wParam);
        if (!s->items.valid(index)) {
            return LB_ERR;
        }
        // Without strings the length is the size of the data value, matching what LB_GETTEXT
        // copies.
        return strings ? static_cast<LRESULT>(s->items.at(index).text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    }
    case LB_GETITEMDATA: {
        const int index = static_cast<int>(wParam);
        return s->items.valid(index) ? static_cast<LRESULT>(s->items.at(index).data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        const int index = static_cast<int>(wParam);
        if (!s->items.valid(index)) {
            return LB_ERR;
        }
        s->items.at(index).data = static_cast<ULONG_PTR>(lParam);
        return TRUE;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
        if (!strings) {
            return LB_ERR;
        }
        // wParam is the item after which the search starts; -1 searches from the first item, and
        // the search wraps.
        const int found = s->items.find(static_cast<int>(static_cast<LONG_PTR>(wParam)), TextArgument(lParam, true),
                                        msg == LB_FINDSTRINGEXACT);
        // LB_SELECTSTRING moves the selection only in single-selection boxes and sends no
        // LBN_SELCHANGE.
        if (found >= 0 && msg == LB_SELECTSTRING && !IsMultiple(hwnd)) {
            s->current = found;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return found >= 0 ? found : LB_ERR;
    }
    case LB_GETTOPINDEX: return s->top;
    case LB_SETTOPINDEX:
        if (!s->items.valid(static_cast<int>(wParam))) {
            return LB_ERR;
        }
        s->top = static_cast<int>(wParam);
        return 0;
    case LB_GETITEMHEIGHT: return s->itemHeight;
    // The height comes from the low word of lParam and is at least 1, so later divisions by
    // itemHeight never divide by zero.
    case LB_SETITEMHEIGHT: s->itemHeight = std::max<UINT>(1, LOWORD(static_cast<DWORD_PTR>(lParam))); return 0;
    case LB_GETITEMRECT: {
        const int index = static_cast<int>(wParam);
        if (!s->items.valid(index) || !lParam) {
            return LB_ERR;
        }
        RECT client;
        GetClientRect(hwnd, &client);
        const auto height = static_cast<LONG>(s->itemHeight);
        *reinterpret_cast<RECT*>(lParam) =
            RECT{0, (index - s->top) * height, client.right, (index - s->top + 1) * height};
        return 0;
    }
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<ListBoxState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_CREATE:
        // The parent is asked once, at creation, and that single height is used for every row.
        if (IsOwnerDrawn(hwnd)) {
            s->itemHeight = MeasureItemByParent(hwnd, ODT_LISTBOX, 0, kDefaultItemHeight, 0);
        }
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        // The clicked row is y divided by the row height, offset by `top`; a click below the last
        // item selects nothing because UserSelect rejects the index.
        const int row = GET_Y_LPARAM(lParam) / static_cast<int>(s->itemHeight);
        UserSelect(hwnd, s, s->top + row);
        // LBN_DBLCLK follows the selection change and needs LBS_NOTIFY.
        if (msg == WM_LBUTTONDBLCLK && (StyleOf(hwnd) & LBS_NOTIFY)) {
            NotifyCommand(hwnd, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_KEYDOWN: OnKey(hwnd, s, static_cast<UINT>(wParam)); return 0;
    case WM_SETFOCUS:
        // The focus flag decides whether the current row is drawn with ODS_FOCUS.
        s->focused = true;
        NotifyCommand(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        NotifyCommand(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_PAINT: Paint(hwnd, s); return 0;
    // All remaining messages go to Message, which falls back to DefWindowProcW.
    default: return Message(hwnd, s, msg, wParam, lParam);
    }
}

} // namespace

void RegisterListBoxClass() { RegisterSystemClass(L"ListBox", ListBoxProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform::detail
