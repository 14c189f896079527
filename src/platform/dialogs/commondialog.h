// What the file, colour and font dialogs share: their kind mark and the extended error.
#pragma once

#include "../dialogs/dialogtemplate.h"
#include "../dialogs/modalrecords.h"
#include "win32/user.h"

namespace platform::detail {

void MarkCommonDialog(HWND dialog, CommonDialogKind kind);
void SetCommonDialogError(DWORD error);

// The frame every common dialog shares: a modal, centred box in the 8-point dialog font.
DialogTemplate CommonDialogFrame(LPCWSTR title, short cx, short cy);
// The default and Cancel buttons, one above the other at x.
void AddDefaultAndCancel(DialogTemplate& t, LPCWSTR defaultText, short x, short y);
// Creates the dialog and runs it modally; TRUE when it ended with IDOK. A dialog that cannot be
// created is the extended error CDERR_DIALOGFAILURE.
BOOL RunCommonDialog(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param);

} // namespace platform::detail
