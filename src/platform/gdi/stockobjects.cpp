/*
 * Builds the process-wide stock GDI objects the first time any of them is asked for, marks each
 * one as stock and registers it, and hands them out by stock index. Table() creates a single
 * StockTable that is never deleted. StockObject checks the index range, and the typed accessors
 * also check the object's kind, giving null on a mismatch. System colour brushes live in a
 * separate array behind a mutex, and each one is made from GetSysColor the first time its index is
 * requested.
 */
#include "stockobjects.h"

#include "bitmap.h"
#include "brush.h"
#include "font.h"
#include "pen.h"

#include "win32/user.h"

#include <array>
#include <cwchar>
#include <mutex>

namespace platform::gdi {
namespace {

// Marks and registers a newly allocated object and returns the same pointer, so allocation,
// marking and registration fit in one expression.
template <typename T>
T* Stock(T* object) {
    object->markStock();
    RegisterObject(object);
    return object;
}

Font* MakeFont(LONG height, LONG weight) {
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 characters are copied and the LOGFONTW was zero-initialised, so the
    // face name always keeps a terminating null.
    std::wcsncpy(logFont.lfFaceName, L"MS Shell Dlg", LF_FACESIZE - 1);
    return Stock(new Font(logFont));
}

struct StockTable {
    // Sized DC_PEN + 1 so every index from 0 to DC_PEN has a slot; an index with no stock object
    // keeps its value-initialised null, and StockObject returns that null.
    std::array<GdiObject*, DC_PEN + 1> objects{};
    // A default member initialiser runs before the constructor body, so the bitmap is created and
    // registered before any brush, pen or font.
    Bitmap* bitmap = Stock(new Bitmap(1, 1, true));

    StockTable() {
        objects[WHITE_BRUSH] = Stock(new Brush(RGB(255, 255, 255)));
        objects[LTGRAY_BRUSH] = Stock(new Brush(RGB(192, 192, 192)));
        objects[GRAY_BRUSH] = Stock(new Brush(RGB(128, 128, 128)));
        objects[DKGRAY_BRUSH] = Stock(new Brush(RGB(64, 64, 64)));
        objects[BLACK_BRUSH] = Stock(new Brush(RGB(0, 0, 0)));
        objects[NULL_BRUSH] = Stock(new Brush(RGB(0, 0, 0), true));
        objects[WHITE_PEN] = Stock(new Pen(PS_SOLID, 1, RGB(255, 255, 255)));
        objects[BLACK_PEN] = Stock(new Pen(PS_SOLID, 1, RGB(0, 0, 0)));
        objects[NULL_PEN] = Stock(new Pen(PS_NULL, 1, RGB(0, 0, 0)));
        objects[SYSTEM_FONT] = MakeFont(16, FW_BOLD);
        objects[DEFAULT_GUI_FONT] = MakeFont(-11, FW_NORMAL);
        // The DC brush starts white and the DC pen starts black; each is marked as the DC variant
        // only after Stock has registered it.
        auto* dcBrush = Stock(new Brush(RGB(255, 255, 255)));
        dcBrush->makeDcBrush();
        objects[DC_BRUSH] = dcBrush;
        auto* dcPen = Stock(new Pen(PS_SOLID, 1, RGB(0, 0, 0)));
        dcPen->makeDcPen();
        objects[DC_PEN] = dcPen;
    }
};

StockTable& Table() {
    // Initialising a function-local static is thread-safe, so concurrent first calls still build
    // exactly one table.
    static auto* table = new StockTable; // stock objects live as long as the process
    return *table;
}

template <typename T>
T* StockAs(int index, ObjectKind kind) {
    GdiObject* object = StockObject(index);
    // The kind is checked before the cast, so StockBrush(BLACK_PEN) returns null rather than a Pen
    // treated as a Brush.
    return object != nullptr && object->kind() == kind ? static_cast<T*>(object) : nullptr;
}

} // namespace

Brush* SystemColourBrush(int index) {
    // Valid indices run from 0 to COLOR_MENUBAR inclusive.
    constexpr int kColours = COLOR_MENUBAR + 1;
    if (index < 0 || index >= kColours) {
        return nullptr;
    }
    static std::mutex mutex;
    static std::array<Brush*, kColours> brushes{};
    std::lock_guard lock(mutex);
    auto& brush = brushes[static_cast<std::size_t>(index)];
    if (brush == nullptr) {
        // The brush keeps the colour GetSysColor reported on the first request; later calls return
        // the cached brush.
        brush = Stock(new Brush(GetSysColor(index)));
    }
    return brush;
}

GdiObject* StockObject(int index) {
    if (index < 0 || index > DC_PEN) {
        return nullptr;
    }
    return Table().objects[static_cast<std::size_t>(index)];
}

Bitmap* StockBitmap() { return Table().bitmap; }
Brush* StockBrush(int index) { return StockAs<Brush>(index, ObjectKind::Brush); }
Pen* StockPen(int index) { return StockAs<Pen>(index, ObjectKind::Pen); }
Font* StockFont(int index) { return StockAs<Font>(index, ObjectKind::Font); }

} // namespace platform::gdi
