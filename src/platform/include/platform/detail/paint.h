// The seam between windows and pixels.
//
// The window manager asks the graphics side for the device context of a paint (BeginPaint,
// GetDC) and gives it back when the paint ends (EndPaint, ReleaseDC). While the renderer paints a
// window tree into a picture, the DC it hands out draws into that picture at the window's place,
// clipped to the window; at other times it draws into a scratch bitmap of the window's size.
#pragma once

#include "win32/types.h"

namespace platform::detail {

// A DC for painting `hwnd`'s client area (client coordinates, origin at the client's top left).
// `clientWidth`/`clientHeight` are the client area's size in pixels.
HDC AcquirePaintDC(HWND hwnd, int clientWidth, int clientHeight);

// Ends a DC obtained from AcquirePaintDC.
void ReleasePaintDC(HWND hwnd, HDC dc);

} // namespace platform::detail
