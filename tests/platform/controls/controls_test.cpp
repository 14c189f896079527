/*
 * Drives standard and common controls with Automation inside a RecordingParent window, then
 * compares the state each control reports through SendMessageW with the notifications the parent
 * logged. The log is cleared right before the action under test so that setup traffic is not
 * counted, and Command and Notify build the expected entries. Tests of owner drawing, colours and
 * vetoes also set the parent's measure height, colour recording or notifyAnswers replies before
 * acting. ListViewHeaderTest adds a report-mode list view whose column clicks reach the test
 * through the parent's onMessage callback.
 */
#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

using platform::Automation;
using platform::AutomationError;
using platform::testing::RecordingParent;

namespace {

// Expected log entry for a command notification; for example, Command(3, BN_CLICKED) is "command 3
// " followed by BN_CLICKED's value.
std::string Command(int id, int code) { return "command " + std::to_string(id) + " " + std::to_string(code); }
// The cast prints codes such as TCN_SELCHANGING, which are below zero when read as int, as
// negative numbers rather than large unsigned ones.
std::string Notify(int id, UINT code) {
    return "notify " + std::to_string(id) + " " + std::to_string(static_cast<int>(code));
}

class ControlTest : public ::testing::Test {
protected:
    Automation ui;
    RecordingParent parent;
};

TEST_F(ControlTest, CheckBoxesCycleThroughTheirStatesAndReportClicks) {
    struct Case {
        DWORD style;
        std::vector<UINT> states; // after each of three clicks
    };
    // An auto check box toggles, an auto three-state box cycles checked, indeterminate, unchecked,
    // and a plain BS_CHECKBOX never changes itself, yet all three report each click.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}}, // the owner decides
    };
    for (const Case& c : cases) {
        HWND box = parent.child(L"Button", c.style | WS_TABSTOP, 3);
        parent.log.clear();
        for (UINT expected : c.states) {
            ui.click(box);
            EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected)) << c.style;
        }
        EXPECT_EQ(parent.log, std::vector<std::string>(3, Command(3, BN_CLICKED)));
        // Destroyed so that the next case's box, which has the same id 3, is the only one.
        DestroyWindow(box);
    }
}

TEST_F(ControlTest, AutomaticRadioButtonsKeepOneCheckedPerGroup) {
    // WS_GROUP on a starts a group of a and b, and other starts its own, so checking b unchecks a
    // but leaves other checked.
    HWND a = parent.child(L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10);
    HWND b = parent.child(L"Button", BS_AUTORADIOBUTTON, 2, 10, 40);
    HWND other = parent.child(L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 3, 10, 70);
    ui.click(other);
    ui.click(a);
    ui.click(b);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED); // another group
}

