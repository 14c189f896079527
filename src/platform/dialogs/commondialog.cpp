#include "../dialogs/commondialog.h"

#include "win32/commdlg.h"

namespace platform::detail {

namespace {

constexpr wchar_t kKindProperty[] = L"#CommonDialogKind";

DWORD& LastError() {
    thread_local DWORD error = 0;
    return error;
}

} // namespace

void MarkCommonDialog(HWND dialog, CommonDialogKind kind) {
    SetPropW(dialog, kKindProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(kind)));
}

CommonDialogKind CommonDialogKindOf(HWND hwnd) {
    return static_cast<CommonDialogKind>(reinterpret_cast<ULONG_PTR>(GetPropW(hwnd, kKindProperty)));
}

void SetCommonDialogError(DWORD error) { LastError() = error; }

} // namespace platform::detail

DWORD CommDlgExtendedError() { return platform::detail::LastError(); }
