/*
 * Shows COMPROPSHEETUI option items as one property sheet page. createPage hands
 * CreatePropertySheetPageW an in-memory empty dialog template with this object in lParam; the
 * page's WM_INITDIALOG stores the object as a window property and builds a container and tree
 * view. Page notifications and item changes reach the caller's pfnCallBack through callBack.
 * focusItem and changeItem start from the tree view window, find the object through the same
 * property, look items up by visible name, update Sel and Flags, and tell the sheet the page
 * changed. The object must outlive the page, whose description points into its template and title.
 */
#include "../dialogs/treeviewpage.h"

#include "win32/commctrl.h"

#include <cstring>

namespace platform::detail {

namespace {

constexpr wchar_t kPageProperty[] = L"#TreeViewPage";
constexpr short kPageWidth = 252;
constexpr short kPageHeight = 218;
constexpr int kMargin = 7;

// Appends the raw bytes of value in host byte order.
template <typename T>
void Put(std::vector<BYTE>& out, T value) {
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// Appends UTF-16 characters and a terminating zero; an empty string writes a single zero word,
// which in a dialog template means no menu, the default class or no caption.
void PutString(std::vector<BYTE>& out, const wchar_t* text) {
    for (; *text; ++text) {
        Put<WCHAR>(out, *text);
    }
    Put<WCHAR>(out, 0);
}

// An empty page template; the page builds its container and tree view itself.
std::vector<BYTE> EmptyPageTemplate() {
    // Header, then menu, class and caption, then point size and face because DS_SETFONT is set.
    // cdit stays 0, so no item records follow.
    std::vector<BYTE> bytes;
    DLGTEMPLATE header{};
    header.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    header.cx = kPageWidth;
    header.cy = kPageHeight;
    bytes.resize(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    PutString(bytes, L""); // menu
    PutString(bytes, L""); // class
    PutString(bytes, L""); // caption
    Put<WORD>(bytes, 8);
    PutString(bytes, L"MS Shell Dlg");
    return bytes;
}

// Items without a type pointer are never push buttons.
bool IsPushButton(const OPTITEM& item) { return item.pOptType && item.pOptType->Type == TVOT_PUSHBUTTON; }

} // namespace

TreeViewPage::TreeViewPage(const COMPROPSHEETUI& ui) : ui_(ui), template_(EmptyPageTemplate()) {
    // Only a real string names the page; null and resource ids fall back to "Advanced".
    title_ = ui.pOptItemName && !IS_INTRESOURCE(ui.pOptItemName) ? ui.pOptItemName : L"Advanced";
}

HPROPSHEETPAGE TreeViewPage::createPage() {
    PROPSHEETPAGEW psp{};
    psp.dwSize = sizeof psp;
    psp.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
    psp.hInstance = ui_.hInstCaller;
    // pResource and pszTitle point into this object's members; only the PROPSHEETPAGEW itself is
    // copied, so the object must stay alive while the page handle is in use.
    psp.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(template_.data());
    psp.pszTitle = title_.c_str();
    psp.pfnDlgProc = PageProc;
    psp.lParam = reinterpret_cast<LPARAM>(this);
    return CreatePropertySheetPageW(&psp);
}

// Returns CPSUICB_ACTION_NONE when there is no callback. An item of -1 passes a null pCurItem, and
// hDlg stays null until build runs.
LONG TreeViewPage::callBack(WORD reason, int item, LONG oldSelection) {
    if (!ui_.pfnCallBack) {
        return CPSUICB_ACTION_NONE;
    }
    CPSUICBPARAM param{};
    param.cbSize = sizeof param;
    param.Reason = reason;
    param.hDlg = page_;
    param.pOptItem = ui_.pOptItem;
    param.cOptItem = ui_.cOptItem;
    param.Flags = ui_.Flags;
    param.pCurItem = item >= 0 ? &ui_.pOptItem[item] : nullptr;
    param.OldSel = oldSelection;
    param.UserData = ui_.UserData;
    return ui_.pfnCallBack(&param);
}

// Returns the first visible item whose name equals name; hidden items and resource-id names never
// match, and no match gives -1.
int TreeViewPage::findItem(const std::wstring& name) const {
    for (int i = 0; i < ui_.cOptItem; ++i) {
        const OPTITEM& item = ui_.pOptItem[i];
        if (!(item.Flags & OPTIF_HIDE) && item.pName && !IS_INTRESOURCE(item.pName) && name == item.pName) {
            return i;
        }
    }
    return -1;
}

void TreeViewPage::build(HWND page) {
    page_ = page;
    RECT client;
    GetClientRect(page, &client);
    HWND container =
        CreateWindowExW(WS_EX_CONTROLPARENT, WC_DIALOG, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                        page, reinterpret_cast<HMENU>(IDD_TREEVIEW_PAGE_ITEM), nullptr, nullptr);
    HWND tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, kMargin,
                                kMargin, client.right - 2 * kMargin, client.bottom - 2 * kMargin, container,
                                reinterpret_cast<HMENU>(IDD_TREEVIEW_CONTROL), nullptr, nullptr);
    // Storing the object on the tree view lets FromTree reach it from the tree window alone.
    SetPropW(tree, kPageProperty, this);
    // The last item flagged OPTIF_INITIAL_TVITEM becomes the focused item; with none, focused_
    // keeps its value.
    for (int i = 0; i < ui_.cOptItem; ++i) {
        if (ui_.pOptItem[i].Flags & OPTIF_INITIAL_TVITEM) {
            focused_ = i;
        }
    }
}

INT_PTR CALLBACK TreeViewPage::PageProc(HWND page, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // lParam here is the sheet's copy of the page description, whose lParam holds this object.
        auto* self = reinterpret_cast<TreeViewPage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        SetPropW(page, kPageProperty, self);
        self->build(page);
        return TRUE;
    }
    auto* self = static_cast<TreeViewPage*>(GetPropW(page, kPageProperty));
    if (!self || msg != WM_NOTIFY) {
        return FALSE;
    }
    LRESULT answer = 0;
    switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
    // The callback's result is ignored and 0 is always answered, so this page never refuses
    // activation or leaving.
    case PSN_SETACTIVE: self->callBack(CPSUICB_REASON_SETACTIVE, self->focused_, 0); break;
    case PSN_KILLACTIVE: self->callBack(CPSUICB_REASON_KILLACTIVE, self->focused_, 0); break;
    case PSN_APPLY:
        // Only CPSUICB_ACTION_NO_APPLY_EXIT rejects; PSNRET_INVALID makes the sheet show this page
        // and stop applying.
        if (self->callBack(CPSUICB_REASON_APPLYNOW, -1, 0) == CPSUICB_ACTION_NO_APPLY_EXIT) {
            answer = PSNRET_INVALID;
        }
        break;
    default: return FALSE;
    }
    SetWindowLongPtrW(page, DWLP_MSGRESULT, answer);
    return TRUE;
}

