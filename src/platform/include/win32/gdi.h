// GDI: device contexts, bitmaps, brushes, pens, fonts, text and raster operations on real pixels.
#pragma once

#include "win32/types.h"
