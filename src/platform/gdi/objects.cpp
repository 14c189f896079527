// Creating, selecting and deleting GDI objects and device contexts, and the DC's plain state.
#include "devicecontext.h"
#include "raster.h"
#include "stockobjects.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <utility>

using namespace platform::gdi;

namespace {

// Fixed screen metrics reported by GetDeviceCaps; memory DCs and unknown handles get these sizes,
// while window DCs report their own surface size.
constexpr int kScreenDpi = 96;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// Copies rows of `bitsPerPixel` (1 or 32) source data, each row `rowBytes` long, into `bitmap`.
void LoadRows(Bitmap& bitmap, const unsigned char* bits, int bitsPerPixel, int rowBytes) {
    for (int y = 0; y < bitmap.height(); ++y) {
        const unsigned char* in = bits + static_cast<std::ptrdiff_t>(y) * rowBytes;
        std::uint32_t* out = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitsPerPixel == 1) {
                // In 1-bit data the leftmost pixel is the high bit of each byte: pixel x = 10
                // reads byte 1, bit 7 - 2 = 5. A set bit becomes white and a clear bit black.
                out[x] = (in[x / 8] >> (7 - x % 8)) & 1 ? kWhitePixel : kBlackPixel;
            } else {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, in + static_cast<std::ptrdiff_t>(x) * 4, 4);
                // Each 32-bit pixel is read as 4 raw bytes in host order, and the top byte is
                // dropped so only the 24 colour bits reach the bitmap.
                out[x] = pixel & 0x00FFFFFFu;
            }
        }
    }
    // The rows were written directly through row(), so the bitmap is marked dirty once after all
    // of them.
    bitmap.markDirty();
}

// Copies a GetObject-style result into the caller's buffer. A null buffer asks for the full size,
// sizeof(T). Otherwise at most `size` bytes are copied and that count is returned, so a short
// buffer gets a truncated struct, and a size of zero or less copies nothing and returns 0.
template <typename T>
int CopyOut(const T& value, int size, LPVOID buffer) {
    if (buffer == nullptr) {
        return static_cast<int>(sizeof(T));
    }
    int count = std::min(size, static_cast<int>(sizeof(T)));
    if (count <= 0) {
        return 0;
    }
    std::memcpy(buffer, &value, static_cast<std::size_t>(count));
    return count;
}

} // namespace

// The passed DC is not used; each call registers a new DeviceContext and returns its handle.
HDC WINAPI CreateCompatibleDC(HDC) { return MakeHandle<HDC>(new DeviceContext()); }

BOOL WINAPI DeleteDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    // Unknown handles fail, and only DCs whose isMemory() is true are unregistered and deleted
    // here.
    if (dc == nullptr || !dc->isMemory()) {
        return FALSE; // window DCs go back through ReleaseDC / EndPaint
    }
    UnregisterObject(dc);
    delete dc;
    return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    // An unknown handle gives 0; otherwise the result is whatever DeviceContext::save returns.
    return dc == nullptr ? 0 : dc->save();
}

BOOL WINAPI RestoreDC(HDC hdc, int savedDc) {
    DeviceContext* dc = FindDc(hdc);
    // Fails for an unknown handle or when DeviceContext::restore rejects savedDc.
    return dc != nullptr && dc->restore(savedDc) ? TRUE : FALSE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = FindDc(hdc);
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return kScreenDpi;
    // The depth is 1 only for a DC drawing into a monochrome bitmap; every other case, an unknown
    // handle included, answers 32.
    case BITSPIXEL: return dc != nullptr && dc->target().monochrome() ? 1 : 32;
    case HORZRES: return dc != nullptr && !dc->isMemory() ? dc->surfaceSize().cx : kScreenWidth;
    case VERTRES: return dc != nullptr && !dc->isMemory() ? dc->surfaceSize().cy : kScreenHeight;
    // Any other index is reported as 0.
    default: return 0;
    }
}

DWORD WINAPI SetLayout(HDC hdc, DWORD layout) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return GDI_ERROR;
    }
    // Only LAYOUT_RTL and LAYOUT_BITMAPORIENTATIONPRESERVED are kept, other bits are dropped
    // before storing, and the previous layout is returned.
    return std::exchange(dc->state().layout, layout & (LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED));
}

