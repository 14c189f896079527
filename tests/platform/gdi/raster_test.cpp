// Raster operations are exact on 32-bit pixels; colour and monochrome bitmaps convert the way
// mask drawing relies on.
#include "kvtest/gdifixture.h"

using platform::testing::MemoryCanvas;

namespace {

// One raster-operation case: the brush colour, the source and target fills, and the single colour
// expected in the blitted area.
struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF pattern;
    COLORREF source;
    COLORREF destination;
    COLORREF expected;
};

class RasterOperation : public ::testing::TestWithParam<RopCase> {};

// A 2 x 2 block is blitted into the middle of a 4 x 4 target at 1,1 with the brush selected, so
// both inside and outside pixels can be checked.
TEST_P(RasterOperation, CombinesEveryBitOfPatternSourceAndDestination) {
    const RopCase& c = GetParam();
    MemoryCanvas source(4, 4, c.source);
    MemoryCanvas target(4, 4, c.destination);
    HBRUSH brush = CreateSolidBrush(c.pattern);
    HGDIOBJ old = SelectObject(target.dc(), brush);

    ASSERT_TRUE(BitBlt(target.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop));

    EXPECT_EQ(target.at(1, 1), c.expected) << c.name;
    EXPECT_EQ(target.at(2, 2), c.expected) << c.name;
    // Corners 0,0 and 3,3 lie outside the block and must keep the target's fill.
    EXPECT_EQ(target.at(0, 0), c.destination) << c.name << ": outside the rectangle";
    EXPECT_EQ(target.at(3, 3), c.destination) << c.name << ": outside the rectangle";
    SelectObject(target.dc(), old);
    DeleteObject(brush);
}

// Operand colours with the top byte zero, as plain RGB COLORREF values need.
constexpr COLORREF P = 0x00C3A50F;
constexpr COLORREF S = 0x00123456;
constexpr COLORREF D = 0x00A5F00F;

