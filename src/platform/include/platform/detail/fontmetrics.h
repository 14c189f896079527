// Dialog base units measured from a dialog font, the way dialog units are defined: the average
// width of the 52 Latin letters (rounded as the dialog manager rounds it) and the font's height.
#pragma once

#include "win32/types.h"

#include <string>

namespace platform::detail {

// `pointSize` at 96 dots per inch; a size of 0 or less measures the 8-point size.
SIZE MeasureDialogBaseUnits(const std::wstring& face, int pointSize);

} // namespace platform::detail