DWORD WINAPI GetLayout(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc == nullptr ? GDI_ERROR : dc->state().layout;
}

// Nothing is stored, so GetMapMode reports MM_TEXT for every known DC.
int WINAPI SetMapMode(HDC hdc, int mode) {
    // Only the pixel mapping exists here; anything else is refused rather than drawn wrongly.
    return FindDc(hdc) != nullptr && mode == MM_TEXT ? MM_TEXT : 0;
}

int WINAPI GetMapMode(HDC hdc) { return FindDc(hdc) != nullptr ? MM_TEXT : 0; }

// Converts in place through DeviceContext::toDevice. A count of zero or less touches nothing and
// still succeeds, while a null array with a positive count fails.
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || (points == nullptr && count > 0)) {
        return FALSE;
    }
    std::transform(points, points + std::max(count, 0), points, [dc](POINT p) { return dc->toDevice(p); });
    return TRUE;
}

// The inverse of LPtoDP through toLogical, with the same rules for the count and a null array.
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || (points == nullptr && count > 0)) {
        return FALSE;
    }
    std::transform(points, points + std::max(count, 0), points, [dc](POINT p) { return dc->toLogical(p); });
    return TRUE;
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return FALSE;
    }
    // The old origin is swapped out first so it can be handed back through `previous` when that
    // pointer is non-null.
    POINT old = std::exchange(dc->state().viewportOrigin, POINT{x, y});
    if (previous != nullptr) {
        *previous = old;
    }
    return TRUE;
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT origin) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || origin == nullptr) {
        return FALSE;
    }
    *origin = dc->state().viewportOrigin;
    return TRUE;
}

BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return FALSE;
    }
    POINT old = dc->state().viewportOrigin;
    // Delegates to SetViewportOrgEx with the shifted origin, so `previous` receives the origin
    // from before the offset: origin (10, 5) offset by (-3, 2) becomes (7, 7) and reports (10, 5).
    return SetViewportOrgEx(hdc, old.x + dx, old.y + dy, previous);
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    constexpr int kNullRegion = 1;
    constexpr int kSimpleRegion = 2;
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return 0;
    }
    // The new rectangle is converted to target pixels and intersected with the current clip, so
    // the clip can only shrink.
    RECT clip = IntersectRects(dc->clip(), dc->toTarget(RECT{left, top, right, bottom}));
    dc->state().userClip = clip;
    // IntersectRects makes an empty intersection all zeros, so comparing right with left is enough
    // to tell the null region from the simple one.
    return clip.right > clip.left ? kSimpleRegion : kNullRegion;
}

int WINAPI GetClipBox(HDC hdc, LPRECT rect) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) {
        return 0;
    }
    // Back from target pixels to logical units.
    RECT clip = dc->clip();
    // Converting the empty rectangle at the logical origin yields the origin's offset in target
    // pixels, and that offset is subtracted from each edge.
    RECT origin = dc->toTarget(RECT{0, 0, 0, 0});
    clip = RECT{clip.left - origin.left, clip.top - origin.top, clip.right - origin.left, clip.bottom - origin.top};
    // With a mirrored layout the box is reflected across the surface width: width 100 and a box
    // from 10 to 30 gives 70 to 90.
    if (dc->mirrored()) {
        LONG width = dc->surfaceSize().cx;
        clip = RECT{width - clip.right, clip.top, width - clip.left, clip.bottom};
    }
    *rect = clip;
    // Same codes as IntersectClipRect: 2 for a non-empty box, 1 for an empty one.
    return clip.right > clip.left ? 2 : 1;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = FindDc(hdc);
    GdiObject* object = FindObject(handle);
    if (dc == nullptr || object == nullptr) {
        return nullptr;
    }
    // Unknown DC or object handles give null; otherwise the result is whatever
    // DeviceContext::select returns for the object.
    return dc->select(object);
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    GdiObject* object = FindObject(handle);
    // DC handles are refused here; memory DCs are deleted through DeleteDC.
    if (object == nullptr || object->kind() == ObjectKind::DeviceContext) {
        return FALSE;
    }
    if (object->isStock()) {
        return TRUE; // stock objects stay
    }
    if (object->selections() > 0) {
        return FALSE; // a DC still draws with it
    }
    UnregisterObject(object);
    delete object;
    return TRUE;
}

