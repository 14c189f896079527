// Fonts stand in for the Windows faces, measure consistently and draw where they are asked to.
#include "kvtest/gdifixture.h"

#include "platform/detail/fontmetrics.h"

#include <cwchar>
#include <functional>
#include <thread>
#include <vector>

using platform::testing::MemoryCanvas;

namespace {

// Background colour of the canvas; the tests find ink by bounding or counting pixels that differ
// from it.
constexpr COLORREF kPaper = RGB(255, 255, 255);

HFONT MakeFont(const wchar_t* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    std::wcsncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&logFont);
}

// Each test gets a fresh 200 x 60 white canvas. use() selects one font and remembers what it
// replaced, and the destructor undoes this. A test that swaps fonts must restore old_ and delete
// font_ itself before calling use() again, as the extents test does. That way old_ still holds the
// canvas's own object when the destructor runs.
class TextTest : public ::testing::Test {
protected:
    void use(HFONT font) {
        font_ = font;
        old_ = SelectObject(canvas_.dc(), font_);
    }
    // The original object goes back into the DC first, so the font is no longer selected when it
    // is deleted.
    ~TextTest() override {
        if (font_ != nullptr) {
            SelectObject(canvas_.dc(), old_);
            DeleteObject(font_);
        }
    }
    // The length comes from wcslen, so the terminator is never measured, and an empty string gives
    // a width of 0.
    SIZE extent(const wchar_t* text) {
        SIZE size{};
        GetTextExtentPoint32W(canvas_.dc(), text, static_cast<int>(std::wcslen(text)), &size);
        return size;
    }

    // 200 x 60 gives 12000 pixels, the count the calc-rect test expects to stay untouched.
    MemoryCanvas canvas_{200, 60, kPaper};
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// At -11 the face is asked for an 11-pixel character height, which is 8 points at 96 dpi (8 * 96 /
// 72 is about 10.7). The cell height adds internal leading, hence the range of 12 to 15.
TEST_F(TextTest, DialogFontMetricsMatchAnEightPointFace) {
    use(MakeFont(L"MS Shell Dlg", -11));
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(canvas_.dc(), &metrics));
    EXPECT_GE(metrics.tmHeight, 12);
    EXPECT_LE(metrics.tmHeight, 15);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
    EXPECT_GE(metrics.tmAveCharWidth, 4);
    EXPECT_LE(metrics.tmAveCharWidth, 7);
}

TEST_F(TextTest, PositiveHeightAsksForTheCellHeight) {
    use(MakeFont(L"Arial", 20));
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas_.dc(), &metrics);
    EXPECT_NEAR(metrics.tmHeight, 20, 1);
}

// The same text in bold must come out wider than at normal weight, so the test swaps to a bold
// face.
TEST_F(TextTest, ExtentsGrowWithTextAndWeight) {
    use(MakeFont(L"Tahoma", -11));
    SIZE empty = extent(L"");
    SIZE short_ = extent(L"Paper");
    SIZE long_ = extent(L"Paper size and type");
    EXPECT_EQ(empty.cx, 0);
    EXPECT_GT(short_.cx, 0);
    EXPECT_GT(long_.cx, short_.cx);
    EXPECT_EQ(short_.cy, long_.cy);

    // The regular font is deselected and deleted before the bold one is selected, so old_ is still
    // the canvas's original object for the destructor.
    SelectObject(canvas_.dc(), old_);
    DeleteObject(font_);
    use(MakeFont(L"Tahoma", -11, FW_BOLD));
    EXPECT_GT(extent(L"Paper size and type").cx, long_.cx);
}

