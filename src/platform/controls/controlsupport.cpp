/*
 * Shared plumbing for the standard controls: helpers that send WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
 * WM_MEASUREITEM and colour messages to a control's parent. Each helper takes the control's id
 * from GetDlgCtrlID and finds the parent with GetAncestor. ItemList keeps the items of list and
 * combo boxes in a vector, with case-insensitive sorted insertion and a wrapping prefix search
 * built on two local comparison helpers. CopyItemText and TextArgument translate between those
 * items and the LPARAM arguments of list messages. RegisterControlClasses registers each control's
 * window procedure with the window manager, and InitCommonControlsEx only checks its argument.
 */
#include "../controls/controlsupport.h"

#include "../window/windowmanager.h"

#include <algorithm>
#include <cwctype>

namespace platform::detail {

namespace {

// Compares through towlower. When exact, the lengths must be equal; otherwise the text only has to
// be at least as long as the prefix. So "Apple" matches the prefix "ap" but not exactly, and an
// empty prefix matches every text when not exact.
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix, bool exact) {
    if (exact ? text.size() != prefix.size() : text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::towlower(text[i]) != std::towlower(prefix[i])) {
            return false;
        }
    }
    return true;
}

// Three-way comparison, lowercased character by character. When the common part is equal, the
// shorter string sorts first, so "ab" against "ABC" gives -1.
int CompareNoCase(const std::wstring& a, const std::wstring& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = std::towlower(a[i]);
        const auto y = std::towlower(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

// GA_PARENT yields the containing window rather than an owner, so every notification below goes to
// the window that holds the control.
HWND ParentOf(HWND hwnd) { return GetAncestor(hwnd, GA_PARENT); }

void NotifyCommand(HWND control, WORD code) {
    // The id is cut to a WORD because WM_COMMAND packs the id into the low word of wParam and the
    // notification code into the high word.
    const auto id = static_cast<WORD>(GetDlgCtrlID(control));
    SendMessageW(ParentOf(control), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, UINT code, NMHDR* header) {
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header->code = code;
    // The parent's answer is returned unchanged; ChangeState in the list view treats a nonzero
    // answer as a veto.
    return SendMessageW(ParentOf(control), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

void DrawItemByParent(HWND control, UINT ctlType, UINT itemId, UINT action, UINT state, RECT rect, ULONG_PTR data) {
    // The DC is released only after SendMessageW returns, so the parent has to draw within the
    // call and must not keep the DC.
    HDC dc = GetDC(control);
    DRAWITEMSTRUCT dis{ctlType, static_cast<UINT>(GetDlgCtrlID(control)), itemId, action, state, control, dc, rect,
                       data};
    SendMessageW(ParentOf(control), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    ReleaseDC(control, dc);
}

UINT MeasureItemByParent(HWND control, UINT ctlType, UINT itemId, UINT fallback, ULONG_PTR data) {
    RECT client;
    GetClientRect(control, &client);
    MEASUREITEMSTRUCT mis{
        ctlType, static_cast<UINT>(GetDlgCtrlID(control)), itemId, static_cast<UINT>(client.right), fallback, data};
    SendMessageW(ParentOf(control), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // A parent that writes zero into itemHeight also ends up with the fallback.
    return mis.itemHeight ? mis.itemHeight : fallback;
}

void AskParentForColors(HWND control, UINT msg, HDC dc) {
    SendMessageW(ParentOf(control), msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
}

// Appends when not sorted. When sorted, the item goes before the first existing item that compares
// greater, so equal texts land after those already present; e.g. items "a","c" plus "B" puts "B"
// at index 1.
int ItemList::add(Item item, bool sorted) {
    if (!sorted) {
        items_.push_back(std::move(item));
        return count() - 1;
    }
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const Item& existing) { return CompareNoCase(item.text, existing.text) < 0; });
    // The index is taken before the insert, which invalidates `it`.
    const auto index = static_cast<int>(it - items_.begin());
    items_.insert(it, std::move(item));
    return index;
}

int ItemList::insert(int index, Item item) {
    // -1 and count() both append; any other index outside 0..count()-1 fails with -1.
    if (index == -1 || index == count()) {
        items_.push_back(std::move(item));
        return count() - 1;
    }
    if (!valid(index)) {
        return -1;
    }
    items_.insert(items_.begin() + index, std::move(item));
    return index;
}

bool ItemList::remove(int index) {
    if (!valid(index)) {
        return false;
    }
    items_.erase(items_.begin() + index);
    return true;
}

int ItemList::find(int start, const std::wstring& prefix, bool exact) const {
    const int n = count();
    if (n == 0) {
        return -1;
    }
    // The search begins one past `start`, and a start outside the list (including -1) begins at 0.
    // For example, with n=3 and start=1 the order is 2, 0, 1, so the start item itself is tested
    // last.
    const int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (StartsWithNoCase(at(i).text, prefix, exact)) {
            return i;
        }
    }
    return -1;
}

LRESULT CopyItemText(const ItemList& list, int index, bool hasStrings, LPARAM buffer) {
    if (!list.valid(index) || !buffer) {
        return -1;
    }
    const auto& item = list.at(index);
    // Without strings, the buffer is written as a single ULONG_PTR holding the item's data, and
    // its byte size is returned.
    if (!hasStrings) {
        *reinterpret_cast<ULONG_PTR*>(buffer) = item.data;
        return sizeof(ULONG_PTR);
    }
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    // The text is copied in full, followed by a terminator; the returned count excludes the
    // terminator.
    std::copy(item.text.begin(), item.text.end(), out);
    out[item.text.size()] = L'\0';
    return static_cast<LRESULT>(item.text.size());
}

std::wstring TextArgument(LPARAM lParam, bool hasStrings) {
    // For lists without strings, lParam carries item data rather than a pointer, so it is never
    // read as text.
    if (!hasStrings || !lParam) {
        return {};
    }
    return reinterpret_cast<LPCWSTR>(lParam);
}

void RegisterSystemClass(LPCWSTR name, WNDPROC proc, UINT style) {
    WindowClass wc;
    wc.name = name;
    wc.proc = proc;
    // CS_GLOBALCLASS is added to whatever style each control passes.
    wc.style = style | CS_GLOBALCLASS;
    WindowManager::registerBuiltIn(wc);
}

void RegisterControlClasses() {
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterUpDownClass();
    RegisterTrackBarClass();
    RegisterTabControlClass();
    RegisterToolTipsClass();
    RegisterListViewClass();
    RegisterTreeViewClass();
    RegisterScrollBarClass();
}

} // namespace platform::detail

// Answers TRUE only for a non-null argument whose dwSize equals the structure size.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    // The classes are registered with the window manager; this only checks the request.
    return init && init->dwSize == sizeof(INITCOMMONCONTROLSEX);
}

void InitCommonControls() {}
