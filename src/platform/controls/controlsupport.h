// Helpers every standard control shares: notifying the parent, owner drawing, the item list of list
// and combo boxes, and per-window state.
#pragma once

#include "../window/window.h"

#include <string>
#include <vector>

namespace platform::detail {

// Attaches state of type S to a control window at creation; later calls return it.
template <typename S>
S* EnsureState(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return nullptr;
    }
    if (!w->state) {
        w->state = std::make_unique<S>();
    }
    return dynamic_cast<S*>(w->state.get());
}

DWORD StyleOf(HWND hwnd);
HWND ParentOf(HWND hwnd);

// WM_COMMAND to the parent with the control's id and `code`.
void NotifyCommand(HWND control, WORD code);
// WM_NOTIFY to the parent; `header` is filled with the control's handle, id and `code`.
LRESULT NotifyParent(HWND control, UINT code, NMHDR* header);
inline LRESULT NotifyParent(HWND control, UINT code) {
    NMHDR header{};
    return NotifyParent(control, code, &header);
}

// Asks the parent to draw one item (WM_DRAWITEM) on a DC of the control.
void DrawItemByParent(HWND control, UINT ctlType, UINT itemId, UINT action, UINT state, RECT rect, ULONG_PTR data);
// Asks the parent for an item's height (WM_MEASUREITEM); `fallback` when it does not say.
UINT MeasureItemByParent(HWND control, UINT ctlType, UINT itemId, UINT fallback, ULONG_PTR data);
// Asks the parent for colours with `msg` (WM_CTLCOLOR...) on a DC of the control.
void AskParentForColors(HWND control, UINT msg, HDC dc);

// Paints a control: colours from its parent, then `body` with the DC.
template <typename Body>
void PaintControl(HWND hwnd, UINT colorMessage, Body body) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (colorMessage) {
        AskParentForColors(hwnd, colorMessage, dc);
    }
    body(dc, ps.rcPaint);
    EndPaint(hwnd, &ps);
}

// Items of a list box or combo box.
class ItemList {
public:
    struct Item {
        std::wstring text;
        ULONG_PTR data = 0;
        bool selected = false;
    };

    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    Item& at(int index) { return items_[static_cast<size_t>(index)]; }
    const Item& at(int index) const { return items_[static_cast<size_t>(index)]; }

    // Adds at the end, or in sorted place when `sorted`; answers the index.
    int add(Item item, bool sorted);
    // Inserts before `index` (-1: at the end); answers the index or -1.
    int insert(int index, Item item);
    bool remove(int index);
    void clear() { items_.clear(); }
    // First item from `start` + 1 (wrapping) whose text starts with `prefix` (or equals it when `exact`).
    int find(int start, const std::wstring& prefix, bool exact) const;

private:
    std::vector<Item> items_;
};

// Copies an item's text to a caller's buffer the way LB_GETTEXT / CB_GETLBTEXT do; items of
// owner-drawn lists without strings hand out their data instead.
LRESULT CopyItemText(const ItemList& list, int index, bool hasStrings, LPARAM buffer);

// The text of a string argument that may be a pointer or, for lists without strings, item data.
std::wstring TextArgument(LPARAM lParam, bool hasStrings);

// Control registration, one per control file.
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterUpDownClass();
void RegisterTrackBarClass();
void RegisterTabControlClass();
void RegisterToolTipsClass();
void RegisterListViewClass();
void RegisterTreeViewClass();
void RegisterScrollBarClass();
void RegisterSystemClass(LPCWSTR name, WNDPROC proc, UINT style);

} // namespace platform::detail
