// The tooltip wrapper of a page: its window, its tools and the truncated-label rule.
#include "guidll/uitooltips.h"

#include "win32/api.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a fresh visible popup page with an 80 by 16 pixel static label as its child;
// destroying the page in TearDown takes the child label with it.
class UIToolTipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = CreateWindowExW(0, L"STATIC", L"page", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                               nullptr);
        // The label starts with style bit 512 set, which the cut-off test expects the wrapper to
        // clear.
        label = CreateWindowExW(0, L"STATIC", L"label", WS_CHILD | WS_VISIBLE | 512, 10, 40, 80, 16, page, nullptr,
                                nullptr, nullptr);
    }
    void TearDown() override {
        // The guard is needed because one test destroys the page itself, which leaves this handle
        // stale.
        if (IsWindow(page)) {
            DestroyWindow(page);
        }
    }

    // Tools are looked up by owner window plus the tool's own handle as its id, the key the
    // wrapper registers the label under; the zeroed buffer makes a lookup that writes nothing read
    // back as an empty string.
    static std::wstring toolText(const UIToolTips& tips, HWND owner, HWND tool) {
        wchar_t buffer[512] = {};
        TOOLINFOW info{};
        info.cbSize = TTTOOLINFOW_V2_SIZE;
        info.hwnd = owner;
        info.uId = reinterpret_cast<UINT_PTR>(tool);
        info.lpszText = buffer;
        SendMessageW(tips.getWindow(), TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
        return buffer;
    }
    // The zeroed structure makes a lookup that fills nothing return flags of 0.
    static UINT toolFlags(const UIToolTips& tips, HWND owner, HWND tool) {
        TOOLINFOW info{};
        info.cbSize = TTTOOLINFOW_V2_SIZE;
        info.hwnd = owner;
        info.uId = reinterpret_cast<UINT_PTR>(tool);
        SendMessageW(tips.getWindow(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info));
        return info.uFlags;
    }

    HWND page = nullptr;
    HWND label = nullptr;
};

// Besides class, style bits, topmost and owner, the test expects a maximum tip width of 800 and
// the wrapper's own address in the window's user data.
TEST_F(UIToolTipsTest, CreatesATopmostTooltipWindowOwnedByThePage) {
    UIToolTips tips(page);
    HWND window = tips.getWindow();
    ASSERT_NE(window, nullptr);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_STREQ(className, L"tooltips_class32");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & 0x80000003u, 0x80000003u);
    EXPECT_NE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetWindow(window, GW_OWNER), page);
    EXPECT_EQ(SendMessageW(window, TTM_GETMAXTIPWIDTH, 0, 0), 800);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&tips));
}

// ToolExists counts 0 before the add, 1 after it and 0 again after the delete; a plain tool reads
// back flags 17, unlike the 161 of a tracking tool.
TEST_F(UIToolTipsTest, ToolsAreAddedUpdatedAndDeleted) {
    UIToolTips tips(page);
    EXPECT_EQ(tips.ToolExists(), 0);
    EXPECT_TRUE(tips.AddToolAndTipMessage(label, nullptr, reinterpret_cast<LONG_PTR>(L"first")));
    EXPECT_EQ(tips.ToolExists(), 1);
    EXPECT_EQ(toolFlags(tips, page, label), 17u);
    EXPECT_EQ(toolText(tips, page, label), L"first");
    // The update is keyed by the same label handle, so the text read back under that key changes
    // to the new one.
    tips.UpdateTipMessage(label, nullptr, reinterpret_cast<LONG_PTR>(L"second"));
    EXPECT_EQ(toolText(tips, page, label), L"second");
    tips.DeleteToolFromToolTip(label);
    EXPECT_EQ(tips.ToolExists(), 0);
}

TEST_F(UIToolTipsTest, TrackingTipIsShownAndDoesNotTimeOut) {
    UIToolTips tips(page);
    tips.AddToolAndTrackingTipMessage(label, nullptr, reinterpret_cast<LONG_PTR>(L"tracked"));
    EXPECT_EQ(toolFlags(tips, page, label), 161u);
    EXPECT_TRUE(IsWindowVisible(tips.getWindow()));
    SendMessageW(tips.getWindow(), WM_TIMER, 4, 0); // swallowed: the tip stays
    EXPECT_TRUE(IsWindowVisible(tips.getWindow()));
    tips.DeleteToolFromToolTip(label); // tracking ends with the tool
    EXPECT_FALSE(IsWindowVisible(tips.getWindow()));
}

// One row of the truncated-label rule: the label's room decides whether it counts as cut off, and
// the tip decides what else the tool shows.
struct LabelCase {
    const char* name;
    int controlType;
    const wchar_t* tip; // null: no tip
    int width;          // the room the label has, in pixels
    bool toolAdded;
    std::wstring text;
};

// With the same text and font, 2000 pixels of room count as fitting and 20 as cut off; only a
// fitting label without a tip gets no tool, and the call then returns 0.
TEST_F(UIToolTipsTest, TruncatedLabelRule) {
    // This local string shadows the fixture's label window, which the loop therefore reaches as
    // this->label.
    const std::wstring label = L"A label far too long for its room";
    const LabelCase cases[] = {
        {"fits, no tip: no tool", 3, nullptr, 2000, false, L""},
        {"fits, with tip: the tip", 3, L"More about it", 2000, true, L"More about it"},
        {"cut off, with tip: label, line break, tip", 3, L"More about it", 20, true, label + L"\r\nMore about it"},
        {"cut off, no tip: the label alone", 3, nullptr, 20, true, label},
    };
    for (const LabelCase& c : cases) {
        // A fresh wrapper per case keeps ToolExists counting only this case's tool.
        UIToolTips tips(page);
        const LRESULT answer = tips.AddToolTipAndTruncatedLabel(
            c.controlType, this->label, reinterpret_cast<LONG_PTR>(c.tip), SIZE{c.width, 16}, CKString(label.c_str()),
            static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        EXPECT_EQ(tips.ToolExists(), c.toolAdded ? 1 : 0) << c.name;
        if (!c.toolAdded) {
            EXPECT_EQ(answer, 0) << c.name;
            continue;
        }
        EXPECT_EQ(toolText(tips, page, this->label), c.text) << c.name;
    }
}

// With 5 pixels of room and no tip the label is cut off, and the test expects its style to lose
// bit 512 and gain bit 256.
TEST_F(UIToolTipsTest, CutOffStaticLabelStartsReportingTheMouse) {
    UIToolTips tips(page);
    tips.AddToolTipAndTruncatedLabel(14, label, 0, SIZE{5, 16}, CKString(L"A long label"),
                                     static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    const LONG_PTR style = GetWindowLongPtrW(label, GWL_STYLE);
    EXPECT_EQ(style & 512, 0);
    EXPECT_NE(style & 256, 0);
}

TEST_F(UIToolTipsTest, DestructorTakesItsTooltipWindowAway) {
    HWND window = nullptr;
    {
        UIToolTips tips(page);
        window = tips.getWindow();
    }
    EXPECT_FALSE(IsWindow(window));
}

// The page owns the tooltip window, so destroying the page destroys it too; the wrapper is then
// expected to report a null window.
TEST_F(UIToolTipsTest, PageDyingFirstLeavesNothingDangling) {
    UIToolTips tips(page);
    HWND window = tips.getWindow();
    DestroyWindow(page);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(tips.getWindow(), nullptr);
} // the destructor touches no window (ASan)

} // namespace
