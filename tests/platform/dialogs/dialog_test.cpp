/*
 * Runs modal and modeless dialogs built by TemplateBuilder, plus message boxes, while Automation
 * steps queued with then act inside the modal loop and answerMessageBox answers boxes.
 * TestDialogProc keeps the DialogLog pointer passed at creation, logs commands, and ends the
 * dialog with 100 for OK and 200 for Cancel, so each test can tell which way it was left.
 * ThreeFieldDialog gives three edits, the middle one disabled, then OK as default button and
 * Cancel, which the focus, default-button and dialog-unit tests rely on. The last test installs a
 * message filter hook through globals because the hook callback has no user data.
 */
#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

using platform::Automation;
using platform::AutomationError;
using namespace platform::testing;

namespace {

struct DialogLog {
    std::vector<std::string> events;
    // Set in WM_INITDIALOG, so a test can check that the creation parameter reached the procedure.
    LPARAM initParam = 0;
};

// Ends on OK and Cancel; answers WM_NOTIFY through DWLP_MSGRESULT and colours directly.
INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // DWLP_USER is empty until WM_INITDIALOG stores the pointer, so messages sent earlier see
    // null, which the WM_COMMAND branch checks.
    auto* log = reinterpret_cast<DialogLog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        reinterpret_cast<DialogLog*>(lParam)->initParam = lParam;
        // TRUE lets the dialog manager put the focus on the first enabled tab stop, edit 10.
        return TRUE;
    case WM_COMMAND:
        if (log) {
            log->events.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
        }
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // EndDialog only marks the dialog; the modal call returns this code once the procedure
            // has returned.
            EndDialog(dialog, LOWORD(wParam) == IDOK ? 100 : 200);
        }
        return TRUE;
    // The procedure's own return only tells the dialog manager the message was handled, so 42 has
    // to travel through DWLP_MSGRESULT.
    case WM_NOTIFY: SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 42); return TRUE;
    // WM_CTLCOLORSTATIC is among the few messages whose procedure return is passed on as the
    // result, so SendMessageW sees 77.
    case WM_CTLCOLORSTATIC: return 77;
    default: return FALSE;
    }
}

TemplateBuilder ThreeFieldDialog() {
    // Positions and sizes are dialog units, scaled by the dialog font into pixels when the dialog
    // is created.
    TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 100, L"Test dialog");
    t.item(kEdit, L"", WS_TABSTOP | WS_BORDER, 10, 10, 10, 80, 12)
        .item(kEdit, L"", WS_TABSTOP | WS_BORDER | WS_DISABLED, 11, 10, 26, 80, 12)
        .item(kEdit, L"", WS_TABSTOP | WS_BORDER, 12, 10, 42, 80, 12)
        .item(kButton, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 140, 10, 50, 14)
        .item(kButton, L"Cancel", WS_TABSTOP, IDCANCEL, 140, 30, 50, 14);
    return t;
}

class DialogTest : public ::testing::Test {
protected:
    Automation ui;
    DialogLog log;
};

TEST_F(DialogTest, ModalDialogEndsWithTheCodeOfTheWayItWasLeft) {
    struct Case {
        const char* name;
        std::function<void(Automation&)> leave;
        INT_PTR expected;
    };
    const std::vector<Case> cases = {
        {"OK button", [](Automation& a) { a.pressOk(); }, 100},
        {"Cancel button", [](Automation& a) { a.pressCancel(); }, 200},
        {"Enter presses the default button", [](Automation& a) { a.pressKey(VK_RETURN); }, 100},
        {"Escape presses Cancel", [](Automation& a) { a.pressKey(VK_ESCAPE); }, 200},
        {"close box asks for Cancel", [](Automation& a) { a.closeWindow(); }, 200},
    };
    const TemplateBuilder t = ThreeFieldDialog();
    for (const Case& c : cases) {
        // then queues the way out before the blocking call, so the step runs inside that case's
        // own dialog's modal loop.
        ui.then(c.name, c.leave);
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, t.get(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&log)),
                  c.expected)
            << c.name;
    }
    EXPECT_EQ(log.initParam, reinterpret_cast<LPARAM>(&log));
}

