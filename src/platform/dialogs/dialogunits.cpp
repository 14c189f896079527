// Dialog base units. The classic 8-point dialog font averages 6 by 13 pixels; other sizes scale.
// This is the one place to switch to measured font metrics.
#include "../dialogs/dialogstate.h"

namespace platform::detail {

SIZE DialogFontBaseUnits(const std::wstring&, int pointSize) {
    constexpr int kClassicPoints = 8;
    constexpr int kClassicWidth = 6;
    constexpr int kClassicHeight = 13;
    if (pointSize <= 0) {
        return SIZE{kClassicWidth, kClassicHeight};
    }
    return SIZE{(kClassicWidth * pointSize + kClassicPoints / 2) / kClassicPoints,
                (kClassicHeight * pointSize + kClassicPoints / 2) / kClassicPoints};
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
