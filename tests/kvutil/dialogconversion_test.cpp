/*
 * Checks DialogConversion, which turns dialog units into pixels and back, against what Windows
 * itself does. A fixture builds a modeless dialog from an in-memory template with one static
 * control at known dialog-unit coordinates, so the converter's output can be compared with the
 * control's real pixel rectangle. Other tests measure a plain window by its font and check that
 * conversions invert exactly, with mirrored signs, for every unit from -300 to 300. A failed
 * initialisation must keep the system dialog base units.
 */
#include "kvutil/dialogconversion.h"

#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

#include <memory>

using platform::testing::kStatic;
using platform::testing::TemplateBuilder;

namespace {

// Returning TRUE for WM_INITDIALOG lets the dialog set the default focus; every other message is
// left unhandled.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

constexpr int kProbeId = 40;

// A modeless dialog with one static control placed at odd dialog units.
class DialogConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        TemplateBuilder t(WS_POPUP | WS_CAPTION, 200, 120, L"units");
        // The position and size are not multiples of 4 or 8, so the converter must round the way
        // the dialog manager does, not merely scale by the same factor.
        t.item(kStatic, L"probe", 0, kProbeId, 7, 5, 33, 11);
        dialog_ = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, QuietDialogProc, 0);
        ASSERT_NE(dialog_, nullptr);
    }
    void TearDown() override { DestroyWindow(dialog_); }

    HWND dialog_ = nullptr;
};

RECT ChildRectInParent(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    // Maps the screen rectangle into the parent's client coordinates, where the dialog manager
    // placed the control; the RECT is passed as two POINTs.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ExpectRoundTrips(const DialogConversion& conversion) {
    // Every unit value must come back exactly after a trip through pixels, on both axes.
    for (int units = -300; units <= 300; ++units) {
        const POINT there = conversion.dialogUnitsToPixels(POINT{units, units});
        const POINT back = conversion.pixelsToDialogUnits(there);
        ASSERT_EQ(back.x, units) << "horizontal, base " << conversion.baseUnits().cx;
        ASSERT_EQ(back.y, units) << "vertical, base " << conversion.baseUnits().cy;
        // Negating the units must negate the pixels, so rounding is symmetric about zero.
        const POINT mirrored = conversion.dialogUnitsToPixels(POINT{-units, -units});
        ASSERT_EQ(mirrored.x, -there.x) << "a negative offset mirrors a positive one";
        ASSERT_EQ(mirrored.y, -there.y);
    }
}

} // namespace

TEST_F(DialogConversionTest, PlacesLikeTheDialogManagerWhenSetUpFromAnyWindowOfTheDialog) {
    HWND probe = GetDlgItem(dialog_, kProbeId);
    DialogConversion conversion;
    // Initialising from the child control rather than the dialog must still find the dialog's
    // measures.
    ASSERT_TRUE(conversion.initDialogConversions(probe));
    const RECT placed = ChildRectInParent(probe);
    // Controls convert their place and their size separately, as the dialog manager does.
    const POINT place = conversion.dialogUnitsToPixels(POINT{7, 5});
    EXPECT_EQ(place.x, placed.left);
    EXPECT_EQ(place.y, placed.top);
    const SIZE size = conversion.dialogUnitsToPixels(SIZE{33, 11});
    EXPECT_EQ(size.cx, placed.right - placed.left);
    EXPECT_EQ(size.cy, placed.bottom - placed.top);
}

TEST_F(DialogConversionTest, UnitsRoundTripExactlyAndKeepTheirSign) {
    DialogConversion conversion;
    ASSERT_TRUE(conversion.initDialogConversions(dialog_));
    ExpectRoundTrips(conversion);
    const RECT pixels{-13, 0, 45, 27};
    const RECT back = conversion.dialogUnitsToPixels(conversion.pixelsToDialogUnits(pixels));
    // Not every pixel value is a whole number of units, so the trip from pixels only has to land
    // within one dialog unit (a quarter of the horizontal base unit, an eighth of the vertical)
    // plus one pixel.
    EXPECT_LE(std::abs(back.left - pixels.left), conversion.baseUnits().cx / 4 + 1)
        << "pixels come back to the nearest unit";
    EXPECT_LE(std::abs(back.bottom - pixels.bottom), conversion.baseUnits().cy / 8 + 1);
}

TEST(DialogConversionWindowTest, WindowOutsideADialogIsMeasuredByItsFont) {
    LOGFONTW large{};
    // A negative height asks for a character height of 40 pixels, far above the system dialog
    // font.
    large.lfHeight = -40;
    wcscpy(large.lfFaceName, L"MS Shell Dlg");
    HFONT font = CreateFontIndirectW(&large);
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    DialogConversion conversion;
    // The units read before initialising are the defaults and serve as the baseline.
    const SIZE systemUnits = conversion.baseUnits();
    ASSERT_TRUE(conversion.initDialogConversions(window));
    EXPECT_GT(conversion.baseUnits().cy, systemUnits.cy) << "a 40-pixel font makes taller units than the system font";
    EXPECT_GE(conversion.baseUnits().cy, 40);
    ExpectRoundTrips(conversion);

    DestroyWindow(window);
    // The window is destroyed before the font is deleted, because the window still uses the font.
    DeleteObject(font);
}

TEST(DialogConversionWindowTest, MissingWindowKeepsTheUnitsItHad) {
    DialogConversion conversion;
    const SIZE before = conversion.baseUnits();
    EXPECT_FALSE(conversion.initDialogConversions(nullptr));
    EXPECT_EQ(conversion.baseUnits().cx, before.cx);
    EXPECT_EQ(conversion.baseUnits().cy, before.cy);
    const auto system = static_cast<DWORD>(GetDialogBaseUnits());
    // Before any window is measured, a size of 4 by 8 units is exactly one base unit each way, the
    // low and high words of GetDialogBaseUnits.
    EXPECT_EQ(conversion.dialogUnitsToPixels(SIZE{4, 8}).cx, LOWORD(system)) << "system units before any window";
    EXPECT_EQ(conversion.dialogUnitsToPixels(SIZE{4, 8}).cy, HIWORD(system));
}