TEST_F(ControlTest, ActionsOnUnusableControlsFailNamingThem) {
    HWND hidden = parent.child(L"Button", BS_PUSHBUTTON, 8, 10, 10, 60, 20, L"Hidden");
    ShowWindow(hidden, SW_HIDE);
    HWND disabled = parent.child(L"Button", BS_PUSHBUTTON | WS_DISABLED, 9, 10, 40, 60, 20, L"Off");
    try {
        ui.click(disabled);
        FAIL();
    } catch (const AutomationError& e) {
        // The error must quote the disabled button's caption.
        EXPECT_NE(std::string(e.what()).find("\"Off\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(ui.click(hidden), AutomationError);
    EXPECT_THROW(ui.click(12345), AutomationError);
    // None of the failed clicks may reach the parent.
    EXPECT_TRUE(parent.log.empty());
}

TEST_F(ControlTest, ComboBoxPickAndCancelSendTheRealNotificationOrder) {
    HWND combo = parent.child(L"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, 4, 10, 10, 120, 200);
    for (LPCWSTR text : {L"Letter", L"Legal", L"A4"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Starting on Letter makes picking A4 a real change of selection.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    parent.log.clear();
    ui.select(combo, L"A4");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    // Picking from a drop-down list first focuses the combo and opens it, then changes the
    // selection, confirms it and closes the list.
    EXPECT_EQ(parent.log,
              (std::vector<std::string>{Command(4, CBN_SETFOCUS), Command(4, CBN_DROPDOWN), Command(4, CBN_SELCHANGE),
                                        Command(4, CBN_SELENDOK), Command(4, CBN_CLOSEUP)}));
    parent.log.clear();
    ui.closeDropDown(combo);
    // Closing without a pick opens the list, cancels and closes it; no CBN_SETFOCUS this time, and
    // the selection stays on A4.
    EXPECT_EQ(parent.log, (std::vector<std::string>{Command(4, CBN_DROPDOWN), Command(4, CBN_SELENDCANCEL),
                                                    Command(4, CBN_CLOSEUP)}));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_THROW(ui.select(combo, L"Tabloid"), AutomationError);
    // Index 3 lies past the three items 0 to 2.
    EXPECT_THROW(ui.select(combo, 3), AutomationError);
}

TEST_F(ControlTest, ComboBoxArrowKeysStepAndStopAtTheEnds) {
    HWND combo = parent.child(L"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, 4, 10, 10, 120, 200);
    for (LPCWSTR text : {L"One", L"Two", L"Three"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Starting in the middle lets the steps reach both ends.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    ui.focus(combo);
    struct Step {
        UINT key;
        int selection;
        bool notified;
    };
    // From 1: Down to 2, Down again stays at the end without notice, Up to 1, Left also steps back
    // to 0, Up at 0 stays, End to 2, Home to 0.
    const Step steps[] = {{VK_DOWN, 2, true}, {VK_DOWN, 2, false}, {VK_UP, 1, true},  {VK_LEFT, 0, true},
                          {VK_UP, 0, false},  {VK_END, 2, true},   {VK_HOME, 0, true}};
    for (const Step& s : steps) {
        parent.log.clear();
        ui.pressKey(s.key);
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), s.selection) << s.key;
        EXPECT_EQ(parent.log,
                  s.notified ? std::vector<std::string>{Command(4, CBN_SELCHANGE)} : std::vector<std::string>{})
            << s.key;
    }
    wchar_t text[16];
    GetWindowTextW(combo, text, 16);
    // A drop-down list's window text is its selected item.
    EXPECT_STREQ(text, L"One");
}

TEST_F(ControlTest, OwnerDrawnListsCarryItemDataToTheirOwner) {
    // Height used for the parent's measure replies; the item height of 18 checked below depends on
    // it.
    parent.measureHeight = 18;
    HWND list =
        parent.child(L"ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_TABSTOP, 6, 10, 10, 150, 100);
    HWND combo =
        parent.child(L"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 7, 10, 120, 150, 200);
    ASSERT_EQ(parent.measured.size(), 3u); // the list's items, the combo's field and the combo's items
    EXPECT_EQ(parent.measured[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
    // Entry 1 is the combo's selection field, measured with itemID -1.
    EXPECT_EQ(parent.measured[1].itemID, static_cast<UINT>(-1));
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 18);
    const ULONG_PTR data[] = {1001, 1002, 1003};
    for (int i = 0; i < 3; ++i) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"item"));
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(data[i]));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"item"));
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(data[i]));
    }
    parent.log.clear();
    ui.select(list, 2);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(parent.log.back(), Command(6, LBN_SELCHANGE));
    ui.select(combo, 1);
    parent.drawn.clear();
    // Repainting both makes the parent receive fresh draw requests carrying the item data.
    InvalidateRect(list, nullptr, TRUE);
    InvalidateRect(combo, nullptr, TRUE);
    ui.pump();
    std::vector<ULONG_PTR> listData;
    ULONG_PTR comboData = 0;
    for (const DRAWITEMSTRUCT& d : parent.drawn) {
        if (d.CtlID == 6) {
            listData.push_back(d.itemData);
            EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 18);
            // Only item 2, selected just above, draws as selected.
            EXPECT_EQ((d.itemState & ODS_SELECTED) != 0, d.itemID == 2);
        } else if (d.CtlID == 7) {
            // The combo draws its edit field showing selection 1, so the data carried is 1002.
            comboData = d.itemData;
            EXPECT_TRUE(d.itemState & ODS_COMBOBOXEDIT);
        }
    }
    EXPECT_EQ(listData, (std::vector<ULONG_PTR>{1001, 1002, 1003}));
    EXPECT_EQ(comboData, 1002u);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 1, 0), 1002);
}

