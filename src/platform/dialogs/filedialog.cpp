// The file open and save dialogs: a name field, a type list from the filter, and the caller's hook
// as a child dialog that hears CDN_INITDONE, CDN_TYPECHANGE and CDN_FILEOK.
#include "../dialogs/commondialog.h"
#include "../dialogs/dialogstate.h"
#include "../dialogs/dialogtemplate.h"
#include "win32/commctrl.h"
#include "win32/commdlg.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform::detail {

namespace {

// Any structure at least as large as the fields before pvReserved passes the size check, so the
// shorter layout that ends there is accepted.
constexpr DWORD kMinimumSize = offsetof(OPENFILENAMEW, pvReserved);
constexpr wchar_t kHookProperty[] = L"#FileDialogHook";

// Lives on Run's stack. Its address reaches FileDialogProc as the WM_INITDIALOG parameter and is
// kept as a window property while RunModalDialog runs.
struct FileDialog {
    OPENFILENAMEW* ofn;
    bool save;
    HWND hook = nullptr;
    std::vector<std::pair<std::wstring, std::wstring>> filters; // shown name, patterns
    std::wstring defaultExtension;
};

// Set only around creating the hook child. Messages that arrive before the property is stored,
// such as WM_INITDIALOG, still find the hook this way.
thread_local LPOFNHOOKPROC g_creatingHook = nullptr;

// The hook answers like a dialog procedure; its return type differs, so it is called through this.
INT_PTR CALLBACK HookWrapper(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The first message that finds no property stores the pending hook on the window, so later
    // messages still reach it after Run clears g_creatingHook.
    auto hook = reinterpret_cast<LPOFNHOOKPROC>(GetPropW(dialog, kHookProperty));
    if (!hook && g_creatingHook) {
        hook = g_creatingHook;
        SetPropW(dialog, kHookProperty, reinterpret_cast<HANDLE>(hook));
    }
    // With no hook the wrapper answers FALSE, leaving default dialog handling in place.
    return hook ? static_cast<INT_PTR>(hook(dialog, msg, wParam, lParam)) : FALSE;
}

// Example: "Text\0*.txt\0All\0*.*\0\0" gives the two pairs (Text, *.txt) and (All, *.*). A null
// filter gives no pairs.
std::vector<std::pair<std::wstring, std::wstring>> ParseFilter(LPCWSTR filter) {
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    // A run of NUL-terminated name/pattern pairs ending with an empty string.
    for (LPCWSTR p = filter; p && *p;) {
        std::wstring name = p;
        p += name.size() + 1;
        // A name with no pattern after it ends the list without adding a pair.
        if (!*p) {
            break;
        }
        std::wstring pattern = p;
        p += pattern.size() + 1;
        pairs.emplace_back(std::move(name), std::move(pattern));
    }
    return pairs;
}

// The hook answers through its own DWLP_MSGRESULT, which is read back after the send. Without a
// hook the answer is 0, which never keeps the dialog open.
LRESULT NotifyHook(HWND dialog, FileDialog* fd, UINT code) {
    if (!fd->hook) {
        return 0;
    }
    OFNOTIFYW nm{};
    nm.hdr.hwndFrom = dialog;
    nm.hdr.code = code;
    nm.lpOFN = fd->ofn;
    SendMessageW(fd->hook, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    return GetWindowLongPtrW(fd->hook, DWLP_MSGRESULT);
}

std::wstring FieldText(HWND dialog) {
    HWND edit = GetDlgItem(dialog, IDC_FILEDLG_NAMEEDIT);
    // Sized one past the length for the terminator, then shrunk to the count actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Both separators count, e.g. "C:\dir\a.txt" gives 7 and a bare "a.txt" gives 0.
size_t NameStart(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? 0 : slash + 1;
}

// Checks run in order: existence, then the parent folder, then the overwrite question. The first
// one that fails shows its message and keeps the dialog open. For the overwrite case, only a Yes
// lets the save go on.
bool Validate(HWND dialog, FileDialog* fd, const std::wstring& path) {
    const DWORD flags = fd->ofn->Flags;
    const std::filesystem::path file(path);
    LPCWSTR title = fd->save ? L"Save As" : L"Open";
    if ((flags & OFN_FILEMUSTEXIST) && !std::filesystem::exists(file)) {
        MessageBoxW(dialog, (path + L"\nFile not found.\nCheck the file name and try again.").c_str(), title,
                    MB_OK | MB_ICONWARNING);
        return false;
    }
    if ((flags & OFN_PATHMUSTEXIST) && file.has_parent_path() && !std::filesystem::is_directory(file.parent_path())) {
        MessageBoxW(dialog, (path + L"\nPath does not exist.\nCheck the path and try again.").c_str(), title,
                    MB_OK | MB_ICONWARNING);
        return false;
    }
    if (fd->save && (flags & OFN_OVERWRITEPROMPT) && std::filesystem::exists(file)) {
        return MessageBoxW(dialog, (path + L" already exists.\nDo you want to replace it?").c_str(), L"Confirm Save As",
                           MB_YESNO | MB_ICONWARNING) == IDYES;
    }
    return true;
}

// Hands the chosen path back; a buffer too small is an error, never a cut path.
bool Return(FileDialog* fd, const std::wstring& path) {
    OPENFILENAMEW* ofn = fd->ofn;
    // When the buffer is too small, its first unit receives the size needed, terminator included,
    // e.g. a 300-character path into nMaxFile 260 stores 301.
    if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
        if (ofn->lpstrFile && ofn->nMaxFile >= 1) {
            ofn->lpstrFile[0] = static_cast<WCHAR>(path.size() + 1); // the size it needs
        }
        SetCommonDialogError(FNERR_BUFFERTOOSMALL);
        return false;
    }
    std::copy(path.begin(), path.end(), ofn->lpstrFile);
    ofn->lpstrFile[path.size()] = L'\0';
    const size_t start = NameStart(path);
    const size_t dot = path.find_last_of(L'.');
    ofn->nFileOffset = static_cast<WORD>(start);
    // The extension offset counts only a dot inside the name. For "C:\d\a.txt", start is 5 and the
    // dot is at 6, so the offset is 7. For "C:\d.x\file", the dot lies before the name, so the
    // offset is 0.
    ofn->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot > start ? dot + 1 : 0);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        const std::wstring name = path.substr(start);
        // The title, unlike the full path, is cut silently to fit.
        const size_t n = std::min<size_t>(name.size(), ofn->nMaxFileTitle - 1);
        std::copy_n(name.data(), n, ofn->lpstrFileTitle);
        ofn->lpstrFileTitle[n] = L'\0';
    }
    return true;
}

