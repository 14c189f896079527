// Message boxes: a small dialog with the text and the buttons its type asks for. Every box shown is
// recorded for the scripted user.
#include "../dialogs/dialogstate.h"
#include "../dialogs/dialogtemplate.h"
#include "../dialogs/modalrecords.h"
#include "platform/automation.h"
#include "win32/commctrl.h"

#include <algorithm>
#include <mutex>
#include <sstream>

namespace platform::detail {

namespace {

// Control id of the static text, kept apart from the button ids that MessageBoxProc turns into
// answers.
constexpr int kTextId = 0xFFFF;
// Window property name that holds the BoxContext pointer from WM_INITDIALOG on; IsMessageBox tests
// only for this property, so any window carrying it counts as a message box.
constexpr wchar_t kMessageBoxMark[] = L"#MessageBox";

struct Button {
    int id;
    LPCWSTR text;
};

// Buttons come in left-to-right order, and BuildTemplate indexes this order with the MB_DEFMASK
// bits. Any type value not listed, MB_OK included, gets a single OK button; MB_YESNO gives Yes
// then No.
std::vector<Button> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, L"&Abort"}, {IDRETRY, L"&Retry"}, {IDIGNORE, L"&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, L"&Yes"}, {IDNO, L"&No"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO: return {{IDYES, L"&Yes"}, {IDNO, L"&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, L"&Retry"}, {IDCANCEL, L"Cancel"}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, L"Cancel"}, {IDTRYAGAIN, L"&Try Again"}, {IDCONTINUE, L"&Continue"}};
    default: return {{IDOK, L"OK"}};
    }
}

// Lives on MessageBoxW's stack for the whole modal loop and is reached only through the window
// property, so it must outlive the box.
struct BoxContext {
    UINT type;
    bool hasCancel;
};

// Any BN_CLICKED ends the dialog with the clicked id as MessageBoxW's answer, except Help, and
// except Cancel when the box has no Cancel button.
INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetPropW(dialog, kMessageBoxMark, reinterpret_cast<HANDLE>(lParam));
        return TRUE;
    }
    // Returning FALSE leaves every other message to the default dialog handling.
    if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) {
        return FALSE;
    }
    const auto* context = static_cast<const BoxContext*>(GetPropW(dialog, kMessageBoxMark));
    int id = LOWORD(wParam);
    // Example: in an MB_YESNO box Escape sends IDCANCEL; hasCancel is false and the type is not
    // MB_OK, so the click is swallowed and the box stays open.
    if (id == IDCANCEL && !context->hasCancel) {
        // Escape and the close box answer OK in a box that has only OK, and nothing otherwise.
        if ((context->type & MB_TYPEMASK) != MB_OK) {
            return TRUE;
        }
        id = IDOK;
    }
    // Help never closes the box; the click is only marked handled.
    if (id == IDHELP) {
        return TRUE;
    }
    EndDialog(dialog, id);
    return TRUE;
}

// Splits on newlines with getline, so a trailing newline adds no empty line; "a\nbb" gives two
// lines, the longest two characters. Empty text gives one empty line so the text keeps one row of
// height.
std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::wstringstream in(text);
    for (std::wstring line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines.empty() ? std::vector<std::wstring>{L""} : lines;
}

std::mutex& RecordMutex() {
    static std::mutex mutex;
    return mutex;
}

// Shared by every thread that shows a box; each access holds RecordMutex.
std::vector<MessageBoxRecord>& Records() {
    static std::vector<MessageBoxRecord> records;
    return records;
}

