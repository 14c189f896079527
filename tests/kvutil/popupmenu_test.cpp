/*
 * Tests PopupMenu, an owner-drawn popup menu shown over a RecordingParent window. The
 * platform::Automation object queues what the user will do before track runs the menu: choose an
 * entry by text or by command number, or dismiss. track then answers the chosen entry's
 * PopupMenuData or null. While it is showing, the menu measures and draws its own entries, and
 * afterwards the owner must again get WM_MEASUREITEM itself. measureItem and drawItem are also
 * called directly, with hand-built structures, to check sizes, state colours, the check mark's
 * side for right-to-left languages, and an entry image whose green is transparent.
 */
#include "kvutil/popupmenu.h"

#include "kvutil/dialogconversion.h"
#include "kvutil/textresourceloader.h"

#include "kvtest/gdifixture.h"
#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

using platform::AutomationError;
using platform::testing::MemoryCanvas;
using platform::testing::RecordingParent;

namespace {

// The command ids of the entries. Entry gives each entry's index in getItems, with the separator
// at index 2.
enum Command : UINT { kLetter = 10, kA4 = 11, kEnvelope = 12, kMore = 13 };
enum Entry : size_t { kLetterEntry, kA4Entry, kSeparatorEntry, kEnvelopeEntry, kMoreEntry };

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Going by what the tests read back, the fields are command id, text, greyed, checked and
        // user data. Envelope #10 is greyed and A4 is checked.
        menu.addItem({kLetter, L"Letter", false, false, 1});
        menu.addItem({kA4, L"A4", false, true, 2});
        menu.addSeparator();
        menu.addItem({kEnvelope, L"Envelope #10", true, false, 3});
        menu.addItem({kMore, L"More sizes...", false, false, 4});
    }
    // Right-to-left cases switch the language, so it is restored for later tests.
    void TearDown() override { TextResourceLoader::SetCurrentLanguage(L"en-us"); }

    // Whether the owner's own procedure gets owner-drawn requests again.
    bool ownerAnswersItsOwnMessages() {
        // parent.measured grows by one only if the parent's own procedure handled the message,
        // which means the menu no longer sits in front of it.
        const size_t before = parent.measured.size();
        MEASUREITEMSTRUCT measure{ODT_MENU, 0, kLetter,
                                  0,        0, reinterpret_cast<ULONG_PTR>(&menu.getItems()[kLetterEntry])};
        SendMessageW(parent.hwnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        return parent.measured.size() == before + 1;
    }

    platform::Automation ui;
    RecordingParent parent;
    // Declared after parent, so the parent window exists when the menu is given its handle.
    PopupMenu menu{parent.hwnd};
};

} // namespace

TEST_F(PopupMenuTest, ChoosingACommandAnswersItsEntry) {
    // The choice is queued before track, which plays it back while the menu is showing.
    ui.chooseMenuItem(L"More sizes...");
    const PopupMenuData* chosen = menu.track(POINT{100, 100});
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->commandId, kMore);
    EXPECT_EQ(chosen->userData, 4u);

    ASSERT_EQ(ui.menus().size(), 1u);
    const platform::MenuRecord& shown = ui.menus().back();
    // The separator is recorded as "-".
    ASSERT_EQ(shown.items.size(), 5u);
    const std::vector<std::wstring> texts{L"Letter", L"A4", L"-", L"Envelope #10", L"More sizes..."};
    EXPECT_EQ(shown.items, texts);
    EXPECT_EQ(shown.chosen, static_cast<UINT>(kMore));
    EXPECT_TRUE(parent.measured.empty()) << "the menu measures its own entries";
    EXPECT_TRUE(ownerAnswersItsOwnMessages()) << "the owner is given back after the showing";
}

TEST_F(PopupMenuTest, DismissingChoosesNothing) {
    ui.dismissMenu();
    EXPECT_EQ(menu.track(POINT{0, 0}), nullptr);
    ASSERT_EQ(ui.menus().size(), 1u);
    // A dismissed menu records 0 as its chosen command.
    EXPECT_EQ(ui.menus().back().chosen, 0u);
}

TEST_F(PopupMenuTest, GreyedEntryCannotBeChosenAndTheOwnerIsGivenBackAnyway) {
    ui.chooseMenuItem(static_cast<UINT>(kEnvelope)); // by number as well as by text
    // Choosing a greyed entry is an automation error, which leaves track by exception. The next
    // line shows the owner is handed back even then.
    EXPECT_THROW(menu.track(POINT{0, 0}), AutomationError);
    EXPECT_TRUE(ownerAnswersItsOwnMessages());
}