TEST_F(ControlTest, EditKeepsItsLimitFiltersDigitsAndReportsChanges) {
    HWND edit = parent.child(L"Edit", WS_TABSTOP | ES_NUMBER, 5);
    HWND other = parent.child(L"Edit", WS_TABSTOP, 6, 10, 40);
    SendMessageW(edit, EM_LIMITTEXT, 4, 0);
    parent.log.clear();
    // 'a' is refused by ES_NUMBER and '5' by the limit of 4, so the four accepted digits give four
    // EN_CHANGE and the overflow gives one EN_MAXTEXT.
    ui.type(edit, L"12a345");
    wchar_t text[16];
    GetWindowTextW(edit, text, 16);
    EXPECT_STREQ(text, L"1234");
    EXPECT_EQ(std::count(parent.log.begin(), parent.log.end(), Command(5, EN_CHANGE)), 4);
    EXPECT_EQ(std::count(parent.log.begin(), parent.log.end(), Command(5, EN_MAXTEXT)), 1);
    parent.log.clear();
    ui.focus(other);
    // Moving the focus to the other edit first reports EN_KILLFOCUS from edit 5.
    EXPECT_EQ(parent.log.front(), Command(5, EN_KILLFOCUS));
    SendMessageW(other, EM_SETPASSWORDCHAR, L'*', 0);
    EXPECT_EQ(SendMessageW(other, EM_GETPASSWORDCHAR, 0, 0), L'*');
    ui.replaceText(other, L"secret");
    GetWindowTextW(other, text, 16);
    EXPECT_STREQ(text, L"secret"); // the owner reads the real text; only the look is masked
}

TEST_F(ControlTest, TabSwitchAsksTheParentWhichMayRefuse) {
    HWND tabs = parent.child(WC_TABCONTROLW, WS_TABSTOP, 12, 10, 10, 300, 200);
    for (int i = 0; i < 3; ++i) {
        std::wstring title = L"Tab " + std::to_wstring(i);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = title.data();
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    // notifyAnswers sets what the parent returns for a notification code; TRUE to TCN_SELCHANGING
    // refuses the switch.
    parent.notifyAnswers[static_cast<int>(TCN_SELCHANGING)] = TRUE;
    parent.log.clear();
    ui.selectTab(tabs, 2);
    // Refused: still on tab 0, and no TCN_SELCHANGE was logged.
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(parent.log, std::vector<std::string>{Notify(12, TCN_SELCHANGING)});
    parent.notifyAnswers.clear();
    parent.log.clear();
    ui.selectTab(tabs, L"Tab 2");
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(parent.log, (std::vector<std::string>{Notify(12, TCN_SELCHANGING), Notify(12, TCN_SELCHANGE)}));
}

TEST_F(ControlTest, TrackBarDragReportsTrackPositionAndEnd) {
    HWND bar = parent.child(TRACKBAR_CLASSW, TBS_AUTOTICKS | WS_TABSTOP, 13, 10, 10, 200, 30);
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 50));
    parent.log.clear();
    ui.moveTrackBar(bar, 30);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 30);
    // A drag logs two entries carrying the position 30 while moving and a closing entry carrying
    // 0.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"hscroll 5 30", "hscroll 4 30", "hscroll 8 0"}));
    parent.log.clear();
    ui.pressKey(VK_RIGHT);
    // One arrow step moves the focused bar by one, from 30 to 31.
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 31);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"hscroll 1 0", "hscroll 8 0"}));
    // 51 lies past the range maximum of 50.
    EXPECT_THROW(ui.moveTrackBar(bar, 51), AutomationError);
}

