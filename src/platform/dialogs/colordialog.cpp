// The colour dialog: red, green and blue fields.
#include "../dialogs/commondialog.h"
#include "../dialogs/dialogstate.h"
#include "../dialogs/dialogtemplate.h"
#include "win32/commctrl.h"
#include "win32/commdlg.h"

#include <string>

namespace platform::detail {

namespace {

// Property name under which the dialog keeps the caller's CHOOSECOLORW; pressing OK writes
// rgbResult back into that caller-owned structure.
constexpr wchar_t kState[] = L"#ColorDialog";

// Reads one field as unsigned; any non-number, negative value or value above 255 fails and leaves
// out untouched.
bool ReadChannel(HWND dialog, int id, BYTE& out) {
    BOOL ok = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &ok, FALSE);
    if (!ok || value > 255) {
        return false;
    }
    out = static_cast<BYTE>(value);
    return true;
}

INT_PTR CALLBACK ColorDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* cc = reinterpret_cast<CHOOSECOLORW*>(lParam);
        SetPropW(dialog, kState, cc);
        MarkCommonDialog(dialog, CommonDialogKind::Color);
        // Without CC_RGBINIT the fields start at 0, 0, 0 whatever rgbResult holds.
        const COLORREF start = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0;
        SetDlgItemInt(dialog, IDC_COLORDLG_RED, GetRValue(start), FALSE);
        SetDlgItemInt(dialog, IDC_COLORDLG_GREEN, GetGValue(start), FALSE);
        SetDlgItemInt(dialog, IDC_COLORDLG_BLUE, GetBValue(start), FALSE);
        return TRUE;
    }
    // Messages before WM_INITDIALOG find no property and get FALSE, leaving them to default
    // handling.
    auto* cc = static_cast<CHOOSECOLORW*>(GetPropW(dialog, kState));
    if (!cc || msg != WM_COMMAND) {
        return FALSE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (LOWORD(wParam) != IDOK) {
        return FALSE;
    }
    BYTE r = 0;
    BYTE g = 0;
    BYTE b = 0;
    // Fields are checked red, green, blue and the first failure stops; the warning keeps the
    // dialog open and rgbResult unchanged.
    if (!ReadChannel(dialog, IDC_COLORDLG_RED, r) || !ReadChannel(dialog, IDC_COLORDLG_GREEN, g) ||
        !ReadChannel(dialog, IDC_COLORDLG_BLUE, b)) {
        MessageBoxW(dialog, L"Enter a whole number from 0 to 255 for each colour.", L"Color", MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    cc->rgbResult = RGB(r, g, b);
    EndDialog(dialog, IDOK);
    return TRUE;
}

} // namespace

} // namespace platform::detail

BOOL ChooseColorW(LPCHOOSECOLORW cc) {
    using namespace platform::detail;
    SetCommonDialogError(0);
    // A null or too-small structure is rejected with CDERR_STRUCTSIZE before any window is made.
    if (!cc || cc->lStructSize < sizeof(CHOOSECOLORW)) {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    DialogTemplate t = CommonDialogFrame(L"Color", 150, 80);
    const std::pair<int, LPCWSTR> channels[] = {
        {IDC_COLORDLG_RED, L"&Red:"}, {IDC_COLORDLG_GREEN, L"&Green:"}, {IDC_COLORDLG_BLUE, L"Bl&ue:"}};
    // Rows sit 16 dialog units apart, so the edits start at y 7, 23 and 39, each label 2 units
    // below its edit's top.
    short y = 7;
    for (const auto& [id, label] : channels) {
        AddItem(t, L"Static", label, SS_LEFT, -1, 7, static_cast<short>(y + 2), 30, 8);
        AddItem(t, L"Edit", L"", ES_NUMBER | WS_BORDER | WS_TABSTOP, id, 40, y, 30, 12);
        y = static_cast<short>(y + 16);
    }
    AddDefaultAndCancel(t, L"OK", 93, 7);
    // TRUE only when the dialog ended with IDOK.
    return RunCommonDialog(t, cc->hwndOwner, ColorDialogProc, reinterpret_cast<LPARAM>(cc));
}
