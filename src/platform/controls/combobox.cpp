// Combo boxes: a selection field and a list that drops down; items with data, owner-drawn items.
#include "../controls/controlinput.h"
#include "../controls/controlsupport.h"

#include <algorithm>

namespace platform::detail {

namespace {

constexpr UINT kDefaultItemHeight = 13;

// Per-combo state. current is an item index or -1. dropped is only a flag and repaint trigger.
// fieldHeight starts at 15, two pixels above the item height. limit caps typed text and returns to
// 0x7FFFFFFE whenever CB_LIMITTEXT passes 0.
struct ComboState : WindowState {
    ItemList items;
    int current = -1;
    bool dropped = false;
    bool focused = false;
    UINT itemHeight = kDefaultItemHeight;
    UINT fieldHeight = kDefaultItemHeight + 2;
    size_t limit = 0x7FFFFFFE;
};

// The low two style bits pick the kind: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
UINT KindOf(HWND hwnd) { return StyleOf(hwnd) & 0x3; }

bool HasStrings(HWND hwnd) {
    const DWORD style = StyleOf(hwnd);
    // Items carry text unless the combo is owner-drawn without CBS_HASSTRINGS. In that case the
    // lParam of an add is kept as item data instead.
    return !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
}

bool IsOwnerDrawn(HWND hwnd) { return (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

// The selection field shows the current item's text.
void ShowCurrent(HWND hwnd, ComboState* s) {
    // Writes the window text directly; when no item is current, the field becomes empty.
    FromHandle(hwnd)->text = s->items.valid(s->current) ? s->items.at(s->current).text : std::wstring();
    InvalidateRect(hwnd, nullptr, TRUE);
}

void SetCurrent(HWND hwnd, ComboState* s, int index) {
    // An out-of-range index clears the selection rather than failing.
    s->current = s->items.valid(index) ? index : -1;
    ShowCurrent(hwnd, s);
}

void Open(HWND hwnd, ComboState* s) {
    if (s->dropped) {
        return;
    }
    // CBN_DROPDOWN goes out while dropped is still false, so the parent sees the list as closed
    // during the notification. A second Open is a no-op.
    NotifyCommand(hwnd, CBN_DROPDOWN);
    s->dropped = true;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Close(HWND hwnd, ComboState* s, bool accepted) {
    if (!s->dropped) {
        return;
    }
    // Order seen by the parent: CBN_SELENDOK or CBN_SELENDCANCEL, then the state change and
    // repaint, then CBN_CLOSEUP.
    NotifyCommand(hwnd, accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
    s->dropped = false;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyCommand(hwnd, CBN_CLOSEUP);
}

// Moves the selection the way the arrow keys do; the parent hears CBN_SELCHANGE when it moved.
void Step(HWND hwnd, ComboState* s, UINT vk) {
    const int n = s->items.count();
    if (n == 0) {
        return;
    }
    int target = s->current;
    switch (vk) {
    case VK_UP:
    // With no selection, any arrow picks item 0; otherwise the move is clamped to the list.
    case VK_LEFT: target = target < 0 ? 0 : std::max(0, target - 1); break;
    case VK_DOWN:
    case VK_RIGHT: target = target < 0 ? 0 : std::min(n - 1, target + 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    // Page keys move by 8. With 20 items and current 3, VK_NEXT gives 11; with 10 items it clamps
    // to 9.
    case VK_PRIOR: target = std::max(0, (target < 0 ? 0 : target) - 8); break;
    case VK_NEXT: target = std::min(n - 1, (target < 0 ? 0 : target) + 8); break;
    default: return;
    }
    // Nothing is sent when the move is blocked, for example Up at item 0.
    if (target == s->current) {
        return;
    }
    SetCurrent(hwnd, s, target);
    NotifyCommand(hwnd, CBN_SELCHANGE);
}

void OnKey(HWND hwnd, ComboState* s, UINT vk) {
    // The high bit of GetKeyState means Alt is held now. F4 or Alt+Up/Down toggles the list, and
    // closing this way accepts the selection.
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (s->dropped) {
            Close(hwnd, s, true);
        } else {
            Open(hwnd, s);
        }
        return;
    }
    // When the list is closed, Enter and Escape fall through to Step, which ignores them.
    if (s->dropped && vk == VK_RETURN) {
        Close(hwnd, s, true);
        return;
    }
    if (s->dropped && vk == VK_ESCAPE) {
        Close(hwnd, s, false);
        return;
    }
    Step(hwnd, s, vk);
}

void OnChar(HWND hwnd, ComboState* s, wchar_t ch) {
    if (KindOf(hwnd) == CBS_DROPDOWNLIST) {
        // Typing picks the next item starting with the letter.
        if (ch < 0x20 || !HasStrings(hwnd)) {
            return;
        }
        // Searches with a one-character, non-exact string starting from current. Finding the item
        // that is already current sends nothing.
        const int found = s->items.find(s->current, std::wstring(1, ch), false);
        if (found >= 0 && found != s->current) {
            SetCurrent(hwnd, s, found);
            NotifyCommand(hwnd, CBN_SELCHANGE);
        }
        return;
    }
    // Editable kinds change the window text directly and always at its end. Backspace removes the
    // last character, printable characters are appended while under limit, and anything else is
    // ignored.
    std::wstring& text = FromHandle(hwnd)->text;
    if (ch == VK_BACK) {
        if (text.empty()) {
            return;
        }
        text.pop_back();
    } else if (ch >= 0x20 && text.size() < s->limit) {
        text += ch;
    } else {
        return;
    }
    // Any text edit drops the selection, then notifies CBN_EDITUPDATE followed by CBN_EDITCHANGE.
    s->current = -1;
    NotifyCommand(hwnd, CBN_EDITUPDATE);
    NotifyCommand(hwnd, CBN_EDITCHANGE);
}

void Paint(HWND hwnd, ComboState* s) {
    const UINT colors = IsWindowEnabled(hwnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    PaintControl(hwnd, colors, [&](HDC, RECT client) {
        if (!IsOwnerDrawn(hwnd)) {
            return;
        }
        // The parent draws the selection field, marked selected and focused only while the combo
        // has focus and the list is closed.
        UINT state = ODS_COMBOBOXEDIT;
        if (s->focused && !s->dropped) {
            state |= ODS_SELECTED | ODS_FOCUS;
        }
        if (!IsWindowEnabled(hwnd)) {
            state |= ODS_DISABLED;
        }
        const ULONG_PTR data = s->items.valid(s->current) ? s->items.at(s->current).data : 0;
        // The rectangle is inset 3 pixels, leaves a scroll-bar width on the right and is clamped
        // to fieldHeight. For example, a 100×20 client with a 17-pixel scroll bar and fieldHeight
        // 15 gives right 80 and bottom 12.
        const RECT field{3, 3, client.right - 3 - GetSystemMetrics(SM_CXVSCROLL),
                         std::min<LONG>(client.bottom, static_cast<LONG>(s->fieldHeight)) - 3};
        // With no selection, -1 becomes 0xFFFFFFFF as the item id.
        DrawItemByParent(hwnd, ODT_COMBOBOX, static_cast<UINT>(s->current), ODA_DRAWENTIRE, state, field, data);
    });
}

LRESULT Message(HWND hwnd, ComboState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    const bool strings = HasStrings(hwnd);
    switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        ItemList::Item item{TextArgument(lParam, strings), strings ? 0 : static_cast<ULONG_PTR>(lParam), false};
        // Sorting applies only to text items with CBS_SORT; other adds use the index that ItemList
        // returns.
        const bool sorted = (StyleOf(hwnd) & CBS_SORT) && strings;
        const int index = msg == CB_ADDSTRING
                              ? s->items.add(std::move(item), sorted)
                              : s->items.insert(static_cast<int>(static_cast<LONG_PTR>(wParam)), std::move(item));
        // Keeps current on the same item: with current 2, inserting at 1 makes it 3.
        if (index >= 0 && s->current >= index) {
            ++s->current;
        }
        return index < 0 ? CB_ERR : index;
    }
    case CB_DELETESTRING: {
        const int index = static_cast<int>(wParam);
        if (!s->items.remove(index)) {
            return CB_ERR;
        }
        // Deleting the current item clears the selection and the field text; deleting an earlier
        // item shifts current down. The result is the remaining count.
        if (s->current == index) {
            SetCurrent(hwnd, s, -1);
        } else if (s->current > index) {
            --s->current;
        }
        return s->items.count();
    }
    case CB_RESETCONTENT:
        s->items.clear();
        SetCurrent(hwnd, s, -1);
        return CB_OKAY;
    case CB_GETCOUNT: return s->items.count();
    case CB_GETCURSEL: return s->current;
    case CB_SETCURSEL: {
        const int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
        SetCurrent(hwnd, s, index);
        // An invalid index such as -1 clears the selection and still reports CB_ERR.
        return s->items.valid(index) ? index : CB_ERR;
    }
    case CB_GETLBTEXT: return CopyItemText(s->items, static_cast<int>(wParam), strings, lParam);
    case CB_GETLBTEXTLEN: {
        const int index = static_cast<int>(wParam);
        if (!s->items.valid(index)) {
            return CB_ERR;
        }
        // Items without text report the size of their data value instead of a text length.
        return strings ? static_cast<LRESULT>(s->items.at(index).text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    }
    case CB_GETITEMDATA: {
        const int index = static_cast<int>(wParam);
        return s->items.valid(index) ? static_cast<LRESULT>(s->items.at(index).data) : CB_ERR;
    }
    case CB_SETITEMDATA: {
        const int index = static_cast<int>(wParam);
        if (!s->items.valid(index)) {
            return CB_ERR;
        }
        s->items.at(index).data = static_cast<ULONG_PTR>(lParam);
        return CB_OKAY;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
        if (!strings) {
            return CB_ERR;
        }
        const int found = s->items.find(static_cast<int>(static_cast<LONG_PTR>(wParam)), TextArgument(lParam, true),
                                        msg == CB_FINDSTRINGEXACT);
        // CB_SELECTSTRING changes the selection without sending CBN_SELCHANGE.
        if (found >= 0 && msg == CB_SELECTSTRING) {
            SetCurrent(hwnd, s, found);
        }
        return found >= 0 ? found : CB_ERR;
    }
    case CB_SHOWDROPDOWN:
        if (wParam) {
            Open(hwnd, s);
        } else {
            Close(hwnd, s, false);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped;
    case CB_GETITEMHEIGHT:
        // Index -1 addresses the selection field; any other index addresses the one height shared
        // by all list items.
        return static_cast<int>(static_cast<LONG_PTR>(wParam)) == -1 ? s->fieldHeight : s->itemHeight;
    case CB_SETITEMHEIGHT:
        if (static_cast<int>(static_cast<LONG_PTR>(wParam)) == -1) {
            s->fieldHeight = static_cast<UINT>(lParam);
        } else {
            s->itemHeight = static_cast<UINT>(lParam);
        }
        return 0;
    case CB_LIMITTEXT: s->limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE; return TRUE;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lParam) {
            return CB_ERR;
        }
        RECT r;
        GetWindowRect(hwnd, &r);
        // The rectangle is in screen coordinates and counts at most 30 items: 40 items with the
        // default heights give 15 + 13·30 = 405 pixels.
        r.bottom = r.top + static_cast<LONG>(s->fieldHeight +
                                             s->itemHeight * static_cast<UINT>(std::min(s->items.count(), 30)));
        *reinterpret_cast<RECT*>(lParam) = r;
        return TRUE;
    }
    // The width is not stored; the requested value is just echoed back.
    case CB_SETDROPPEDWIDTH: return static_cast<LRESULT>(wParam);
    case CB_GETEDITSEL:
    // No edit selection is tracked, so both messages return 0.
    case CB_SETEDITSEL: return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<ComboState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_CREATE:
        if (IsOwnerDrawn(hwnd)) {
            // Owner-drawn combos ask the parent once, at creation, for the field height (index -1)
            // and the item height (index 0), passing the current values as defaults.
            s->fieldHeight = MeasureItemByParent(hwnd, ODT_COMBOBOX, static_cast<UINT>(-1), s->fieldHeight, 0);
            s->itemHeight = MeasureItemByParent(hwnd, ODT_COMBOBOX, 0, s->itemHeight, 0);
        }
        return 0;
    // DLGC_WANTALLKEYS is added only while dropped, so Enter and Escape reach OnKey instead of the
    // dialog's default and cancel handling.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        if (s->dropped) {
            // A click toggles the list, and closing it this way cancels.
            Close(hwnd, s, false);
        } else {
            Open(hwnd, s);
        }
        return 0;
    case WM_KEYDOWN:
    // WM_SYSKEYDOWN is routed too, because Alt+arrow arrives as a system key.
    case WM_SYSKEYDOWN: OnKey(hwnd, s, static_cast<UINT>(wParam)); return 0;
    case WM_CHAR: OnChar(hwnd, s, static_cast<wchar_t>(wParam)); return 0;
    case WM_SETFOCUS:
        s->focused = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyCommand(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing focus cancels an open list before the focus flag is cleared.
        Close(hwnd, s, false);
        s->focused = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyCommand(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_SETTEXT:
        if (KindOf(hwnd) == CBS_DROPDOWNLIST) {
            // A drop-down list accepts only text that exactly matches an item; otherwise it
            // returns CB_ERR and nothing changes.
            const int found = s->items.find(-1, TextArgument(lParam, true), true);
            if (found < 0) {
                return CB_ERR;
            }
            SetCurrent(hwnd, s, found);
            return TRUE;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_PAINT: Paint(hwnd, s); return 0;
    // All other messages, including the CB_ requests, go to Message.
    default: return Message(hwnd, s, msg, wParam, lParam);
    }
}

} // namespace

bool ComboOpen(HWND combo) {
    auto* s = StateOf<ComboState>(combo);
    // Fails when the state is missing or for CBS_SIMPLE, which has no list to drop.
    if (!s || KindOf(combo) == CBS_SIMPLE) {
        return false;
    }
    SetFocus(combo);
    Open(combo, s);
    return true;
}

bool ComboPick(HWND combo, int index) {
    auto* s = StateOf<ComboState>(combo);
    if (!s || !s->items.valid(index)) {
        return false;
    }
    // The result is ignored: if the combo can't open, Close below finds dropped false and sends
    // nothing.
    ComboOpen(combo);
    if (index != s->current) {
        SetCurrent(combo, s, index);
        NotifyCommand(combo, CBN_SELCHANGE);
    }
    // The state is fetched again after the parent has handled the notifications, and the list is
    // closed only if the state still exists.
    if ((s = StateOf<ComboState>(combo))) {
        Close(combo, s, true);
    }
    return true;
}

// Closing sends CBN_SELENDCANCEL and CBN_CLOSEUP only if the list was open; the result is true
// whenever state exists.
bool ComboCancel(HWND combo) {
    auto* s = StateOf<ComboState>(combo);
    if (!s) {
        return false;
    }
    Close(combo, s, false);
    return true;
}

bool ComboIsDropped(HWND combo) {
    auto* s = StateOf<ComboState>(combo);
    return s && s->dropped;
}

void RegisterComboBoxClass() { RegisterSystemClass(L"ComboBox", ComboProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform::detail
