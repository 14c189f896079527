/*
 * Measures dialog base units for a face and point size by creating the font in a memory DC. The
 * horizontal unit is the rounded average width of the 52 letters, and the vertical unit is the
 * cell height.
 */
#include "platform/detail/fontmetrics.h"

#include "win32/gdi.h"
#include "win32/kernel.h"

#include <cwchar>

namespace platform::detail {

SIZE MeasureDialogBaseUnits(const std::wstring& face, int pointSize) {
    constexpr int kDefaultPoints = 8;
    constexpr int kDpi = 96;
    LOGFONTW logFont{};
    // Non-positive sizes use 8 points, which at 96 dpi gives MulDiv(8, 96, 72) = 11, so lfHeight
    // is -11.
    logFont.lfHeight = -MulDiv(pointSize > 0 ? pointSize : kDefaultPoints, kDpi, 72);
    logFont.lfWeight = FW_NORMAL;
    std::wcsncpy(logFont.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&logFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    GetTextExtentPoint32W(dc, kLetters, 52, &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    // If the letters span 312 pixels, then 312 / 26 = 12 and (12 + 1) / 2 = 6.
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

} // namespace platform::detail