// An empty field only beeps. The default extension is added only when the name part has no dot,
// e.g. "notes" with "txt" becomes "notes.txt".
void OnOk(HWND dialog, FileDialog* fd) {
    std::wstring path = FieldText(dialog);
    if (path.empty()) {
        MessageBeep(0);
        return;
    }
    if (!fd->defaultExtension.empty() && path.find(L'.', NameStart(path)) == std::wstring::npos) {
        path += L"." + fd->defaultExtension;
    }
    if (!Validate(dialog, fd, path)) {
        return;
    }
    // The final path is written back before CDN_FILEOK, so a hook that asks with CDM_GETFILEPATH
    // sees the extended name.
    SetWindowTextW(GetDlgItem(dialog, IDC_FILEDLG_NAMEEDIT), path.c_str());
    if (NotifyHook(dialog, fd, CDN_FILEOK)) {
        return; // the hook keeps the dialog open
    }
    // A path that does not fit ends with IDABORT, which Run reports as FALSE.
    EndDialog(dialog, Return(fd, path) ? IDOK : IDABORT);
}

// Dialog procedures hand message results through DWLP_MSGRESULT; returning TRUE makes that value
// the answer.
INT_PTR Answer(HWND dialog, LRESULT value) {
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, value);
    return TRUE;
}

// Always answers the size needed including the terminator, even with no buffer, e.g. text "abc"
// with size 2 copies "a" and answers 4.
LRESULT CopyOut(const std::wstring& text, WPARAM size, LPARAM buffer) {
    if (buffer && size > 0) {
        const size_t n = std::min<size_t>(text.size(), size - 1);
        std::copy_n(text.data(), n, reinterpret_cast<LPWSTR>(buffer));
        reinterpret_cast<LPWSTR>(buffer)[n] = L'\0';
    }
    return static_cast<LRESULT>(text.size() + 1);
}

