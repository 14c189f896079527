/*
 * Converts between dialog units and pixels for a window. It uses horizontal and vertical base
 * units that start as the system dialog base units. initDialogConversions replaces them with the
 * base units of the dialog that contains the window, or, outside any dialog, with units measured
 * from the window's font. Four horizontal dialog units make one horizontal base unit and eight
 * vertical ones make one vertical base unit, and every conversion rounds through Scale.
 */
#include "kvutil/dialogconversion.h"

#include "win32/api.h"

namespace {

constexpr int kQuartersPerCharacter = 4;
constexpr int kEighthsPerLine = 8;
// The text whose extent gives the average character width of a font.
constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetLength = 52;

// value * numerator / denominator, rounded half away from zero.
int Scale(int value, int numerator, int denominator) {
    // Multiplies in 64 bits so large values cannot overflow before the division; Scale(7, 1, 2)
    // gives 4 and Scale(-7, 1, 2) gives -4.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

HWND EnclosingDialog(HWND window) {
    // Walks up the parent chain and returns the first window for which MapDialogRect succeeds,
    // which it does only for dialog boxes.
    for (HWND candidate = window; candidate; candidate = GetParent(candidate)) {
        // A 4 by 8 dialog-unit rectangle maps to exactly one base unit in each direction.
        RECT probe{0, 0, kQuartersPerCharacter, kEighthsPerLine};
        if (MapDialogRect(candidate, &probe)) {
            return candidate;
        }
    }
    return nullptr;
}

// Base units measured from the window's font; false when it has none or it cannot be measured.
bool MeasureFont(HWND window, int& baseX, int& baseY) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (!font) {
        return false;
    }
    HDC dc = GetDC(window);
    if (!dc) {
        return false;
    }
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    SIZE extent{};
    const bool measured =
        GetTextMetricsW(dc, &metrics) && GetTextExtentPoint32W(dc, kAlphabet, kAlphabetLength, &extent);
    // The original object is put back before the device context is released.
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    if (!measured || extent.cx <= 0 || metrics.tmHeight <= 0) {
        return false;
    }
    baseX = Scale(extent.cx, 1, kAlphabetLength);
    baseY = metrics.tmHeight;
    return baseX > 0;
}

} // namespace

DialogConversion::DialogConversion() {
    const auto units = static_cast<DWORD>(GetDialogBaseUnits());
    baseX_ = LOWORD(units);
    baseY_ = HIWORD(units);
}

bool DialogConversion::initDialogConversions(HWND window) {
    if (!IsWindow(window)) {
        return false;
    }
    if (HWND dialog = EnclosingDialog(window)) {
        RECT probe{0, 0, kQuartersPerCharacter, kEighthsPerLine};
        MapDialogRect(dialog, &probe);
        // Only positive results replace the base units, otherwise the earlier ones stay; the
        // result is true either way, because a dialog was found.
        if (probe.right > 0 && probe.bottom > 0) {
            baseX_ = probe.right;
            baseY_ = probe.bottom;
        }
        return true;
    }
    MeasureFont(window, baseX_, baseY_);
    // Returns true even when the font cannot be measured.
    return true;
}

int DialogConversion::horizontalToPixels(int dialogUnits) const {
    // With a base width of 7 pixels, 10 dialog units give 70 / 4 = 17.5, which rounds to 18
    // pixels.
    return Scale(dialogUnits, baseX_, kQuartersPerCharacter);
}
// With a base height of 16 pixels, 10 dialog units give 160 / 8 = 20 pixels.
int DialogConversion::verticalToPixels(int dialogUnits) const { return Scale(dialogUnits, baseY_, kEighthsPerLine); }
int DialogConversion::horizontalToDialogUnits(int pixels) const { return Scale(pixels, kQuartersPerCharacter, baseX_); }
int DialogConversion::verticalToDialogUnits(int pixels) const { return Scale(pixels, kEighthsPerLine, baseY_); }

POINT DialogConversion::dialogUnitsToPixels(POINT p) const {
    return POINT{horizontalToPixels(p.x), verticalToPixels(p.y)};
}
SIZE DialogConversion::dialogUnitsToPixels(SIZE s) const {
    return SIZE{horizontalToPixels(s.cx), verticalToPixels(s.cy)};
}
RECT DialogConversion::dialogUnitsToPixels(const RECT& r) const {
    return RECT{horizontalToPixels(r.left), verticalToPixels(r.top), horizontalToPixels(r.right),
                verticalToPixels(r.bottom)};
}
POINT DialogConversion::pixelsToDialogUnits(POINT p) const {
    return POINT{horizontalToDialogUnits(p.x), verticalToDialogUnits(p.y)};
}
SIZE DialogConversion::pixelsToDialogUnits(SIZE s) const {
    return SIZE{horizontalToDialogUnits(s.cx), verticalToDialogUnits(s.cy)};
}
RECT DialogConversion::pixelsToDialogUnits(const RECT& r) const {
    return RECT{horizontalToDialogUnits(r.left), verticalToDialogUnits(r.top), horizontalToDialogUnits(r.right),
                verticalToDialogUnits(r.bottom)};
}