TEST_F(ControlTest, UpDownStepsItsBuddyAndTheParentCanRefuse) {
    HWND edit = parent.child(L"Edit", WS_TABSTOP, 20, 10, 10, 60, 20);
    HWND spin =
        parent.child(UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 21, 0, 0, 16, 20);
    // UDS_AUTOBUDDY takes the window created just before the up-down, the edit, as its buddy.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);
    SendMessageW(spin, UDM_SETRANGE32, 1, 3);
    SendMessageW(spin, UDM_SETPOS32, 0, 2);
    parent.log.clear();
    // From 2 in the range 1 to 3, the first of the three presses already reaches 3.
    ui.spin(spin, 3);
    BOOL error = TRUE;
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 3);
    // FALSE in error means the position read back is valid.
    EXPECT_FALSE(error);
    wchar_t text[8];
    GetWindowTextW(edit, text, 8);
    // UDS_SETBUDDYINT writes the position into the edit as text.
    EXPECT_STREQ(text, L"3");
    EXPECT_EQ(std::count(parent.log.begin(), parent.log.end(), "vscroll 4 3"), 1); // the later presses hit the top
    ui.focus(edit);
    // UDS_ARROWKEYS lets Down in the focused buddy step the position back to 2.
    ui.pressKey(VK_DOWN);
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 2);
    parent.notifyAnswers[static_cast<int>(UDN_DELTAPOS)] = TRUE;
    // TRUE to UDN_DELTAPOS refuses the step, so the position stays 2.
    ui.spin(spin, -1);
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 2);
}

TEST_F(ControlTest, StaticsReportClicksAndAskTheirParentForColours) {
    HWND label = parent.child(L"Static", SS_NOTIFY, 30, 10, 10, 100, 20, L"Link");
    HWND drawn = parent.child(L"Static", SS_OWNERDRAW, 31, 10, 40, 100, 20);
    // Draining the first paints now leaves only the activity below to be recorded.
    ui.pump();
    // Colour requests are logged from here on.
    parent.recordColors = true;
    parent.log.clear();
    parent.drawn.clear();
    ui.click(label);
    InvalidateRect(label, nullptr, TRUE);
    InvalidateRect(drawn, nullptr, TRUE);
    ui.pump();
    // The two repaints give exactly one colour request and one owner draw.
    EXPECT_EQ(parent.log, (std::vector<std::string>{Command(30, STN_CLICKED), "ctlcolorstatic"}));
    ASSERT_EQ(parent.drawn.size(), 1u);
    EXPECT_EQ(parent.drawn[0].CtlType, static_cast<UINT>(ODT_STATIC));
}

TEST_F(ControlTest, OwnerDrawnButtonsAreDrawnByTheirOwnerWithTheirState) {
    HWND button = parent.child(L"Button", BS_OWNERDRAW | WS_TABSTOP, 60000, 10, 10, 16, 16);
    parent.drawn.clear();
    ui.focus(button);
    ASSERT_FALSE(parent.drawn.empty());
    EXPECT_EQ(parent.drawn.back().CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_TRUE(parent.drawn.back().itemState & ODS_FOCUS);
    // rcItem is in the button's own coordinates, so its right edge equals the 16-pixel width.
    EXPECT_EQ(parent.drawn.back().rcItem.right, 16);
}

TEST_F(ControlTest, ToolTipsKeepToolsTextsAndDelays) {
    HWND tip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent.hwnd, nullptr, nullptr, nullptr);
    HWND tool = parent.child(L"Static", 0, 40);
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    // With TTF_IDISHWND, uId holds the tool window itself; TTF_SUBCLASS lets the tooltip watch
    // that window's mouse messages.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = parent.hwnd;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<LPWSTR>(L"First");
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    info.lpszText = const_cast<LPWSTR>(L"Second");
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    wchar_t text[32];
    // TTM_GETTEXTW writes into the buffer lpszText points to, up to the 32 characters given in
    // wParam.
    info.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, L"Second");
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 30000);
    // TTM_SETMAXTIPWIDTH returns the previous maximum, which is -1 while none has been set.
    EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 800), -1);
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    // Tracking activation shows the tip without any mouse movement.
    EXPECT_TRUE(IsWindowVisible(tip));
    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    DestroyWindow(tip);
}