// Expected values apply each operation's formula to the three colours; results of ~ are masked
// with 0xFFFFFF to keep the top byte zero, so ~S, 0xFFEDCBA9, becomes 0x00EDCBA9. The last
// argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Gdi, RasterOperation,
    ::testing::Values(RopCase{"SRCCOPY", SRCCOPY, P, S, D, S}, RopCase{"SRCINVERT", SRCINVERT, P, S, D, S ^ D},
                      RopCase{"SRCAND", SRCAND, P, S, D, S& D}, RopCase{"SRCPAINT", SRCPAINT, P, S, D, S | D},
                      RopCase{"NOTSRCCOPY", NOTSRCCOPY, P, S, D, ~S & 0xFFFFFF},
                      RopCase{"SRCERASE", SRCERASE, P, S, D, S & ~D & 0xFFFFFF},
                      RopCase{"NOTSRCERASE", NOTSRCERASE, P, S, D, ~(S | D) & 0xFFFFFF},
                      RopCase{"MERGECOPY", MERGECOPY, P, S, D, P& S},
                      RopCase{"MERGEPAINT", MERGEPAINT, P, S, D, (~S | D) & 0xFFFFFF},
                      RopCase{"PATCOPY", PATCOPY, P, S, D, P}, RopCase{"PATINVERT", PATINVERT, P, S, D, P ^ D},
                      RopCase{"PATPAINT", PATPAINT, P, S, D, (P | ~S | D) & 0xFFFFFF},
                      RopCase{"DSTINVERT", DSTINVERT, P, S, D, ~D & 0xFFFFFF},
                      RopCase{"BLACKNESS", BLACKNESS, P, S, D, 0}, RopCase{"WHITENESS", WHITENESS, P, S, D, 0xFFFFFF},
                      // A code without a name: ((D ^ P) & S) ^ P, from its truth table alone.
                      RopCase{"PSDPxax", 0x00B8074A, P, S, D, ((D ^ P) & S) ^ P}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RasterTransparency, MaskMethodAndTransparentBltLeaveTheKeyColourUntouched) {
    constexpr COLORREF kKey = RGB(0, 128, 0);
    constexpr COLORREF kBackground = RGB(10, 20, 30);
    // A 4 x 2 picture: key, red, key, blue / white, key, black, key.
    const COLORREF picture[2][4] = {{kKey, RGB(255, 0, 0), kKey, RGB(0, 0, 255)},
                                    {RGB(255, 255, 255), kKey, RGB(0, 0, 0), kKey}};
    MemoryCanvas image(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            SetPixel(image.dc(), x, y, picture[y][x]);
        }
    }
    // The picture is drawn at offset 1,1; key pixels must show the background and others their own
    // colour.
    auto expectTransparent = [&](const MemoryCanvas& target, const char* method) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                COLORREF wanted = picture[y][x] == kKey ? kBackground : picture[y][x];
                EXPECT_EQ(target.at(x + 1, y + 1), wanted) << method << " at " << x << "," << y;
            }
        }
    };

    // The three-step mask method: a monochrome mask made against the key colour, then
    // SRCINVERT, SRCAND with the mask, SRCINVERT, on a target with white background and black text.
    MemoryCanvas masked(6, 4, kBackground);
    HDC maskDc = CreateCompatibleDC(masked.dc());
    HBITMAP mask = CreateBitmap(4, 2, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // With the source's background set to the key, colour-to-monochrome conversion makes key
    // pixels white and all others black in the mask.
    SetBkColor(image.dc(), kKey);
    BitBlt(maskDc, 0, 0, 4, 2, image.dc(), 0, 0, SRCCOPY);
    SetBkColor(masked.dc(), RGB(255, 255, 255));
    SetTextColor(masked.dc(), RGB(0, 0, 0));
    BitBlt(masked.dc(), 1, 1, 4, 2, image.dc(), 0, 0, SRCINVERT);
    BitBlt(masked.dc(), 1, 1, 4, 2, maskDc, 0, 0, SRCAND);
    BitBlt(masked.dc(), 1, 1, 4, 2, image.dc(), 0, 0, SRCINVERT);
    expectTransparent(masked, "mask method");
    // The mask is deselected before it is deleted.
    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);

    MemoryCanvas blitted(6, 4, kBackground);
    // TransparentBlt does the same job in one call, skipping source pixels equal to kKey.
    ASSERT_TRUE(TransparentBlt(blitted.dc(), 1, 1, 4, 2, image.dc(), 0, 0, 4, 2, kKey));
    expectTransparent(blitted, "TransparentBlt");
}

