// The shared stock objects (brushes, pens, fonts and the 1 x 1 bitmap of new memory DCs).
#pragma once

#include "gdiobject.h"

namespace platform::gdi {

class Bitmap;
class Brush;
class Font;
class Pen;

// Null for an index that names no stock object.
GdiObject* StockObject(int index);
Bitmap* StockBitmap();
Brush* StockBrush(int index);
Pen* StockPen(int index);
Font* StockFont(int index);
// The shared brush of a system colour, made on first use; null for an unknown index.
Brush* SystemColourBrush(int index);

} // namespace platform::gdi