TEST_F(ControlTest, ListViewRowsSelectWithChangeNotifications) {
    HWND view = parent.child(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP, 50, 10, 10, 300, 200);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 100;
    column.pszText = const_cast<LPWSTR>(L"Name");
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 3; ++i) {
        std::wstring name = L"Printer " + std::to_wstring(i);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = name.data();
        item.lParam = 500 + i;
        SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    ui.selectListViewItem(view, 1);
    ui.selectListViewItem(view, 2);
    // With LVS_SINGLESEL, picking 2 drops 1, leaving 2 as the only selected row.
    EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
    EXPECT_EQ(SendMessageW(view, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(std::count(parent.log.begin(), parent.log.end(), Notify(50, LVN_ITEMCHANGED)), 3); // 1 on, 1 off, 2 on
    wchar_t text[32];
    LVITEMW get{};
    get.pszText = text;
    get.cchTextMax = 32;
    // wParam 2 names the row; iSubItem, zero from the initialisation, names the Name column.
    SendMessageW(view, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&get));
    EXPECT_STREQ(text, L"Printer 2");
}

class ListViewHeaderTest : public ControlTest {
protected:
    // Builds a report view with id 60, three columns and one row, and hooks onMessage so that
    // column clicks collect in clicks.
    HWND reportView(DWORD extraStyle = 0) {
        HWND view = parent.child(WC_LISTVIEWW, LVS_REPORT | extraStyle, 60, 10, 10, 400, 200);
        const std::pair<LPCWSTR, int> columns[] = {{L"Name", 100}, {L"Status", 80}, {L"Jobs", 60}};
        for (int i = 0; i < 3; ++i) {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = const_cast<LPWSTR>(columns[i].first);
            column.cx = columns[i].second;
            SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        }
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.pszText = const_cast<LPWSTR>(L"Printer");
        SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        parent.onMessage = [this](UINT msg, WPARAM, LPARAM lParam) {
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // Every message the parent sees passes through here, so nm is only read after the
            // WM_NOTIFY check succeeds.
            if (msg == WM_NOTIFY && nm->hdr.code == LVN_COLUMNCLICK) {
                clicks.emplace_back(nm->iItem, nm->iSubItem);
            }
        };
        return view;
    }
    std::vector<std::pair<int, int>> clicks; // (iItem, iSubItem) of each LVN_COLUMNCLICK
};

TEST_F(ListViewHeaderTest, HeaderClicksReportTheColumnAndLeaveRowsAlone) {
    HWND view = reportView();
    ui.clickColumnHeader(view, 1);
    ui.clickColumnHeader(view, L"Jobs");
    ui.clickColumnHeader(view, 0);
    // Header clicks carry iItem -1 and the column in iSubItem, whether the column was found by
    // index or by title.
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{-1, 1}, {-1, 2}, {-1, 0}}));
    // A header click is not a click on the first row.
    EXPECT_EQ(std::count(parent.log.begin(), parent.log.end(), Notify(60, NM_CLICK)), 0);
    EXPECT_EQ(SendMessageW(view, LVM_GETSELECTEDCOUNT, 0, 0), 0);
    ui.selectListViewItem(view, 0);
    // Selecting a row adds no column click.
    EXPECT_EQ(clicks.size(), 3U);
    EXPECT_EQ(SendMessageW(view, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST_F(ListViewHeaderTest, HeadersWithoutButtonsTakeNoClicks) {
    // LVS_NOSORTHEADER leaves a header without buttons, so the click goes through but no
    // LVN_COLUMNCLICK follows.
    ui.clickColumnHeader(reportView(LVS_NOSORTHEADER), 1);
    EXPECT_TRUE(clicks.empty());
    HWND hidden = reportView(LVS_NOCOLUMNHEADER);
    // LVS_NOCOLUMNHEADER leaves no header at all, so there is nothing to click.
    EXPECT_THROW(ui.clickColumnHeader(hidden, 0), AutomationError);
}

TEST_F(ListViewHeaderTest, MissingColumnsFailNamingThem) {
    HWND view = reportView();
    // The columns are 0 to 2, so 3 and -1 fail, as does a title no column has.
    EXPECT_THROW(ui.clickColumnHeader(view, 3), AutomationError);
    EXPECT_THROW(ui.clickColumnHeader(view, -1), AutomationError);
    EXPECT_THROW(ui.clickColumnHeader(view, L"Owner"), AutomationError);
    EXPECT_TRUE(clicks.empty());
}

} // namespace
