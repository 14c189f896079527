// Dialog units to pixels and back for one window. A horizontal dialog unit is a quarter of the
// average character width of the window's dialog font, a vertical one an eighth of its height.
// Both directions round half away from zero, the way the dialog manager places controls, so a
// value converted to pixels and back comes out unchanged and negative offsets mirror positive ones.
#pragma once

#include "win32/types.h"

class DialogConversion {
public:
    // Until initialised, the system dialog base units apply.
    DialogConversion();

    // Takes the base units of the window's dialog (the window itself or the dialog holding it);
    // a window outside any dialog is measured by its font. Answers false, keeping the current
    // units, when the window does not exist.
    bool initDialogConversions(HWND window);

    POINT dialogUnitsToPixels(POINT dialogUnits) const;
    SIZE dialogUnitsToPixels(SIZE dialogUnits) const;
    RECT dialogUnitsToPixels(const RECT& dialogUnits) const;
    POINT pixelsToDialogUnits(POINT pixels) const;
    SIZE pixelsToDialogUnits(SIZE pixels) const;
    RECT pixelsToDialogUnits(const RECT& pixels) const;

    int horizontalToPixels(int dialogUnits) const;
    int verticalToPixels(int dialogUnits) const;
    int horizontalToDialogUnits(int pixels) const;
    int verticalToDialogUnits(int pixels) const;

    // Average character width and height in pixels.
    SIZE baseUnits() const { return SIZE{baseX_, baseY_}; }

private:
    int baseX_;
    int baseY_;
};
