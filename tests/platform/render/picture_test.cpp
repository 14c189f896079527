// Drawing with GDI gives the picture a person expects: compared with small reference PNGs under a
// tolerance that absorbs font rasterisation, not misplaced shapes. Set KV_UPDATE_REFERENCES=1 to
// rewrite the references after a deliberate change, and look at them.
#include "platform/render.h"
#include "win32/api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::render::Image;

fs::path Reference(const char* name) { return fs::path(__FILE__).parent_path() / "reference" / name; }

// Differences allowed: channel by 48, and at most this share of pixels beyond it.
constexpr int kTolerance = 48;
constexpr double kAllowedShare = 0.02;

void ExpectLooksLike(const Image& image, const char* name) {
    fs::path reference = Reference(name);
    if (std::getenv("KV_UPDATE_REFERENCES") != nullptr) {
        fs::create_directories(reference.parent_path());
        platform::render::WritePng(image, reference);
    }
    Image expected = platform::render::ReadPng(reference);
    std::size_t different = platform::render::CountDifferentPixels(image, expected, kTolerance);
    EXPECT_LE(static_cast<double>(different), kAllowedShare * static_cast<double>(image.pixels.size()))
        << different << " pixels differ from " << reference;
}

class Picture {
public:
    Picture(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Picture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    HDC dc() const { return dc_; }
    Image image() const { return platform::render::ImageOfBitmap(bitmap_); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

HFONT DialogFont(LONG weight = FW_NORMAL) {
    LOGFONTW logFont{};
    logFont.lfHeight = -11;
    logFont.lfWeight = weight;
    std::wcsncpy(logFont.lfFaceName, L"MS Shell Dlg", LF_FACESIZE - 1);
    return CreateFontIndirectW(&logFont);
}

// A small panel: raised frame, a filled ellipse, a framed rectangle, a line of text in each
// alignment and a bold caption; the same scene mirrored for right-to-left.
void DrawPanel(HDC dc, DWORD layout) {
    SetLayout(dc, layout);
    RECT all{0, 0, 160, 90};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    RECT frame = all;
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    HBRUSH blue = CreateSolidBrush(RGB(40, 90, 200));
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    Ellipse(dc, 10, 10, 40, 40);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 50, 10, 80, 40);
    SelectObject(dc, oldBrush);
    DeleteObject(blue);

    HFONT bold = DialogFont(FW_BOLD);
    HGDIOBJ oldFont = SelectObject(dc, bold);
    SetBkMode(dc, TRANSPARENT);
    RECT caption{90, 10, 155, 25};
    DrawTextW(dc, L"Caption", -1, &caption, DT_SINGLELINE);
    SelectObject(dc, oldFont);
    DeleteObject(bold);

    HFONT font = DialogFont();
    oldFont = SelectObject(dc, font);
    for (auto [format, top] : {std::pair{DT_LEFT, 48}, std::pair{DT_CENTER, 62}, std::pair{DT_RIGHT, 76}}) {
        RECT line{6, top, 154, top + 13};
        DrawTextW(dc, L"&Paper size", -1, &line, format | DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SetLayout(dc, 0);
}

TEST(Pictures, PanelLooksLikeItsReference) {
    Picture picture(160, 90);
    DrawPanel(picture.dc(), 0);
    ExpectLooksLike(picture.image(), "panel.png");
}

TEST(Pictures, MirroredPanelLooksLikeItsReference) {
    Picture picture(160, 90);
    DrawPanel(picture.dc(), LAYOUT_RTL);
    ExpectLooksLike(picture.image(), "panel_rtl.png");
}

} // namespace
