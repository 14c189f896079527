// The module's own instance handle: where its dialog templates, bitmaps and manifest are found.
#pragma once

#include "kvguiexport.h"
#include "win32/api.h"

namespace kvgui {

// The module that holds this code, whether it was loaded as a library or linked into a program.
KVGUI_EXPORT HINSTANCE ModuleInstance();

} // namespace kvgui