HGDIOBJ WINAPI GetStockObject(int index) { return StockObject(index); }

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return nullptr;
    }
    // Only pens, brushes, fonts and bitmaps are held in the DC state; any other type gives null.
    switch (type) {
    case OBJ_PEN: return static_cast<GdiObject*>(dc->state().pen);
    case OBJ_BRUSH: return static_cast<GdiObject*>(dc->state().brush);
    case OBJ_FONT: return static_cast<GdiObject*>(dc->state().font);
    case OBJ_BITMAP: return static_cast<GdiObject*>(dc->state().bitmap);
    default: return nullptr;
    }
}

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
    GdiObject* object = FindObject(handle);
    if (object == nullptr) {
        return 0;
    }
    if (object->kind() == ObjectKind::DeviceContext) {
        // A DC's type depends on whether it is a memory DC; every other object returns its
        // ObjectKind value directly as the type code.
        return static_cast<DeviceContext*>(object)->isMemory() ? OBJ_MEMDC : OBJ_DC;
    }
    return static_cast<DWORD>(object->kind());
}

int WINAPI GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    GdiObject* object = FindObject(handle);
    if (object == nullptr) {
        return 0;
    }
    switch (object->kind()) {
    case ObjectKind::Bitmap: {
        auto* bitmap = static_cast<Bitmap*>(object);
        // BITMAP fields in order: type 0, width, height, bytes per row from the bitmap's stride,
        // one plane, 1 or 32 bits per pixel, and a pointer to the pixels.
        BITMAP info{0,
                    bitmap->width(),
                    bitmap->height(),
                    bitmap->strideBytes(),
                    1,
                    static_cast<WORD>(bitmap->monochrome() ? 1 : 32),
                    bitmap->bits()};
        return CopyOut(info, size, buffer);
    }
    case ObjectKind::Font: return CopyOut(static_cast<Font*>(object)->logFont(), size, buffer);
    case ObjectKind::Brush: {
        auto* brush = static_cast<Brush*>(object);
        // Style 1 (BS_HOLLOW) for a hollow brush and 0 (BS_SOLID) otherwise, with no hatch.
        return CopyOut(LOGBRUSH{brush->hollow() ? 1u : 0u, brush->color(), 0}, size, buffer);
    }
    case ObjectKind::Pen: {
        auto* pen = static_cast<Pen*>(object);
        // LOGPEN keeps the pen width in the x member of a POINT; y stays 0.
        return CopyOut(LOGPEN{static_cast<UINT>(pen->style()), POINT{pen->width(), 0}, pen->color()}, size, buffer);
    }
    // DCs have no GetObject description, so nothing is copied.
    case ObjectKind::DeviceContext: return 0;
    }
    return 0;
}

// The top byte of the colour is dropped before the brush is made.
HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return MakeHandle<HBRUSH>(new Brush(color & 0x00FFFFFFu)); }

HBRUSH WINAPI GetSysColorBrush(int index) { return HandleOf<HBRUSH>(SystemColourBrush(index)); }

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    // Styles outside PS_SOLID to PS_INSIDEFRAME fail. The Pen constructor raises any width below 1
    // to 1, so width 0 draws one pixel wide.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        return nullptr;
    }
    return MakeHandle<HPEN>(new Pen(style, width, color & 0x00FFFFFFu));
}

COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    // Both DC colour setters store the colour as given and return the previous one, or CLR_INVALID
    // for an unknown DC.
    return dc == nullptr ? CLR_INVALID : std::exchange(dc->state().dcBrushColor, color);
}

COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    return dc == nullptr ? CLR_INVALID : std::exchange(dc->state().dcPenColor, color);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || !Bitmap::Fits(width, height)) {
        return nullptr;
    }
    // Compatible with the DC's current surface: a memory DC still holding its 1 x 1 stock bitmap
    // gives monochrome bitmaps.
    return MakeHandle<HBITMAP>(new Bitmap(width, height, dc->target().monochrome()));
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Only one plane and 1 or 32 bits per pixel are accepted, and the size must pass Bitmap::Fits.
    if (!Bitmap::Fits(width, height) || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        return nullptr;
    }
    auto* bitmap = new Bitmap(width, height, bitsPerPixel == 1);
    if (bits != nullptr) {
        // Rows of CreateBitmap data are aligned to 16 bits.
        int rowBytes = bitsPerPixel == 1 ? ((width + 15) / 16) * 2 : width * 4;
        LoadRows(*bitmap, static_cast<const unsigned char*>(bits), static_cast<int>(bitsPerPixel), rowBytes);
    }
    return MakeHandle<HBITMAP>(bitmap);
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    // The out pointer is cleared first so every failure below leaves it null.
    if (bits != nullptr) {
        *bits = nullptr;
    }
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr) {
        return nullptr;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // Only uncompressed 32-bit sections share their memory with the caller.
    bool bottomUp = header.biHeight > 0;
    // A positive biHeight means bottom-up and a negative one top-down. Widening to long long
    // before negating keeps the most negative LONG from overflowing, and Bitmap::Fits judges the
    // magnitude: -480 gives a 480-row top-down bitmap.
    long long height = bottomUp ? header.biHeight : -static_cast<long long>(header.biHeight);
    if (header.biBitCount != 32 || header.biCompression != BI_RGB || !Bitmap::Fits(header.biWidth, height)) {
        return nullptr;
    }
    auto* bitmap = new Bitmap(header.biWidth, static_cast<int>(height), false, bottomUp);
    if (bits != nullptr) {
        *bits = bitmap->bits();
    }
    return MakeHandle<HBITMAP>(bitmap);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    // The point is converted to target pixels and must lie inside the DC's clip; anything outside
    // reads as CLR_INVALID.
    POINT p = dc->toTarget(POINT{x, y});
    RECT clip = dc->clip();
    if (p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom) {
        return CLR_INVALID;
    }
    // The target is flushed before its pixel is read, as the raster paths flush before touching
    // pixels.
    dc->target().flush();
    return ToColorRef(dc->target().pixel(p.x, p.y));
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    POINT p = dc->toTarget(POINT{x, y});
    // The colour is first mapped to the target (black or white on a monochrome bitmap), then
    // written as a one-pixel PATCOPY fill that the clip may drop.
    FillTarget(*dc, RECT{p.x, p.y, p.x + 1, p.y + 1}, TargetPixel(*dc, color), Rop3Code(PATCOPY));
    // Reading back returns the colour actually stored, or CLR_INVALID when the pixel lies outside
    // the clip.
    return GetPixel(hdc, x, y);
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    // Text and background colours lose their top byte before storing, and the previous value is
    // returned.
    return dc == nullptr ? CLR_INVALID : std::exchange(dc->state().textColor, color & 0x00FFFFFFu);
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc == nullptr ? CLR_INVALID : dc->state().textColor;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    return dc == nullptr ? CLR_INVALID : std::exchange(dc->state().bkColor, color & 0x00FFFFFFu);
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc == nullptr ? CLR_INVALID : dc->state().bkColor;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    // Only TRANSPARENT and OPAQUE are accepted; on success the previous mode is returned.
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    return std::exchange(dc->state().bkMode, mode);
}

int WINAPI GetBkMode(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc == nullptr ? 0 : dc->state().bkMode;
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font) {
    return font == nullptr ? nullptr : MakeHandle<HFONT>(new Font(*font));
}

HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
    // Each flag becomes exactly 0 or 1, the remaining DWORDs are narrowed to BYTE, and the face
    // name starts zeroed.
    LOGFONTW logFont{height,
                     width,
                     escapement,
                     orientation,
                     weight,
                     static_cast<BYTE>(italic != 0),
                     static_cast<BYTE>(underline != 0),
                     static_cast<BYTE>(strikeOut != 0),
                     static_cast<BYTE>(charSet),
                     static_cast<BYTE>(outPrecision),
                     static_cast<BYTE>(clipPrecision),
                     static_cast<BYTE>(quality),
                     static_cast<BYTE>(pitchAndFamily),
                     {}};
    if (face != nullptr) {
        // At most LF_FACESIZE - 1 characters are copied, so the zeroed last element keeps the name
        // terminated even when `face` is longer.
        std::wcsncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    }
    // Both font creators end in CreateFontIndirectW, which builds a Font from the LOGFONTW.
    return CreateFontIndirectW(&logFont);
}