TEST(RasterConversion, MonochromeTakesTheTargetsTextAndBackgroundColours) {
    MemoryCanvas target(2, 1, RGB(1, 2, 3));
    HDC monoDc = CreateCompatibleDC(nullptr);
    const BYTE bits[2] = {0x80, 0x00}; // pixel 0 white, pixel 1 black (rows are 16-bit aligned)
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
    HGDIOBJ old = SelectObject(monoDc, mono);
    SetTextColor(target.dc(), RGB(200, 0, 0));
    SetBkColor(target.dc(), RGB(0, 0, 200));

    // Converting to colour, set bits take the target's background and clear bits its text colour,
    // so pixel 0 becomes RGB(0, 0, 200) and pixel 1 RGB(200, 0, 0).
    BitBlt(target.dc(), 0, 0, 2, 1, monoDc, 0, 0, SRCCOPY);

    EXPECT_EQ(target.at(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(target.at(1, 0), RGB(200, 0, 0));
    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST(RasterStretch, ScalesByNearestPixelAndMirrorsOnNegativeExtent) {
    MemoryCanvas source(2, 1);
    SetPixel(source.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(source.dc(), 1, 0, RGB(0, 0, 255));
    MemoryCanvas target(4, 2);

    // Twice as wide and twice as tall, so each source pixel covers a 2 x 2 block: 1,1 is from
    // source 0 (red), 2,0 from source 1 (blue).
    StretchBlt(target.dc(), 0, 0, 4, 2, source.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(target.at(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(target.at(2, 0), RGB(0, 0, 255));

    // A negative width runs leftwards from x: the rectangle [0, 4) mirrored.
    StretchBlt(target.dc(), 4, 0, -4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY);
    // Device 0 gets the last source pixel and device 3 the first.
    EXPECT_EQ(target.at(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(target.at(3, 0), RGB(255, 0, 0));
}

TEST(RasterOverlap, CopyWithinOneBitmapReadsThePixelsAsTheyWere) {
    MemoryCanvas canvas(4, 1);
    for (int x = 0; x < 4; ++x) {
        SetPixel(canvas.dc(), x, 0, RGB(x * 10, 0, 0));
    }
    // Shifting right by one in place: reading the pixels as they were gives 0, 10 and 20 at 1 to
    // 3, not one colour repeated.
    BitBlt(canvas.dc(), 1, 0, 3, 1, canvas.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.at(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(2, 0), RGB(10, 0, 0));
    EXPECT_EQ(canvas.at(3, 0), RGB(20, 0, 0));
}

TEST(RasterClipping, DrawingBeyondTheBitmapTouchesOnlyItsPixels) {
    MemoryCanvas source(8, 8, RGB(9, 9, 9));
    MemoryCanvas target(4, 4);
    // Both rectangles reach beyond their bitmaps, source from x -3 and target from -2,-2, and the
    // call still succeeds.
    EXPECT_TRUE(BitBlt(target.dc(), -2, -2, 8, 8, source.dc(), -3, 0, SRCCOPY));
    RECT outside{-100, -100, 100, 100};
    EXPECT_EQ(FillRect(target.dc(), &outside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    // All 16 pixels black shows the oversized fill was clipped to the bitmap, not refused.
    EXPECT_EQ(target.count(RGB(0, 0, 0)), 16);
    // Reading just past the right edge returns CLR_INVALID.
    EXPECT_EQ(GetPixel(target.dc(), 4, 0), CLR_INVALID);
}

TEST(RasterLayout, RightToLeftMirrorsCoordinatesAndBitmapsUnlessOrientationIsPreserved) {
    MemoryCanvas target(10, 1);
    // In a 10-wide right-to-left DC, logical x maps to device 9 - x, so the fill of [0, 2) lands
    // on device 8 and 9.
    SetLayout(target.dc(), LAYOUT_RTL);
    RECT left{0, 0, 2, 1};
    FillRect(target.dc(), &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    POINT p{0, 0};
    LPtoDP(target.dc(), &p, 1);
    EXPECT_EQ(p.x, 9);

    MemoryCanvas source(2, 1);
    SetPixel(source.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(source.dc(), 1, 0, RGB(0, 0, 255));
    BitBlt(target.dc(), 4, 0, 2, 1, source.dc(), 0, 0, SRCCOPY);
    SetLayout(target.dc(), LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
    BitBlt(target.dc(), 6, 0, 2, 1, source.dc(), 0, 0, SRCCOPY);
    SetLayout(target.dc(), 0);

    EXPECT_EQ(target.at(8, 0), RGB(0, 0, 0));
    EXPECT_EQ(target.at(9, 0), RGB(0, 0, 0));
    // Device 7 is touched by neither fill nor blit and keeps the canvas's starting white.
    EXPECT_EQ(target.at(7, 0), RGB(255, 255, 255));
    // Mirrored: logical 4 is device 5, so the picture reads right to left.
    EXPECT_EQ(target.at(4, 0), RGB(0, 0, 255));
    EXPECT_EQ(target.at(5, 0), RGB(255, 0, 0));
    // Preserved: logical 6..7 lands at device 2..3 in the bitmap's own order.
    EXPECT_EQ(target.at(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(target.at(3, 0), RGB(0, 0, 255));
}

TEST(RasterShapes, LinesExcludeTheirEndAndRectanglesFrameWithThePen) {
    MemoryCanvas canvas(8, 8);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    // LineTo leaves out its end point, so the line covers x 0 to 4: five pixels.
    LineTo(canvas.dc(), 5, 0);
    EXPECT_EQ(canvas.count(RGB(0, 0, 0), RECT{0, 0, 8, 1}), 5);

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    // Right and bottom are exclusive, so the shape covers 2 to 5 each way: 16 pixels, 12 on the
    // outline and 4 inside.
    Rectangle(canvas.dc(), 2, 2, 6, 6);
    EXPECT_EQ(canvas.count(RGB(255, 0, 0)), 12); // the 4 x 4 outline
    EXPECT_EQ(canvas.count(RGB(0, 0, 255)), 4);  // the 2 x 2 inside
    EXPECT_EQ(canvas.at(6, 6), RGB(255, 255, 255));
    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(RasterShapes, FocusRectangleDrawnTwiceLeavesNoTrace) {
    MemoryCanvas canvas(10, 10, RGB(40, 80, 120));
    RECT r{1, 1, 9, 9};
    // DrawFocusRect inverts the pixels it draws, turning them into the complement RGB(215, 175,
    // 135); the second call inverts them back, restoring all 100.
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_GT(canvas.count(RGB(255 - 40, 255 - 80, 255 - 120)), 10);
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.count(RGB(40, 80, 120)), 100);
}

TEST(RasterShapes, SystemColourBrushIndexFillsWithThatColour) {
    MemoryCanvas canvas(2, 2, RGB(0, 0, 0));
    RECT all{0, 0, 2, 2};
    // A system colour index plus one passed as a brush fills with that system colour; the test
    // expects the window colour to be white.
    FillRect(canvas.dc(), &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    EXPECT_EQ(canvas.at(1, 1), RGB(255, 255, 255));
}

TEST(GdiObjects, SelectedObjectsAndStaleHandlesAreRefused) {
    MemoryCanvas canvas(2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    // DeleteObject fails while the brush is selected, succeeds once it is not, and fails again on
    // the stale handle, which SelectObject then refuses with null.
    EXPECT_FALSE(DeleteObject(brush)) << "still selected";
    SelectObject(canvas.dc(), old);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)) << "already deleted";
    EXPECT_EQ(SelectObject(canvas.dc(), brush), nullptr);
    // Deleting a stock object reports success, yet the object stays valid.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_NE(GetObjectType(GetStockObject(WHITE_BRUSH)), 0u) << "stock objects stay";

    HDC other = CreateCompatibleDC(nullptr);
    // The canvas's bitmap is still selected in its own DC, so a second DC can't take it.
    EXPECT_EQ(SelectObject(other, canvas.bitmap()), nullptr) << "a bitmap lives in one DC at a time";
    DeleteDC(other);
}

TEST(GdiBitmaps, BottomUpSectionsShowTheirFirstRowAtTheBottom) {
    BITMAPINFO info{};
    // A positive height makes the section bottom-up, so the first stored row is y 1.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bits, nullptr);
    // 32-bit BI_RGB stores blue in the lowest byte, so 0x00FF0000 is red.
    static_cast<std::uint32_t*>(bits)[0] = 0x00FF0000; // first stored row, first pixel: red
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteObject(section);
    DeleteDC(dc);
}

TEST(GdiBitmaps, ImpossibleSizesAreRefusedInsteadOfAllocated) {
    MemoryCanvas canvas(1, 1);
    // 100000 x 100000 pixels is refused, as are a zero width and a negative width.
    EXPECT_EQ(CreateCompatibleBitmap(canvas.dc(), 100000, 100000), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(canvas.dc(), 0, 10), nullptr);
    EXPECT_EQ(CreateBitmap(-1, 4, 1, 32, nullptr), nullptr);
    BITMAPINFO info{};
    // 16384 x 16384 pixels at 4 bytes is 1 GiB; the negative height only makes it top-down, and
    // the section is still refused.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 16384, -16384, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(GdiBitmaps, CompatibleBitmapOfAFreshMemoryDcIsMonochrome) {
    // A fresh memory DC holds a 1 x 1 monochrome bitmap, so a bitmap compatible with it has 1 bit
    // per pixel.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