TEST_F(PopupMenuTest, EmptyMenuIsNotShown) {
    menu.clear();
    // With no items, track answers null and never shows a menu.
    EXPECT_EQ(menu.track(POINT{0, 0}), nullptr);
    EXPECT_TRUE(ui.menus().empty());
}

TEST_F(PopupMenuTest, AppearsAtItsAnchorGivenInDialogUnitsOfTheOwner) {
    DialogConversion conversion;
    conversion.initDialogConversions(parent.hwnd);
    RECT shownAt{};
    // This step runs while the menu is showing, so front() is the menu window, and its rectangle
    // is taken before the menu is dismissed.
    ui.then("note where the menu is", [&](platform::Automation& a) {
          GetWindowRect(a.front(), &shownAt);
      }).dismissMenu();
    menu.trackAtDialogUnits(POINT{30, 20}, conversion);

    // The expected corner is the anchor converted from dialog units by the same conversion, then
    // taken from the parent's client coordinates to screen coordinates.
    POINT expected = conversion.dialogUnitsToPixels(POINT{30, 20});
    ClientToScreen(parent.hwnd, &expected);
    EXPECT_EQ(shownAt.left, expected.x);
    EXPECT_EQ(shownAt.top, expected.y);
}

TEST_F(PopupMenuTest, MeasuresOnlyItsOwnEntriesByTheirText) {
    MEASUREITEMSTRUCT shortText{ODT_MENU, 0, kA4, 0, 0, reinterpret_cast<ULONG_PTR>(&menu.getItems()[kA4Entry])};
    MEASUREITEMSTRUCT longText{ODT_MENU, 0, kMore, 0, 0, reinterpret_cast<ULONG_PTR>(&menu.getItems()[kMoreEntry])};
    ASSERT_TRUE(menu.measureItem(shortText));
    ASSERT_TRUE(menu.measureItem(longText));
    // Width grows with the text, and even a short entry is at least the size of a check mark both
    // ways.
    EXPECT_GT(longText.itemWidth, shortText.itemWidth);
    EXPECT_GE(shortText.itemWidth, static_cast<UINT>(GetSystemMetrics(SM_CXMENUCHECK)));
    EXPECT_GE(shortText.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK)));

    // This item has the same command and text but is not one of the menu's own entries, so it is
    // declined. Matching by id or text is not enough.
    PopupMenuData stranger{kA4, L"A4"};
    MEASUREITEMSTRUCT foreign{ODT_MENU, 0, kA4, 0, 0, reinterpret_cast<ULONG_PTR>(&stranger)};
    EXPECT_FALSE(menu.measureItem(foreign));
}

