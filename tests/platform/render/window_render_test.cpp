// Windows painted into pictures: the standard controls show their state, owner-drawn ones are
// drawn by their owners, windows of other classes paint themselves, hidden ones not at all.
#include "kvtest/samplepage.h"

#include "platform/automation.h"
#include "platform/render.h"
#include "win32/api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::render::Image;
using platform::testing::SamplePage;

// Each channel may differ by up to 48, and at most 2% of the pixels may go beyond that; a
// 10,000-pixel picture may have 200 such pixels.
constexpr int kTolerance = 48;
constexpr double kAllowedShare = 0.02;

void ExpectLooksLike(const Image& image, const char* name) {
    fs::path reference = fs::path(__FILE__).parent_path() / "reference" / name;
    // With KV_UPDATE_REFERENCES set, the current picture becomes the reference before the
    // comparison, so that comparison passes and the written file has to be checked by eye.
    if (std::getenv("KV_UPDATE_REFERENCES") != nullptr) {
        platform::render::WritePng(image, reference);
    }
    Image expected = platform::render::ReadPng(reference);
    std::size_t different = platform::render::CountDifferentPixels(image, expected, kTolerance);
    EXPECT_LE(static_cast<double>(different), kAllowedShare * static_cast<double>(image.pixels.size()))
        << different << " pixels differ from " << reference;
}

// The part of `image` covered by `control`, relative to the page.
Image Crop(const Image& image, HWND page, HWND control) {
    // Both rectangles are in screen coordinates, and subtracting the page's origin maps them into
    // the page image. A page at (100, 50) and a control at (130, 70) read from image pixel (30,
    // 20). Pixels are pushed row by row, which matches the row-major layout of Image.
    RECT pageRect{};
    RECT rect{};
    GetWindowRect(page, &pageRect);
    GetWindowRect(control, &rect);
    Image part{rect.right - rect.left, rect.bottom - rect.top, {}};
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        for (LONG x = rect.left; x < rect.right; ++x) {
            part.pixels.push_back(image.at(x - pageRect.left, y - pageRect.top));
        }
    }
    return part;
}

// Counts exact matches only, with no tolerance.
std::size_t CountColour(const Image& image, std::uint32_t pixel) {
    return static_cast<std::size_t>(std::count(image.pixels.begin(), image.pixels.end(), pixel));
}

TEST(WindowRender, SamplePageLooksLikeItsReference) {
    SamplePage page;
    ExpectLooksLike(platform::render::PaintWindow(page.window()), "sample_page.png");
}

TEST(WindowRender, MirroredSamplePageLooksLikeItsReference) {
    // The page built with true is compared with a reference of its own.
    SamplePage page(true);
    ExpectLooksLike(platform::render::PaintWindow(page.window()), "sample_page_rtl.png");
}

// Both owner-drawn controls must have been asked to draw. The swatch must show more than 20 pixels
// of its grey icon, and the key colour 0x008000 must appear nowhere in the whole page.
TEST(WindowRender, OwnerDrawnControlsAreDrawnByTheirOwnerWithTheKeyColourTransparent) {
    SamplePage page;
    Image image = platform::render::PaintWindow(page.window());
    const auto& drawn = page.drawnItems();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), UINT{SamplePage::kColourList}), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), UINT{SamplePage::kSwatch}), drawn.end());
    Image swatch = Crop(image, page.window(), page.control(SamplePage::kSwatch));
    EXPECT_GT(CountColour(swatch, 0x808080), 20u) << "the icon is drawn";
    EXPECT_EQ(CountColour(image, 0x008000), 0u) << "no transparent-colour pixel shows";
}

// Duplex is unchecked between the two paints. Tolerance 0 makes any changed pixel count, so duplex
// must change in more than five pixels and staple in none.
TEST(WindowRender, ControlStateChangesOnlyThatControlsPixels) {
    SamplePage page;
    HWND duplex = page.control(SamplePage::kDuplex);
    Image checked = platform::render::PaintWindow(page.window());
    SendMessageW(duplex, BM_SETCHECK, BST_UNCHECKED, 0);
    Image unchecked = platform::render::PaintWindow(page.window());
    EXPECT_GT(platform::render::CountDifferentPixels(Crop(checked, page.window(), duplex),
                                                     Crop(unchecked, page.window(), duplex), 0),
              5u);
    EXPECT_EQ(platform::render::CountDifferentPixels(Crop(checked, page.window(), page.control(SamplePage::kStaple)),
                                                     Crop(unchecked, page.window(), page.control(SamplePage::kStaple)),
                                                     0),
              0u);
}

