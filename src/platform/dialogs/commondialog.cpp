/*
 * Keeps what the common dialogs share: a window property marking which kind of common dialog a
 * window is, and a per-thread last error that CommDlgExtendedError returns. It also builds the
 * shared modal frame and the default and Cancel button pair, and creates and runs a dialog
 * modally. Entry points reset the error to 0 first; it then holds until the next
 * SetCommonDialogError on that thread.
 */
#include "../dialogs/commondialog.h"

#include "../dialogs/dialogstate.h"
#include "win32/commdlg.h"

namespace platform::detail {

namespace {

constexpr wchar_t kKindProperty[] = L"#CommonDialogKind";

DWORD& LastError() {
    // thread_local, so dialogs on different threads do not overwrite each other's error.
    thread_local DWORD error = 0;
    return error;
}

} // namespace

void MarkCommonDialog(HWND dialog, CommonDialogKind kind) {
    // The kind is stored as the property's handle value; a window without the mark reads back as
    // kind 0.
    SetPropW(dialog, kKindProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(kind)));
}

CommonDialogKind CommonDialogKindOf(HWND hwnd) {
    return static_cast<CommonDialogKind>(reinterpret_cast<ULONG_PTR>(GetPropW(hwnd, kKindProperty)));
}

void SetCommonDialogError(DWORD error) { LastError() = error; }

DialogTemplate CommonDialogFrame(LPCWSTR title, short cx, short cy) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | DS_CENTER;
    t.title = title;
    t.pointSize = 8;
    t.face = L"MS Shell Dlg";
    t.cx = cx;
    t.cy = cy;
    return t;
}

void AddDefaultAndCancel(DialogTemplate& t, LPCWSTR defaultText, short x, short y) {
    AddItem(t, L"Button", defaultText, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, x, y, 50, 14);
    AddItem(t, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, x, static_cast<short>(y + 18), 50, 14);
}

BOOL RunCommonDialog(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
    HWND dialog = CreateDialogFromTemplate(nullptr, t, owner, proc, param);
    if (!dialog) {
        SetCommonDialogError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // Any result other than IDOK gives FALSE without changing the error.
    return RunModalDialog(dialog, owner) == IDOK;
}

} // namespace platform::detail

DWORD CommDlgExtendedError() { return platform::detail::LastError(); }
