// Dialog base units come from the dialog font as the graphics side measures it: the average width
// of the alphabet and the line height.
#include "../dialogs/dialogstate.h"
#include "win32/gdi.h"
#include "win32/kernel.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <mutex>
#include <tuple>

namespace platform::detail {

namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

// The classic 8-point dialog font averages 6 by 13 pixels; used when nothing can be measured.
SIZE ClassicUnits(int pointSize) {
    constexpr int kClassicPoints = 8;
    if (pointSize <= 0) {
        return SIZE{6, 13};
    }
    return SIZE{(6 * pointSize + kClassicPoints / 2) / kClassicPoints,
                (13 * pointSize + kClassicPoints / 2) / kClassicPoints};
}

SIZE Measure(HFONT font, int pointSize) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        return ClassicUnits(pointSize);
    }
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    SIZE alphabet{};
    constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const bool measured = GetTextMetricsW(dc, &metrics) && GetTextExtentPoint32W(dc, kAlphabet, 52, &alphabet);
    SelectObject(dc, old);
    DeleteDC(dc);
    if (!measured || alphabet.cx <= 0 || metrics.tmHeight <= 0) {
        return ClassicUnits(pointSize);
    }
    return SIZE{(alphabet.cx / 26 + 1) / 2, metrics.tmHeight};
}

} // namespace

DialogFont MakeDialogFont(const std::wstring& face, int pointSize, int weight, bool italic) {
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(pointSize > 0 ? pointSize : 8, kScreenDpi, kPointsPerInch);
    lf.lfWeight = weight > 0 ? weight : 400;
    lf.lfItalic = italic ? 1 : 0;
    const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::wmemcpy(lf.lfFaceName, face.c_str(), n);
    DialogFont result;
    result.font = CreateFontIndirectW(&lf);
    if (!result.font) {
        result.baseUnits = ClassicUnits(pointSize);
        return result;
    }
    // Measuring lays text out; the answer for one face and size never changes.
    static std::mutex mutex;
    static std::map<std::tuple<std::wstring, int, int, bool>, SIZE> measured;
    const auto key = std::make_tuple(face, pointSize, lf.lfWeight, italic);
    std::lock_guard lock(mutex);
    auto found = measured.find(key);
    if (found == measured.end()) {
        found = measured.emplace(key, Measure(result.font, pointSize)).first;
    }
    result.baseUnits = found->second;
    return result;
}

DialogState::~DialogState() {
    if (font) {
        DeleteObject(font);
    }
}

} // namespace platform::detail

LONG GetDialogBaseUnits() {
    // The system font's units, used by dialogs without a font of their own.
    return MAKELONG(8, 16);
}

namespace {

// Rounds like MulDiv: half away from zero.
LONG Scale(LONG value, int base, int divisor) {
    const long long product = static_cast<long long>(value) * base;
    const long long half = divisor / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

} // namespace

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    auto* state = platform::detail::StateOf<platform::detail::DialogState>(dialog);
    if (!state || !rect) {
        return FALSE;
    }
    rect->left = Scale(rect->left, state->baseX, 4);
    rect->right = Scale(rect->right, state->baseX, 4);
    rect->top = Scale(rect->top, state->baseY, 8);
    rect->bottom = Scale(rect->bottom, state->baseY, 8);
    return TRUE;
}
