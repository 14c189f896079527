// A popup menu whose entries draw themselves in the menu's font: a check mark for the checked
// entry, greyed entries that cannot be chosen, separators between groups, mirrored for
// right-to-left languages. The Win32 menu is built afresh for every showing and exists only
// while it is shown; meanwhile the owner window's WM_MEASUREITEM and WM_DRAWITEM for it are
// answered here, so the owner needs no code of its own for them.
#pragma once

#include "kvutil/popupmenudata.h"
#include "win32/types.h"

#include <vector>

class DialogConversion;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

class PopupMenu {
public:
    // The font is borrowed; none means the default interface font.
    explicit PopupMenu(HWND owner, HFONT font = nullptr);
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    void addItem(PopupMenuData item);
    void addSeparator();
    void clear();
    const std::vector<PopupMenuData>& getItems() const { return items_; }

    // Shows the menu at a screen position and waits for the user. Answers the chosen entry, or
    // null when the menu was dismissed, is empty or could not be made.
    const PopupMenuData* track(POINT screen);
    // Shows it at a place given in dialog units of the owner's client area.
    const PopupMenuData* trackAtDialogUnits(POINT anchor, const DialogConversion& conversion);

    // What the menu answers for its own entries (itemData points at one of them).
    bool measureItem(MEASUREITEMSTRUCT& measure) const;
    bool drawItem(const DRAWITEMSTRUCT& draw) const;

private:
    static LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
    const PopupMenuData* entryOf(ULONG_PTR itemData) const;
    const PopupMenuData* entryWithCommand(UINT commandId) const;
    HFONT font() const;

    HWND owner_;
    HFONT font_;
    std::vector<PopupMenuData> items_;
};
