// Dialogs made from templates are painted with the colours their procedures answer.
#include "kvtest/recordingparent.h"

#include "platform/render.h"

#include <gtest/gtest.h>

namespace {

using platform::render::Image;
using platform::testing::TemplateBuilder;

// Predefined control classes are named in a template item by ordinal; the builder writes 0xFFFF
// and then this value into the item's class field.
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kButtonClass = 0x0080;
// Control ID of the label, used after creation to find its window with GetDlgItem and measure
// where it was painted.
constexpr int kLabel = 201;

// The function-local static creates one brush on the first call and returns that same handle on
// every later call, so each WM_CTLCOLOR answer reuses it.
HBRUSH WhiteBrush() {
    static HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    return brush;
}

// A page that paints itself white, as pages with a white background answer WM_CTLCOLOR*.
INT_PTR CALLBACK WhitePageProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    // Answering FALSE for every other message leaves it to the dialog manager's default handling.
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(WhiteBrush());
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(WhiteBrush());
    default: return FALSE;
    }
}

// The area is half-open: right and bottom are excluded, so RECT{0, 0, 3, 2} visits six pixels.
template <typename Test>
std::size_t CountWhere(const Image& image, RECT area, Test test) {
    std::size_t n = 0;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            n += test(image.at(x, y)) ? 1 : 0;
        }
    }
    return n;
}

std::size_t Count(const Image& image, RECT area, std::uint32_t pixel) {
    return CountWhere(image, area, [pixel](std::uint32_t p) { return p == pixel; });
}

// Text is anti-aliased: its ink is blue where blue clearly outweighs red and green.
bool Bluish(std::uint32_t p) {
    // Pixels are 0xRRGGBB; 0x3C5AC8 splits into r=60, g=90, b=200 and counts as bluish.
    int r = static_cast<int>((p >> 16) & 0xFF);
    int g = static_cast<int>((p >> 8) & 0xFF);
    int b = static_cast<int>(p & 0xFF);
    return b > 200 && r < 160 && g < 160;
}

TEST(DialogRender, BackgroundAndTextColoursComeFromTheDialogProcedure) {
    // A 160 by 60 dialog-unit child page holding a label, whose colours come from WhitePageProc,
    // and a push button.
    TemplateBuilder form(WS_CHILD | DS_CONTROL, 160, 60, L"");
    form.item(kStaticClass, L"Watermark text", SS_LEFT, kLabel, 7, 7, 100, 10)
        .item(kButtonClass, L"Edit...", BS_PUSHBUTTON | WS_TABSTOP, 202, 7, 30, 50, 14);
    WNDCLASSW host{};
    host.lpfnWndProc = DefWindowProcW;
    host.lpszClassName = L"KvDialogRenderHost";
    RegisterClassW(&host);
    HWND parent = CreateWindowExW(0, L"KvDialogRenderHost", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND page = CreateDialogIndirectParamW(nullptr, form.get(), parent, WhitePageProc, 0);
    ASSERT_NE(page, nullptr);
    ShowWindow(page, SW_SHOW);

    Image image = platform::render::PaintWindow(page);
    RECT pageRect{};
    RECT labelRect{};
    GetWindowRect(page, &pageRect);
    GetWindowRect(GetDlgItem(page, kLabel), &labelRect);
    // Window rectangles are in screen coordinates, and the painted image starts at the page's
    // top-left corner, so the label's rectangle is shifted by the page's origin. For example, a
    // page at (100, 50) and a label at (112, 62) give (12, 12).
    OffsetRect(&labelRect, -pageRect.left, -pageRect.top);

    // Two pixels in from the bottom-right corner lies inside the page but away from both controls,
    // so it shows the brush answered for WM_CTLCOLORDLG.
    EXPECT_EQ(image.at(image.width - 2, image.height - 2), 0xFFFFFFu) << "the page's own background";
    EXPECT_GT(CountWhere(image, labelRect, Bluish), 20u) << "blue text of the label";
    // Only the label's top row is counted, and the test expects it to hold no ink, so every pixel
    // in it must be the answered white.
    EXPECT_EQ(Count(image, RECT{labelRect.left, labelRect.top, labelRect.right, labelRect.top + 1}, 0xFFFFFF),
              static_cast<std::size_t>(labelRect.right - labelRect.left))
        << "the label's background is the answered white";
    DestroyWindow(page);
    DestroyWindow(parent);
}

} // namespace