TEST_F(DialogTest, TabWalksEnabledTabStopsAndWraps) {
    const TemplateBuilder t = ThreeFieldDialog();
    std::vector<int> focusTrail;
    auto note = [&](Automation& a) {
        focusTrail.push_back(GetDlgCtrlID(GetFocus()));
        (void)a;
    };
    ui.then("note", note)
        .then("tab", [](Automation& a) { a.pressKey(VK_TAB); })
        .then("note", note)
        .then("tab", [](Automation& a) { a.pressKey(VK_TAB); })
        .then("note", note)
        .then("tab", [](Automation& a) { a.pressKey(VK_TAB); })
        .then("tab", [](Automation& a) { a.pressKey(VK_TAB); })
        .then("note", note)
        .then("back", [](Automation& a) { a.pressKey(VK_TAB, MOD_SHIFT); })
        .then("note", note)
        .then("leave", [](Automation& a) { a.pressCancel(); });
    DialogBoxIndirectParamW(nullptr, t.get(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&log));
    // Start on 10; Tab skips disabled 11 to 12, then OK; two more Tabs pass Cancel and wrap to 10;
    // Shift+Tab goes back to Cancel.
    EXPECT_EQ(focusTrail, (std::vector<int>{10, 12, IDOK, 10, IDCANCEL}));
}

TEST_F(DialogTest, NextDialogControlMovesTheFocusToAControlOrTheNextTabStop) {
    const TemplateBuilder t = ThreeFieldDialog();
    HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&log));
    ShowWindow(dialog, SW_SHOW);
    // A handle with lParam TRUE focuses that control; with FALSE, wParam 0 moves to the next tab
    // stop and a nonzero wParam to the previous one, so 12 goes to OK and back to 12.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 12)), TRUE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 12));
    SendMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    SendMessageW(dialog, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 12));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, DialogProcedureAnswersThroughMsgResultExceptForColours) {
    const TemplateBuilder t = ThreeFieldDialog();
    HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&log));
    ASSERT_NE(dialog, nullptr);
    NMHDR nm{dialog, 0, 0};
    EXPECT_EQ(SendMessageW(dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)), 42);
    EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 0), 77);
    // BS_DEFPUSHBUTTON on OK makes it the default, reported as MAKELONG(IDOK, DC_HASDEFID).
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, DialogUnitsFollowTheDialogFont) {
    const TemplateBuilder t = ThreeFieldDialog();
    HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&log));
    RECT r{4, 8, 40, 16};
    ASSERT_TRUE(MapDialogRect(dialog, &r));
    EXPECT_EQ(r.left, 6); // 8-point dialog font: 6 by 13 pixels per 4 by 8 units
    EXPECT_EQ(r.top, 13);
    EXPECT_EQ(r.right, 60);
    EXPECT_EQ(r.bottom, 26);
    RECT client;
    GetClientRect(dialog, &client);
    // 200 by 100 units: 200 * 6 / 4 = 300 and 100 * 13 / 8 = 162.5, rounded to 163; the 80-unit
    // edit below is 120 pixels wide.
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 163);
    RECT edit;
    GetWindowRect(GetDlgItem(dialog, 12), &edit);
    EXPECT_EQ(edit.right - edit.left, 120);
    const LRESULT font = SendMessageW(dialog, WM_GETFONT, 0, 0);
    EXPECT_NE(font, 0);
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, 12), WM_GETFONT, 0, 0), font); // every control gets the dialog font
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ADisabledOwnerCannotBeClickedWhileTheModalDialogRuns) {
    // The modal call disables this owner while it runs, so the step's click must fail, and enables
    // it again when the dialog ends.
    RecordingParent owner;
    HWND button = owner.child(L"Button", BS_PUSHBUTTON, 5);
    const TemplateBuilder t = ThreeFieldDialog();
    std::string error;
    ui.then("click the owner", [&](Automation& a) {
          try {
              a.click(button);
          } catch (const AutomationError& e) {
              error = e.what();
          }
      }).then("leave", [](Automation& a) { a.pressOk(); });
    DialogBoxIndirectParamW(nullptr, t.get(), owner.hwnd, TestDialogProc, reinterpret_cast<LPARAM>(&log));
    EXPECT_NE(error.find("disabled"), std::string::npos) << error;
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
}

