// One entry of a PopupMenu: a command with its text and state, or a separator.
#pragma once

#include "kvutil/ckstring.h"
#include "win32/types.h"

struct PopupMenuData {
    UINT commandId = 0; // 0 for a separator
    CKString text;
    bool greyed = false;
    bool checked = false;
    ULONG_PTR userData = 0;  // the caller's, handed back with the choice
    HBITMAP image = nullptr; // borrowed; drawn after the check area, RGB(0, 128, 0) transparent

    static PopupMenuData Separator() { return PopupMenuData{}; }
    bool isSeparator() const { return commandId == 0; }
};