TEST_F(TextTest, CalcRectMeasuresWithoutDrawingAndResolvesPrefixes) {
    use(MakeFont(L"Segoe UI", -12));
    RECT plain{0, 0, 0, 0};
    DrawTextW(canvas_.dc(), L"File", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    RECT prefixed{0, 0, 0, 0};
    DrawTextW(canvas_.dc(), L"&File", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
    RECT literal{0, 0, 0, 0};
    DrawTextW(canvas_.dc(), L"&File", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);

    EXPECT_EQ(plain.right, extent(L"File").cx);
    EXPECT_EQ(prefixed.right, plain.right);
    EXPECT_GT(literal.right, plain.right);
    EXPECT_EQ(canvas_.count(kPaper), 200 * 60);
}

// With DT_CALCRECT the return value is the text height. At 1000 pixels the sentence fits on one
// line, so that height serves as the line height. At 60 pixels it must wrap to at least three
// lines without widening the rectangle.
TEST_F(TextTest, WordBreakWrapsIntoTheWidth) {
    use(MakeFont(L"MS Shell Dlg", -11));
    RECT one{0, 0, 1000, 0};
    int lineHeight = DrawTextW(canvas_.dc(), L"Print on both sides of the paper", -1, &one, DT_CALCRECT | DT_WORDBREAK);
    RECT narrow{0, 0, 60, 0};
    int height = DrawTextW(canvas_.dc(), L"Print on both sides of the paper", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(height, 3 * lineHeight);
    EXPECT_LE(narrow.right, 60);
}

// TRANSPARENT leaves the paper behind the glyphs, so only glyph pixels count as ink. The box's
// centre is (50 + 150) / 2 = 100, and the ink's midpoint must lie within 3 pixels of it.
TEST_F(TextTest, TextInksInsideItsRectangleWithTheTextColour) {
    use(MakeFont(L"Arial", -14));
    SetTextColor(canvas_.dc(), RGB(200, 0, 0));
    SetBkMode(canvas_.dc(), TRANSPARENT);
    RECT box{50, 10, 150, 40};
    DrawTextW(canvas_.dc(), L"Staple", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    RECT ink = canvas_.ink(kPaper);
    EXPECT_GE(ink.left, box.left);
    EXPECT_LE(ink.right, box.right);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.bottom, box.bottom);
    EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3) << "centred";
    EXPECT_GT(canvas_.count(RGB(200, 0, 0)), 10);
}

// Without DT_NOCLIP the label is clipped to the 30 x 20 box. The opaque background fills the text
// cell out to the box's edges, so the ink spans exactly x = 10 to 40.
TEST_F(TextTest, ClippedTextStaysInsideAndOpaqueBackgroundFillsTheTextBox) {
    use(MakeFont(L"Arial", -14));
    SetBkMode(canvas_.dc(), OPAQUE);
    SetBkColor(canvas_.dc(), RGB(0, 0, 255));
    RECT box{10, 10, 40, 30};
    DrawTextW(canvas_.dc(), L"A long label that does not fit", -1, &box, DT_SINGLELINE);
    RECT ink = canvas_.ink(kPaper);
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.right, 40);
    EXPECT_GT(canvas_.count(RGB(0, 0, 255)), 100);
}

// LAYOUT_RTL mirrors x, so left alignment inside 0..200 lands at the right. A short word at 14
// pixels is narrower than 50, so its ink starts past 150. The layout is reset afterwards; the ink
// is read from the bitmap either way.
TEST_F(TextTest, MirroredDcPlacesLeftAlignedTextAtTheRight) {
    use(MakeFont(L"Arial", -14));
    SetLayout(canvas_.dc(), LAYOUT_RTL);
    SetBkMode(canvas_.dc(), TRANSPARENT);
    RECT box{0, 0, 200, 30};
    DrawTextW(canvas_.dc(), L"Tray", -1, &box, DT_LEFT | DT_SINGLELINE);
    SetLayout(canvas_.dc(), 0);
    RECT ink = canvas_.ink(kPaper);
    EXPECT_GT(ink.left, 150);
    EXPECT_LE(ink.right, 200);
}

// No font is selected here. ETO_OPAQUE with an empty string still fills the rectangle with the
// background colour: 20 x 20 = 400 pixels.
TEST_F(TextTest, ExtTextOutFillsTheOpaqueRectangle) {
    SetBkColor(canvas_.dc(), RGB(0, 255, 0));
    RECT r{0, 0, 20, 20};
    ExtTextOutW(canvas_.dc(), 0, 0, ETO_OPAQUE, &r, L"", 0, nullptr);
    EXPECT_EQ(canvas_.count(RGB(0, 255, 0)), 400);
}

// The 8-point dialog face is expected to give about 6 x 13 base units, and 12 points must be
// larger on both axes.
TEST(DialogBaseUnits, EightPointDialogFontMeasuresLikeTheClassicSixByThirteen) {
    SIZE units = platform::detail::MeasureDialogBaseUnits(L"MS Shell Dlg", 8);
    EXPECT_NEAR(units.cx, 6, 1);
    EXPECT_NEAR(units.cy, 13, 1);
    SIZE larger = platform::detail::MeasureDialogBaseUnits(L"MS Shell Dlg", 12);
    EXPECT_GT(larger.cx, units.cx);
    EXPECT_GT(larger.cy, units.cy);
}

// Threads that make their first fonts at the same moment each get the metrics one thread alone
// gets (run alone, this is the process's first use of the text machinery; tsan checks the rest).
TEST(FontStartup, ThreadsStartingFontsAtOnceMeasureAlike) {
    struct Measured {
        TEXTMETRICW metrics{};
        SIZE extent{};
    };
    auto measure = [](Measured& out) {
        // Each call makes its own DC and font, so the only state the threads share is inside the
        // text machinery.
        HDC dc = CreateCompatibleDC(nullptr);
        HFONT font = MakeFont(L"MS Shell Dlg", -11);
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsW(dc, &out.metrics);
        GetTextExtentPoint32W(dc, L"Printer", 7, &out.extent);
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    };
    std::vector<Measured> results(4);
    {
        std::vector<std::jthread> threads;
        for (Measured& result : results) {
            threads.emplace_back(measure, std::ref(result));
        }
    }
    Measured alone;
    measure(alone);
    for (const Measured& result : results) {
        EXPECT_EQ(result.metrics.tmHeight, alone.metrics.tmHeight);
        EXPECT_EQ(result.metrics.tmAveCharWidth, alone.metrics.tmAveCharWidth);
        EXPECT_EQ(result.extent.cx, alone.extent.cx);
        // A positive width stops a pair of failed calls that both left zero from passing as equal.
        EXPECT_GT(result.extent.cx, 0);
    }
}

} // namespace
