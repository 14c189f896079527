/*
 * Builds one in-memory dialog template holding controls of many classes, runs it modally and
 * drives those controls through queued Automation steps, then checks what the dialog procedure
 * recorded. FormProc fills the combo box, list box, up-down, trackbar and tab control on
 * WM_INITDIALOG, and turns each WM_COMMAND, WM_NOTIFY and scroll message into a text entry.
 * Entries go into the vector that g_heard points at; the test sets that pointer before
 * DialogBoxIndirectParamW and clears it after, so the pointer is valid only while the dialog runs.
 */
#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

using platform::Automation;
using namespace platform::testing;

namespace {

// Recording target for FormProc, which has no other way to reach the test's vector; null outside
// the dialog's lifetime.
std::vector<std::string>* g_heard = nullptr;

INT_PTR CALLBACK FormProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        // Both lists get the same three strings in order and neither is sorted, so index 1 of list
        // 105 is "Recycled" and "Glossy" is found by its text in combo 104.
        for (LPCWSTR text : {L"Plain", L"Recycled", L"Glossy"}) {
            SendDlgItemMessageW(dialog, 104, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            SendDlgItemMessageW(dialog, 105, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        // The up-down takes the edit 106 just before it as its buddy (UDS_AUTOBUDDY) and writes
        // its position there (UDS_SETBUDDYINT); the range starts at 1.
        SendDlgItemMessageW(dialog, 107, UDM_SETRANGE32, 1, 999);
        // Range 0 to 10, so the step that moves the thumb to 7 stays inside it.
        SendDlgItemMessageW(dialog, 108, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        for (LPCWSTR text : {L"Basic", L"More"}) {
            tab.pszText = const_cast<LPWSTR>(text);
            // Index 9 is past the end, which the tab control treats as appending, so the tabs read
            // "Basic" then "More".
            SendDlgItemMessageW(dialog, 109, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&tab));
        }
        return TRUE;
    }
    case WM_COMMAND:
        // Entry "command <id> <code>" holds the id from LOWORD and the notification code from
        // HIWORD; only IDOK also ends the dialog, with IDOK.
        g_heard->push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, IDOK);
        }
        return TRUE;
    case WM_NOTIFY: {
        const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
        g_heard->push_back("notify " + std::to_string(nm->idFrom) + " " + std::to_string(static_cast<int>(nm->code)));
        // FALSE leaves the notification to the dialog's default handling after it is recorded.
        return FALSE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Scroll messages carry the sending control's handle in lParam, so the id comes from
        // GetDlgCtrlID and the scroll code from LOWORD(wParam).
        g_heard->push_back("scroll " + std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))) + " " +
                           std::to_string(LOWORD(wParam)));
        return TRUE;
    default: return FALSE;
    }
}

TEST(EveryControlTest, AFormWithEveryControlClassIsDrivenFromItsTemplate) {
    TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 260, 200, L"Every control");
    // The ids 101 to 112 are those FormProc fills and the test looks up; the up-down is placed at
    // 0,0 because UDS_ALIGNRIGHT moves it beside its buddy.
    t.item(kButton, L"Duplex", BS_AUTOCHECKBOX | WS_TABSTOP, 101, 7, 7, 80, 10)
        .item(kButton, L"Portrait", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 102, 7, 20, 80, 10)
        .item(kEdit, L"", WS_BORDER | WS_TABSTOP | ES_NUMBER, 106, 100, 7, 40, 12)
        .item(UPDOWN_CLASSW, 0, L"", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 107, 0, 0, 10, 12)
        .item(kStatic, L"Paper:", SS_LEFT, 103, 7, 36, 40, 8)
        .item(kComboBox, L"", CBS_DROPDOWNLIST | WS_TABSTOP, 104, 50, 34, 80, 60)
        .item(kListBox, L"", LBS_NOTIFY | WS_BORDER | WS_TABSTOP, 105, 140, 34, 80, 40)
        .item(TRACKBAR_CLASSW, 0, L"", TBS_AUTOTICKS | WS_TABSTOP, 108, 7, 80, 100, 15)
        .item(WC_TABCONTROLW, 0, L"", WS_TABSTOP, 109, 7, 100, 120, 40)
        .item(WC_LISTVIEWW, 0, L"", LVS_REPORT | WS_BORDER, 110, 140, 100, 100, 40)
        .item(kButton, L"Options", BS_GROUPBOX, 111, 130, 150, 60, 30)
        .item(0x84, L"", SBS_HORZ | WS_TABSTOP, 112, 7, 150, 100, 10)
        .item(kButton, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 200, 180, 50, 14);
    std::vector<std::string> heard;
    g_heard = &heard;
    Automation ui;
    ui.then("fill the form", [](Automation& a) {
        a.click(a.require(101));
        a.click(a.require(102));
        // Two steps of the up-down, each recorded as its own scroll entry.
        a.spin(a.require(107), 2);
        a.select(a.require(104), L"Glossy");
        a.select(a.require(105), 1);
        a.moveTrackBar(a.require(108), 7);
        a.selectTab(a.require(109), L"More");
        a.focus(a.require(112));
        a.pressKey(VK_RIGHT);
        // Return activates the default push button, IDOK (1), giving "command 1 0" and ending the
        // dialog.
        a.pressKey(VK_RETURN);
    });
    ASSERT_EQ(DialogBoxIndirectParamW(nullptr, t.get(), nullptr, FormProc, 0), IDOK);
    g_heard = nullptr;
    // Exactly one occurrence is required, so a repeated notification fails as surely as a missing
    // one.
    auto heardOnce = [&](const std::string& entry) { return std::count(heard.begin(), heard.end(), entry) == 1; };
    EXPECT_TRUE(heardOnce("command 101 0"));
    EXPECT_TRUE(heardOnce("command 102 0"));
    // The two spin steps report the same code, so this entry is counted instead of checked with
    // heardOnce.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "scroll 107 4"), 2);
    EXPECT_TRUE(heardOnce("command 104 1"));
    EXPECT_TRUE(heardOnce("command 105 1"));
    EXPECT_TRUE(heardOnce("scroll 108 4"));
    EXPECT_TRUE(heardOnce("notify 109 " + std::to_string(static_cast<int>(TCN_SELCHANGE))));
    EXPECT_TRUE(heardOnce("scroll 112 1"));
    EXPECT_TRUE(heardOnce("command 1 0"));
}

} // namespace
