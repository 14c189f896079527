/*
 * Drives popup menus through an Automation object: a test queues a choice or a dismissal, then
 * tracks the menu, and tracking carries out the queued action. With TPM_RETURNCMD the chosen
 * command is returned; without it the command reaches the RecordingParent as WM_COMMAND once
 * ui.pump() runs. Each tracked menu is recorded in ui.menus() with its items and choice. Choosing
 * a greyed item makes tracking throw AutomationError.
 */
#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

using platform::Automation;
using platform::AutomationError;
using platform::testing::RecordingParent;

namespace {

// The top menu holds four positions: Letter, a separator, the greyed Legal and the Metric popup.
// The popup holds the checked A4.
class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 101, L"&Letter");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 102, L"Legal");
        HMENU sub = CreatePopupMenu();
        AppendMenuW(sub, MF_STRING | MF_CHECKED, 201, L"A4");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Metric");
    }
    ~MenuTest() override { DestroyMenu(menu); }

    // The default TPM_RETURNCMD returns the command instead of notifying the parent.
    int track(UINT flags = TPM_RETURNCMD) { return TrackPopupMenuEx(menu, flags, 100, 100, parent.hwnd, nullptr); }

    Automation ui;
    RecordingParent parent;
    HMENU menu;
};

// Four tracks are recorded. The items list shows separators as "-" and adds the popup's items
// after its label. Dismissing and pressing Escape both return 0.
TEST_F(MenuTest, TheChosenCommandIsReturnedAndDismissingReturnsNothing) {
    ui.chooseMenuItem(L"Letter");
    EXPECT_EQ(track(), 101);
    ui.chooseMenuItem(201u);
    EXPECT_EQ(track(), 201); // from the sub-menu
    ui.dismissMenu();
    EXPECT_EQ(track(), 0);
    ui.then("escape", [](Automation& a) { a.pressKey(VK_ESCAPE); });
    EXPECT_EQ(track(), 0);
    const auto& shown = ui.menus();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].items, (std::vector<std::wstring>{L"&Letter", L"-", L"Legal", L"Metric", L"A4"}));
    EXPECT_EQ(shown[0].chosen, 101u);
    EXPECT_EQ(shown[2].chosen, 0u);
}

TEST_F(MenuTest, GreyedAndMissingItemsCannotBeChosen) {
    ui.chooseMenuItem(L"Legal");
    EXPECT_THROW(track(), AutomationError);
    Automation fresh;
    fresh.chooseMenuItem(L"Tabloid");
    EXPECT_THROW(track(), AutomationError);
}

// With flags 0 the call returns nonzero, and the command arrives only after pumping, logged with
// id 101 and 0.
TEST_F(MenuTest, WithoutReturnCommandTheOwnerHearsWmCommand) {
    ui.chooseMenuItem(101u);
    EXPECT_TRUE(track(0));
    ui.pump();
    EXPECT_EQ(parent.log, std::vector<std::string>{"command 101 0"});
}

// CheckMenuItem returns the previous state. Enabling 102 makes Legal choosable.
TEST_F(MenuTest, ItemStateCanBeReadAndChanged) {
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(menu, 201, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, 201, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EnableMenuItem(menu, 102, MF_ENABLED);
    ui.chooseMenuItem(L"Legal");
    EXPECT_EQ(track(), 102);
    wchar_t text[16];
    GetMenuStringW(menu, 0, text, 16, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Letter");
    EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(-1)); // a sub-menu has no command
}

// Item data is a pointer-sized value passed through the string argument. Both items are measured,
// and the 24-pixel measured height becomes the drawn row's height. The greyed item is drawn with
// ODS_GRAYED.
TEST_F(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
    HMENU drawn = CreatePopupMenu();
    AppendMenuW(drawn, MF_OWNERDRAW, 301, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0xABC)));
    AppendMenuW(drawn, MF_OWNERDRAW | MF_GRAYED, 302, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0xDEF)));
    parent.measureHeight = 24;
    ui.chooseMenuItem(301u);
    EXPECT_EQ(TrackPopupMenuEx(drawn, TPM_RETURNCMD, 0, 0, parent.hwnd, nullptr), 301);
    ASSERT_EQ(parent.measured.size(), 2u);
    EXPECT_EQ(parent.measured[0].CtlType, static_cast<UINT>(ODT_MENU));
    EXPECT_EQ(parent.measured[1].itemData, 0xDEFu);
    ASSERT_EQ(parent.drawn.size(), 2u);
    EXPECT_EQ(parent.drawn[0].itemID, 301u);
    EXPECT_EQ(parent.drawn[0].itemData, 0xABCu);
    EXPECT_EQ(parent.drawn[0].rcItem.bottom - parent.drawn[0].rcItem.top, 24);
    EXPECT_TRUE(parent.drawn[1].itemState & ODS_GRAYED);
    DestroyMenu(drawn);
}

} // namespace
