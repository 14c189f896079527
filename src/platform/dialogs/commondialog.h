// What the file, colour and font dialogs share: their kind mark and the extended error.
#pragma once

#include "../dialogs/modalrecords.h"
#include "win32/user.h"

namespace platform::detail {

void MarkCommonDialog(HWND dialog, CommonDialogKind kind);
void SetCommonDialogError(DWORD error);

} // namespace platform::detail