TreeViewPage* TreeViewPage::FromTree(HWND treeView) {
    return static_cast<TreeViewPage*>(GetPropW(treeView, kPageProperty));
}

TreeViewPage::Result TreeViewPage::focusItem(HWND treeView, const std::wstring& name) {
    TreeViewPage* self = FromTree(treeView);
    const int index = self ? self->findItem(name) : -1;
    if (index < 0) {
        return Result::NoSuchItem;
    }
    SetFocus(treeView);
    self->focused_ = index;
    OPTITEM& item = self->ui_.pOptItem[index];
    // Only items with OPTIF_CALLBACK report focus, passing their current Sel as the old selection.
    if (item.Flags & OPTIF_CALLBACK) {
        self->callBack(CPSUICB_REASON_OPTITEM_SETFOCUS, index, item.Sel);
    }
    return Result::Done;
}

// Disabled items are refused before anything changes. Push buttons fire CPSUICB_REASON_PUSHBUTTON
// and keep their Sel. Other items take the new Sel and OPTIF_CHANGED, and the callback sees the
// old value: Sel 0 changed to 2 passes OldSel 0.
TreeViewPage::Result TreeViewPage::changeItem(HWND treeView, const std::wstring& name, LONG selection) {
    TreeViewPage* self = FromTree(treeView);
    const int index = self ? self->findItem(name) : -1;
    if (index < 0) {
        return Result::NoSuchItem;
    }
    OPTITEM& item = self->ui_.pOptItem[index];
    if (item.Flags & OPTIF_DISABLED) {
        return Result::Disabled;
    }
    // Focusing first makes the callback order SETFOCUS, then PUSHBUTTON or SEL_CHANGED.
    focusItem(treeView, name);
    if (IsPushButton(item)) {
        self->callBack(CPSUICB_REASON_PUSHBUTTON, index, item.Sel);
        return Result::Done;
    }
    const LONG old = item.Sel;
    item.Sel = selection;
    item.Flags |= OPTIF_CHANGED;
    if (item.Flags & OPTIF_CALLBACK) {
        self->callBack(CPSUICB_REASON_SEL_CHANGED, index, old);
    }
    // The page's parent is the sheet frame, which marks this page changed and enables Apply.
    SendMessageW(GetParent(self->page_), PSM_CHANGED, reinterpret_cast<WPARAM>(self->page_), 0);
    return Result::Done;
}

} // namespace platform::detail