TEST_F(DialogTest, AModalDialogWithoutStepsFailsInsteadOfWaiting) {
    // The test expects that, with no queued step, 50 ms of idleness raises an AutomationError
    // naming the dialog's caption.
    ui.setIdleTimeout(std::chrono::milliseconds(50));
    const TemplateBuilder t = ThreeFieldDialog();
    try {
        DialogBoxIndirectParamW(nullptr, t.get(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&log));
        FAIL() << "the dialog ended by itself";
    } catch (const AutomationError& e) {
        EXPECT_NE(std::string(e.what()).find("Test dialog"), std::string::npos) << e.what();
    }
    // Afterwards no visible dialog holding edit 10 may be left in front.
    EXPECT_TRUE(ui.front() == nullptr || !IsWindowVisible(ui.front()) || GetDlgItem(ui.front(), 10) == nullptr);
}

TEST_F(DialogTest, AnImpossibleStepNamesTheControl) {
    const TemplateBuilder t = ThreeFieldDialog();
    ui.then("type into the disabled field", [](Automation& a) { a.type(a.require(11), L"x"); });
    try {
        DialogBoxIndirectParamW(nullptr, t.get(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&log));
        FAIL() << "typing into a disabled field succeeded";
    } catch (const AutomationError& e) {
        // The message must name the control by its id and say why the step is impossible.
        EXPECT_NE(std::string(e.what()).find("id=11"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("disabled"), std::string::npos) << e.what();
    }
}

TEST_F(DialogTest, MessageBoxesAreRecordedAndAnswered) {
    ui.answerMessageBox(IDNO).answerMessageBox(IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, L"Replace the file?", L"Confirm", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"Done.", nullptr, MB_OK), IDOK);
    const auto& boxes = ui.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Replace the file?");
    EXPECT_EQ(boxes[0].caption, L"Confirm");
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[0].answer, IDNO);
    // A null caption is shown as the Windows default, "Error".
    EXPECT_EQ(boxes[1].caption, L"Error");
}

TEST_F(DialogTest, EscapeAnswersOkOnlyWhereThereIsNoOtherWayOut) {
    ui.then("escape", [](Automation& a) { a.pressKey(VK_ESCAPE); });
    EXPECT_EQ(MessageBoxW(nullptr, L"Note", L"Info", MB_OK), IDOK);
    // A yes/no question cannot be escaped: the box stays until a button is pressed.
    ui.then("escape", [](Automation& a) { a.pressKey(VK_ESCAPE); }).answerMessageBox(IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, L"Sure?", L"Ask", MB_YESNO), IDYES);
}

TEST_F(DialogTest, AnsweringWithAMissingButtonFails) {
    ui.answerMessageBox(IDCANCEL);
    // A yes/no box has no Cancel button, so that answer cannot be given.
    EXPECT_THROW(MessageBoxW(nullptr, L"Sure?", L"Ask", MB_YESNO), AutomationError);
}

HHOOK g_hook = nullptr;
std::vector<int>* g_filterCodes = nullptr;

// Records the filter code of each key-down seen in a modal loop; as a plain callback it reaches
// its state through g_hook and g_filterCodes.
LRESULT CALLBACK FilterHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (g_filterCodes && msg->message == WM_KEYDOWN) {
        g_filterCodes->push_back(code);
        if (msg->wParam == VK_ESCAPE) {
            return 1; // swallowed: the dialog never sees Escape
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

TEST_F(DialogTest, MessageFilterHookSeesModalInputAndCanSwallowIt) {
    std::vector<int> codes;
    g_filterCodes = &codes;
    g_hook = SetWindowsHookExW(WH_MSGFILTER, FilterHook, nullptr, 0);
    const TemplateBuilder t = ThreeFieldDialog();
    ui.then("escape", [](Automation& a) { a.pressKey(VK_ESCAPE); }).then("enter", [](Automation& a) {
        a.pressKey(VK_RETURN);
    });
    // Escape is swallowed, so the dialog stays open and Enter presses OK for 100.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, t.get(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&log)), 100);
    ui.answerMessageBox(IDOK);
    // Answered by answerMessageBox with no key-down recorded, so this box adds no code; the keyed
    // Enter in the next box adds MSGF_MESSAGEBOX.
    MessageBoxW(nullptr, L"x", L"y", MB_OK);
    ui.then("enter", [](Automation& a) { a.pressKey(VK_RETURN); });
    MessageBoxW(nullptr, L"x", L"y", MB_OK);
    UnhookWindowsHookEx(g_hook);
    g_filterCodes = nullptr;
    EXPECT_EQ(codes, (std::vector<int>{MSGF_DIALOGBOX, MSGF_DIALOGBOX, MSGF_MESSAGEBOX}));
}

} // namespace