TEST_F(PopupMenuTest, DrawsStateColoursAndTheCheckMarkOnTheReadingSide) {
    constexpr int kWidth = 160;
    constexpr int kHeight = 22;
    const int checkWidth = GetSystemMetrics(SM_CXMENUCHECK);
    const RECT leftCheck{0, 0, checkWidth, kHeight};
    const RECT rightCheck{kWidth - checkWidth, 0, kWidth, kHeight};
    struct Case {
        const char* name;
        Entry entry;
        UINT state;
        bool rightToLeft;
        int background; // colour far from the text
        int frame;      // colour of the top-left corner
        bool tickLeft;
        bool tickRight;
    };
    // A selected entry fills with the highlight colour. A greyed entry under the cursor keeps the
    // menu background but gets a highlight frame at its corner. The tick lands in the left check
    // area, or in the right one when the language reads right to left.
    const std::vector<Case> cases = {
        {"plain entry", kLetterEntry, 0, false, COLOR_MENU, COLOR_MENU, false, false},
        {"entry under the cursor", kLetterEntry, ODS_SELECTED, false, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT, false, false},
        {"greyed entry under the cursor is framed", kEnvelopeEntry, ODS_SELECTED | ODS_GRAYED, false, COLOR_MENU,
         COLOR_HIGHLIGHT, false, false},
        {"checked entry", kA4Entry, 0, false, COLOR_MENU, COLOR_MENU, true, false},
        {"checked entry right to left", kA4Entry, 0, true, COLOR_MENU, COLOR_MENU, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextResourceLoader::SetCurrentLanguage(c.rightToLeft ? L"ar" : L"en-us");
        // The canvas starts as RGB(1, 2, 3), so pixels left undrawn are not counted as background.
        MemoryCanvas canvas(kWidth, kHeight, RGB(1, 2, 3));
        const PopupMenuData& item = menu.getItems()[c.entry];
        const DRAWITEMSTRUCT draw{ODT_MENU,
                                  0,
                                  item.commandId,
                                  ODA_DRAWENTIRE,
                                  c.state,
                                  nullptr,
                                  canvas.dc(),
                                  RECT{0, 0, kWidth, kHeight},
                                  reinterpret_cast<ULONG_PTR>(&item)};
        ASSERT_TRUE(menu.drawItem(draw));
        // Text sits next to the check area, so background is sampled at the far end from it. Left
        // to right that is 3 pixels from the right edge, and right to left it is just past
        // checkWidth from the left.
        const int backgroundX = c.rightToLeft ? checkWidth + 2 : kWidth - 3;
        EXPECT_EQ(canvas.at(backgroundX, kHeight / 2), GetSysColor(c.background));
        EXPECT_EQ(canvas.at(0, 0), GetSysColor(c.frame));
        // The tick is drawn in grey text for a greyed entry, in highlight text under the cursor,
        // and in menu text otherwise.
        const COLORREF ink =
            GetSysColor(item.greyed ? COLOR_GRAYTEXT : (c.state & ODS_SELECTED ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        EXPECT_EQ(canvas.count(ink, leftCheck) > 0, c.tickLeft);
        EXPECT_EQ(canvas.count(ink, rightCheck) > 0, c.tickRight);
        // Inside the frame, on the text's side of the check area.
        const RECT textArea =
            c.rightToLeft ? RECT{1, 1, kWidth - checkWidth, kHeight - 1} : RECT{checkWidth, 1, kWidth - 1, kHeight - 1};
        const int areaPixels = (textArea.right - textArea.left) * (textArea.bottom - textArea.top);
        // At least one pixel in the text area differs from the background.
        EXPECT_GT(areaPixels - canvas.count(GetSysColor(c.background), textArea), 0) << "the text is drawn";
    }
}

TEST_F(PopupMenuTest, EntryImageIsDrawnAfterTheCheckAreaWithItsGreenTransparent) {
    constexpr int kSide = 16;
    constexpr COLORREF kRed = RGB(255, 0, 0);
    // The left half stays green and the right half turns red.
    MemoryCanvas picture(kSide, kSide, RGB(0, 128, 0));
    picture.fill(kRed, RECT{kSide / 2, 0, kSide, kSide});
    // A bitmap of its own, since one bitmap cannot sit in two device contexts.
    HDC copyDc = CreateCompatibleDC(picture.dc());
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kSide, -kSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // A 32-bit top-down section (negative height) of kSide square, filled by copying the picture.
    // It is deselected afterwards so the menu can select it into its own context.
    HBITMAP image = CreateDIBSection(copyDc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HGDIOBJ old = SelectObject(copyDc, image);
    BitBlt(copyDc, 0, 0, kSide, kSide, picture.dc(), 0, 0, SRCCOPY);
    SelectObject(copyDc, old);
    DeleteDC(copyDc);

    // The sixth field carries the entry's image.
    PopupMenuData withImage{kLetter, L"Letter", false, false, 1, image};
    PopupMenu imageMenu(parent.hwnd);
    imageMenu.addItem(withImage);
    const PopupMenuData& item = imageMenu.getItems().front();

    MEASUREITEMSTRUCT plain{ODT_MENU, 0, kLetter, 0, 0, reinterpret_cast<ULONG_PTR>(&menu.getItems()[kLetterEntry])};
    MEASUREITEMSTRUCT pictured{ODT_MENU, 0, kLetter, 0, 0, reinterpret_cast<ULONG_PTR>(&item)};
    ASSERT_TRUE(menu.measureItem(plain));
    ASSERT_TRUE(imageMenu.measureItem(pictured));
    // An image adds at least its own width to the entry and makes it at least as tall as the
    // image.
    EXPECT_GE(pictured.itemWidth, plain.itemWidth + kSide);
    EXPECT_GE(pictured.itemHeight, static_cast<UINT>(kSide));

    MemoryCanvas canvas(160, 22);
    const DRAWITEMSTRUCT draw{ODT_MENU,
                              0,
                              kLetter,
                              ODA_DRAWENTIRE,
                              0,
                              nullptr,
                              canvas.dc(),
                              RECT{0, 0, 160, 22},
                              reinterpret_cast<ULONG_PTR>(&item)};
    ASSERT_TRUE(imageMenu.drawItem(draw));
    const int left = GetSystemMetrics(SM_CXMENUCHECK);
    // The image starts after the check area and is centred vertically: (22 - 16) / 2 = 3.
    const int top = (22 - kSide) / 2;
    // The red half shows 8 × 16 = 128 red pixels. The green half shows the same count in the menu
    // colour.
    EXPECT_EQ(canvas.count(kRed, RECT{left + kSide / 2, top, left + kSide, top + kSide}), kSide / 2 * kSide);
    EXPECT_EQ(canvas.count(GetSysColor(COLOR_MENU), RECT{left, top, left + kSide / 2, top + kSide}), kSide / 2 * kSide)
        << "green pixels let the menu show through";
    DeleteObject(image);
}