// Layout is in dialog units. Example: "Hello" with MB_OKCANCEL: longest 5 gives textWidth 28,
// buttonsWidth 2*50+6 = 106, width 106+20 = 126, textHeight 8, cy 8+20+14+10 = 52.
DialogTemplate BuildTemplate(const std::wstring& text, const std::wstring& caption, UINT type) {
    const auto buttons = ButtonsFor(type);
    const auto lines = Lines(text);
    size_t longest = 0;
    for (const auto& line : lines) {
        longest = std::max(longest, line.size());
    }
    constexpr short kButtonWidth = 50;
    constexpr short kButtonGap = 6;
    constexpr short kMargin = 10;
    const int hasHelp = (type & MB_HELP) ? 1 : 0;
    // Help counts toward the row width but is not in ButtonsFor's list, so it is placed after the
    // loop at the right end.
    const int buttonCount = static_cast<int>(buttons.size()) + hasHelp;
    const short buttonsWidth = static_cast<short>(buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap);
    const short textWidth = static_cast<short>(std::min<size_t>(longest * 4 + 8, 300));
    const short width = static_cast<short>(std::max<int>(textWidth, buttonsWidth) + 2 * kMargin);
    const short textHeight = static_cast<short>(lines.size() * 8);
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    if (type & MB_RTLREADING) {
        t.exStyle |= WS_EX_RTLREADING | WS_EX_LAYOUTRTL;
    }
    if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) {
        t.exStyle |= WS_EX_TOPMOST;
    }
    t.cx = width;
    t.cy = static_cast<short>(textHeight + 2 * kMargin + 14 + kMargin);
    t.title = caption;
    t.pointSize = 8;
    t.face = L"MS Shell Dlg";
    AddItem(t, L"Static", text.c_str(), SS_LEFT | SS_NOPREFIX, kTextId, kMargin, kMargin, textWidth, textHeight);
    // MB_DEFBUTTON2 gives index 1. An index past the list marks no button as default, and Help is
    // never the default.
    const UINT defaultIndex = (type & MB_DEFMASK) >> 8;
    // Centers the row: with width 126 and buttonsWidth 106, the first button starts at x 10.
    short x = static_cast<short>((width - buttonsWidth) / 2);
    const short y = static_cast<short>(textHeight + 2 * kMargin);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const DWORD kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        AddItem(t, L"Button", buttons[i].text, kind | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), buttons[i].id, x, y,
                kButtonWidth, 14);
        x = static_cast<short>(x + kButtonWidth + kButtonGap);
    }
    if (hasHelp) {
        AddItem(t, L"Button", L"Help", BS_PUSHBUTTON | WS_TABSTOP, IDHELP, x, y, kButtonWidth, 14);
    }
    return t;
}

} // namespace

// Returns a copy taken under the lock, so callers read it without holding the mutex.
std::vector<MessageBoxRecord> MessageBoxRecords() {
    std::lock_guard lock(RecordMutex());
    return Records();
}

void ClearMessageBoxRecords() {
    std::lock_guard lock(RecordMutex());
    Records().clear();
}

bool IsMessageBox(HWND hwnd) { return GetPropW(hwnd, kMessageBoxMark) != nullptr; }

} // namespace platform::detail

// Null text becomes an empty body and a null caption becomes "Error".
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    using namespace platform::detail;
    const std::wstring body = text ? text : L"";
    const std::wstring title = caption ? caption : L"Error";
    const auto buttons = ButtonsFor(type);
    BoxContext context{type,
                       std::any_of(buttons.begin(), buttons.end(), [](const Button& b) { return b.id == IDCANCEL; })};
    size_t recordIndex;
    {
        std::lock_guard lock(RecordMutex());
        // Recorded before the dialog is created, so the record exists while the box is open, with
        // answer 0 until it closes.
        Records().push_back(platform::MessageBoxRecord{body, title, type, 0});
        recordIndex = Records().size() - 1;
    }
    const DialogTemplate t = BuildTemplate(body, title, type);
    HWND box = CreateDialogFromTemplate(nullptr, t, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&context));
    // On failure the function returns 0, and the record keeps answer 0.
    if (!box) {
        return 0;
    }
    const auto answer = static_cast<int>(RunModalDialog(box, owner, MSGF_MESSAGEBOX));
    std::lock_guard lock(RecordMutex());
    // ClearMessageBoxRecords may run during the modal loop and shrink the list, in which case the
    // answer is not stored.
    if (recordIndex < Records().size()) {
        Records()[recordIndex].answer = answer;
    }
    return answer;
}
