// The font dialog: a face and a size chosen from lists.
#include "../dialogs/commondialog.h"
#include "../dialogs/dialogstate.h"
#include "../dialogs/dialogtemplate.h"
#include "win32/commctrl.h"
#include "win32/commdlg.h"
#include "win32/gdi.h"

#include <algorithm>
#include <string>

namespace platform::detail {

namespace {

// Property under which the caller's CHOOSEFONTW pointer is kept for later messages.
constexpr wchar_t kState[] = L"#FontDialog";
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
// The fixed set of faces offered; the face list is created with CBS_SORT, so their order here does
// not matter.
constexpr LPCWSTR kFaces[] = {L"Arial",           L"Courier New", L"Microsoft Sans Serif", L"Segoe UI", L"Tahoma",
                              L"Times New Roman", L"Verdana"};
// Point sizes offered. With CF_LIMITSIZE only those within nSizeMin to nSizeMax are added, e.g. 10
// and 24 keep 10 through 24.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

INT_PTR CALLBACK FontDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* cf = reinterpret_cast<CHOOSEFONTW*>(lParam);
        SetPropW(dialog, kState, cf);
        MarkCommonDialog(dialog, CommonDialogKind::Font);
        HWND faces = GetDlgItem(dialog, IDC_FONTDLG_FACE);
        HWND sizes = GetDlgItem(dialog, IDC_FONTDLG_SIZE);
        for (LPCWSTR face : kFaces) {
            SendMessageW(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
        }
        for (int size : kSizes) {
            if ((cf->Flags & CF_LIMITSIZE) && (size < cf->nSizeMin || size > cf->nSizeMax)) {
                continue;
            }
            SendMessageW(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(size).c_str()));
        }
        // CB_SELECTSTRING looks for an item starting with the face name. If none is found, the
        // face is added and the index CB_ADDSTRING answers is selected.
        if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont) {
            if (SendMessageW(faces, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(cf->lpLogFont->lfFaceName)) < 0) {
                SendMessageW(faces, CB_SETCURSEL,
                             SendMessageW(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cf->lpLogFont->lfFaceName)),
                             0);
            }
        }
        // iPointSize is in tenths of a point, e.g. 120 looks for "12".
        if (cf->iPointSize > 0) {
            SendMessageW(sizes, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(std::to_wstring(cf->iPointSize / 10).c_str()));
        }
        return TRUE;
    }
    auto* cf = static_cast<CHOOSEFONTW*>(GetPropW(dialog, kState));
    // After initialization only WM_COMMAND is handled; everything else gets default processing.
    if (!cf || msg != WM_COMMAND) {
        return FALSE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (LOWORD(wParam) != IDOK) {
        return FALSE;
    }
    const auto faceIndex = static_cast<int>(SendDlgItemMessageW(dialog, IDC_FONTDLG_FACE, CB_GETCURSEL, 0, 0));
    const auto sizeIndex = static_cast<int>(SendDlgItemMessageW(dialog, IDC_FONTDLG_SIZE, CB_GETCURSEL, 0, 0));
    // A missing face or size keeps the dialog open after the warning.
    if (faceIndex < 0 || sizeIndex < 0) {
        MessageBoxW(dialog, L"Choose a font and a size.", L"Font", MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    wchar_t face[LF_FACESIZE + 8] = {};
    wchar_t size[16] = {};
    const auto faceLength =
        SendDlgItemMessageW(dialog, IDC_FONTDLG_FACE, CB_GETLBTEXTLEN, static_cast<WPARAM>(faceIndex), 0);
    // Faces of LF_FACESIZE units or longer are refused before CB_GETLBTEXT, so the copy always
    // fits the buffer with its terminator.
    if (faceLength < 0 || faceLength >= LF_FACESIZE) {
        return TRUE;
    }
    SendDlgItemMessageW(dialog, IDC_FONTDLG_FACE, CB_GETLBTEXT, static_cast<WPARAM>(faceIndex),
                        reinterpret_cast<LPARAM>(face));
    SendDlgItemMessageW(dialog, IDC_FONTDLG_SIZE, CB_GETLBTEXT, static_cast<WPARAM>(sizeIndex),
                        reinterpret_cast<LPARAM>(size));
    // Size items come only from kSizes, so they always parse as integers.
    const int points = std::stoi(size);
    cf->iPointSize = points * 10;
    if (cf->lpLogFont) {
        // The buffer is zero-filled, so copying all LF_FACESIZE units also clears the rest of
        // lfFaceName.
        std::copy_n(face, LF_FACESIZE, cf->lpLogFont->lfFaceName);
        cf->lpLogFont->lfFaceName[LF_FACESIZE - 1] = L'\0';
        // Negative height asks for character height in pixels at 96 DPI, rounded, e.g. 12 points
        // gives (1152 + 36) / 72 = 16, so -16.
        cf->lpLogFont->lfHeight = -((points * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch);
    }
    EndDialog(dialog, IDOK);
    return TRUE;
}

} // namespace

} // namespace platform::detail

// The error code is cleared first, so after a cancel it stays 0. A missing or too-small structure
// sets CDERR_STRUCTSIZE and shows nothing.
BOOL ChooseFontW(LPCHOOSEFONTW cf) {
    using namespace platform::detail;
    SetCommonDialogError(0);
    if (!cf || cf->lStructSize < sizeof(CHOOSEFONTW)) {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // Layout in dialog units. The two labels use id -1 because nothing looks them up.
    DialogTemplate t = CommonDialogFrame(L"Font", 220, 60);
    AddItem(t, L"Static", L"&Font:", SS_LEFT, -1, 7, 7, 100, 8);
    AddItem(t, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, IDC_FONTDLG_FACE, 7, 17, 100,
            120);
    AddItem(t, L"Static", L"&Size:", SS_LEFT, -1, 112, 7, 40, 8);
    AddItem(t, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, IDC_FONTDLG_SIZE, 112, 17, 40, 120);
    AddDefaultAndCancel(t, L"OK", 163, 7);
    return RunCommonDialog(t, cf->hwndOwner, FontDialogProc, reinterpret_cast<LPARAM>(cf));
}
