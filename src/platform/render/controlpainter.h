// Draws the standard control classes with the classic look, from the state the controls report
// through their messages; owner-drawn ones are asked of their owners through WM_DRAWITEM.
#pragma once

#include "win32/types.h"

namespace platform::render {

// Paints `window`'s client area into `dc` when its class is a standard one; false otherwise.
bool PaintStandardControl(HWND window, HDC dc, const RECT& client);

} // namespace platform::render
