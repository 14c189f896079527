// What the pointer does inside parts of controls that have no window of their own here: the
// dropped list of a combo box, the thumb of a track bar and the column header of a list view.
#pragma once

#include "win32/user.h"

namespace platform::detail {

// Opens the dropped list (CBN_DROPDOWN) when it is closed; false for a combo box without one.
bool ComboOpen(HWND combo);
// Chooses item `index` in the dropped list and closes it, as a click on the item does.
bool ComboPick(HWND combo, int index);
// Closes the dropped list without choosing (CBN_SELENDCANCEL, CBN_CLOSEUP).
bool ComboCancel(HWND combo);
bool ComboIsDropped(HWND combo);

// Drags the thumb to `position` and lets go.
bool TrackBarDragTo(HWND trackBar, int position);

// Where column `column` sits in a report view's header, in client coordinates; false when the
// view shows no header or has no such column.
bool ListViewHeaderRect(HWND listView, int column, RECT* rect);

} // namespace platform::detail