// Messages that arrive before WM_INITDIALOG stores the state get FALSE.
INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    constexpr wchar_t kState[] = L"#FileDialog";
    if (msg == WM_INITDIALOG) {
        auto* fd = reinterpret_cast<FileDialog*>(lParam);
        SetPropW(dialog, kState, fd);
        MarkCommonDialog(dialog, CommonDialogKind::File);
        HWND types = GetDlgItem(dialog, IDC_FILEDLG_TYPECOMBO);
        for (const auto& filter : fd->filters) {
            SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.first.c_str()));
        }
        // nFilterIndex is 1-based; 0 selects the first filter.
        const DWORD index = fd->ofn->nFilterIndex ? fd->ofn->nFilterIndex - 1 : 0;
        SendMessageW(types, CB_SETCURSEL, index, 0);
        if (fd->ofn->lpstrFile && fd->ofn->lpstrFile[0]) {
            SetDlgItemTextW(dialog, IDC_FILEDLG_NAMEEDIT, fd->ofn->lpstrFile);
        }
        return TRUE;
    }
    auto* fd = static_cast<FileDialog*>(GetPropW(dialog, kState));
    if (!fd) {
        return FALSE;
    }
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            OnOk(dialog, fd);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_FILEDLG_TYPECOMBO && HIWORD(wParam) == CBN_SELCHANGE) {
            // The combo index is converted back to the 1-based filter index before the hook hears
            // CDN_TYPECHANGE.
            fd->ofn->nFilterIndex =
                static_cast<DWORD>(SendDlgItemMessageW(dialog, IDC_FILEDLG_TYPECOMBO, CB_GETCURSEL, 0, 0)) + 1;
            NotifyHook(dialog, fd, CDN_TYPECHANGE);
            return TRUE;
        }
        return FALSE;
    case CDM_SETCONTROLTEXT:
        SetDlgItemTextW(dialog, static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam));
        return Answer(dialog, 0);
    case CDM_HIDECONTROL: ShowWindow(GetDlgItem(dialog, static_cast<int>(wParam)), SW_HIDE); return Answer(dialog, 0);
    case CDM_SETDEFEXT:
        fd->defaultExtension = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        return Answer(dialog, 0);
    case CDM_GETFILEPATH: return Answer(dialog, CopyOut(FieldText(dialog), wParam, lParam));
    // The spec is the part after the last separator, e.g. "a.txt" from "C:\d\a.txt"; the folder
    // case below answers "C:\d\".
    case CDM_GETSPEC: {
        const std::wstring path = FieldText(dialog);
        return Answer(dialog, CopyOut(path.substr(NameStart(path)), wParam, lParam));
    }
    case CDM_GETFOLDERPATH: {
        const std::wstring path = FieldText(dialog);
        return Answer(dialog, CopyOut(path.substr(0, NameStart(path)), wParam, lParam));
    }
    default: return FALSE;
    }
}

// Positions are in dialog units; the name edit and the type list share column 70 and width 146.
DialogTemplate BuildTemplate(const FileDialog& fd) {
    DialogTemplate t =
        CommonDialogFrame(fd.ofn->lpstrTitle ? fd.ofn->lpstrTitle : (fd.save ? L"Save As" : L"Open"), 280, 70);
    AddItem(t, L"Static", L"File &name:", SS_LEFT, IDC_FILEDLG_NAMELABEL, 7, 9, 60, 8);
    AddItem(t, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, IDC_FILEDLG_NAMEEDIT, 70, 7, 146, 12);
    AddItem(t, L"Static", L"Files of &type:", SS_LEFT, IDC_FILEDLG_TYPELABEL, 7, 27, 60, 8);
    AddItem(t, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, IDC_FILEDLG_TYPECOMBO, 70, 25, 146, 100);
    AddDefaultAndCancel(t, fd.save ? L"&Save" : L"&Open", 223, 6);
    return t;
}

// Order matters. The main dialog exists before the hook child is created inside it, and
// CDN_INITDONE is sent once the child exists but before the modal loop starts.
BOOL Run(LPOPENFILENAMEW ofn, bool save) {
    SetCommonDialogError(0);
    if (!ofn || ofn->lStructSize < kMinimumSize) {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    FileDialog fd{ofn, save, nullptr, {}, {}};
    fd.filters = ParseFilter(ofn->lpstrFilter);
    fd.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : L"";
    const DialogTemplate t = BuildTemplate(fd);
    HWND dialog = CreateDialogFromTemplate(nullptr, t, ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&fd));
    if (!dialog) {
        SetCommonDialogError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // The child template has no items. It receives the OPENFILENAMEW pointer as its creation
    // parameter, and g_creatingHook is cleared right after creation.
    if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook) {
        DialogTemplate child;
        child.style = WS_CHILD | DS_CONTROL | DS_3DLOOK | WS_VISIBLE;
        g_creatingHook = ofn->lpfnHook;
        fd.hook = CreateDialogFromTemplate(ofn->hInstance, child, dialog, HookWrapper, reinterpret_cast<LPARAM>(ofn));
        g_creatingHook = nullptr;
        NotifyHook(dialog, &fd, CDN_INITDONE);
    }
    // RunModalDialog also destroys the dialog, so fd on this stack frame outlives every message
    // that uses it. Only IDOK counts as success.
    const INT_PTR result = RunModalDialog(dialog, ofn->hwndOwner);
    return result == IDOK;
}

} // namespace

} // namespace platform::detail

// Open and save share Run, which differs only in titles, the Save label and the overwrite check.
BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return platform::detail::Run(ofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return platform::detail::Run(ofn, true); }