// Automation drives each control as a person's input would. Every listed control's crop must
// change in at least one pixel, including the portrait option, which is only affected by choosing
// landscape.
TEST(WindowRender, WhatThePersonChangesShowsInThePicture) {
    SamplePage page;
    Image before = platform::render::PaintWindow(page.window());
    platform::Automation user;
    user.select(page.control(SamplePage::kPaperCombo), L"Letter (8.5 x 11 in)");
    user.click(page.control(SamplePage::kLandscape));
    user.moveTrackBar(page.control(SamplePage::kDensity), 2);
    user.selectListViewItem(page.control(SamplePage::kDevices), 2);
    Image after = platform::render::PaintWindow(page.window());

    for (int id : {SamplePage::kPaperCombo, SamplePage::kPortrait, SamplePage::kLandscape, SamplePage::kDensity,
                   SamplePage::kDevices}) {
        HWND control = page.control(id);
        EXPECT_GT(platform::render::CountDifferentPixels(Crop(before, page.window(), control),
                                                         Crop(after, page.window(), control), 0),
                  0u)
            << "control " << id;
    }
    // The password control is not touched, so its crop must stay identical pixel for pixel.
    HWND untouched = page.control(SamplePage::kPassword);
    EXPECT_EQ(platform::render::CountDifferentPixels(Crop(before, page.window(), untouched),
                                                     Crop(after, page.window(), untouched), 0),
              0u);
}

TEST(WindowRender, HiddenControlsAreNotPainted) {
    SamplePage page;
    HWND apply = page.control(SamplePage::kApply);
    ShowWindow(apply, SW_HIDE);
    Image image = platform::render::PaintWindow(page.window());
    Image area = Crop(image, page.window(), apply);
    // GetSysColor returns a COLORREF with red in the low byte, while the image stores 0xRRGGBB, so
    // the channels are reassembled in that order before counting.
    std::uint32_t face = (GetRValue(GetSysColor(COLOR_BTNFACE)) << 16) | (GetGValue(GetSysColor(COLOR_BTNFACE)) << 8) |
                         GetBValue(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(CountColour(area, face), area.pixels.size());
}

// On WM_PAINT it fills the whole client area with pure red and deletes the brush again; every
// other message goes to DefWindowProcW.
LRESULT CALLBACK RedPainter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, red);
    DeleteObject(red);
    EndPaint(hwnd, &paint);
    return 0;
}

TEST(WindowRender, WindowsOfOtherClassesPaintThemselvesAtTheirPlace) {
    WNDCLASSW painter{};
    painter.lpfnWndProc = RedPainter;
    painter.lpszClassName = L"KvRedPainter";
    RegisterClassW(&painter);
    SamplePage page;
    // The child sits at (300, 40) in the page's client coordinates and is 20 by 10 pixels.
    HWND child = CreateWindowExW(0, L"KvRedPainter", L"", WS_CHILD | WS_VISIBLE, 300, 40, 20, 10, page.window(),
                                 nullptr, nullptr, nullptr);
    // New children lie below their siblings (the tab control here); brought to the top, it shows.
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Image image = platform::render::PaintWindow(page.window());
    Image area = Crop(image, page.window(), child);
    // Every pixel of the child's area is red, and the red count over the whole image equals that
    // area, so red appears nowhere else.
    EXPECT_EQ(CountColour(area, 0xFF0000), area.pixels.size());
    EXPECT_EQ(CountColour(image, 0xFF0000), area.pixels.size()) << "and nowhere else";
}

TEST(WindowRender, SomethingThatIsNotAWindowIsRefused) {
    // A handle made from an arbitrary integer that names no created window must be refused with
    // invalid_argument.
    EXPECT_THROW(platform::render::PaintWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234))),
                 std::invalid_argument);
}

} // namespace
