// Report-style list views: columns, rows of sub-item texts, item state with change notifications.
#include "../controls/controlinput.h"
#include "../controls/controlsupport.h"

#include <algorithm>

namespace platform::detail {

namespace {

// Header band height in pixels; rows are laid out below it, and clicks above it are header clicks.
constexpr int kHeaderHeight = 20;
// Fixed row height in pixels for hit testing and item rectangles.
constexpr int kRowHeight = 17;

using CompareFunc = int(CALLBACK*)(LPARAM, LPARAM, LPARAM);

// Per-window state from EnsureState; rows keep their positions, and row indices are positions in
// `rows`.
struct ListViewState : WindowState {
    struct Column {
        std::wstring text;
        int width = 60;
        int format = LVCFMT_LEFT;
    };
    // `texts` holds one string per sub-item and grows on demand through CellText; `state` holds
    // LVIS_ bits.
    struct Row {
        std::vector<std::wstring> texts;
        LPARAM param = 0;
        UINT state = 0;
        int image = -1;
    };
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD extendedStyle = 0;
};

bool ValidRow(const ListViewState* s, int index) { return index >= 0 && index < static_cast<int>(s->rows.size()); }

// Grows the row so any sub-item index can be used, even when only reading, as FillItem does.
std::wstring& CellText(ListViewState::Row& row, int subItem) {
    if (row.texts.size() <= static_cast<size_t>(subItem)) {
        row.texts.resize(static_cast<size_t>(subItem) + 1);
    }
    return row.texts[static_cast<size_t>(subItem)];
}

// Changes one row's state bits, asking first and reporting after, as the control does.
bool ChangeState(HWND hwnd, int index, UINT state, UINT mask) {
    auto* s = StateOf<ListViewState>(hwnd);
    // The caller must pass a valid row index.
    ListViewState::Row& row = s->rows[static_cast<size_t>(index)];
    const UINT old = row.state;
    // Only masked bits change; e.g. old SELECTED|FOCUSED, mask SELECTED, state 0 gives FOCUSED.
    const UINT now = (old & ~mask) | (state & mask);
    // A change that alters no bit sends nothing and counts as success.
    if (now == old) {
        return true;
    }
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.uNewState = now;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = row.param;
    // A nonzero answer to LVN_ITEMCHANGING vetoes the change.
    if (NotifyParent(hwnd, LVN_ITEMCHANGING, &nm.hdr)) {
        return false;
    }
    // State and row are looked up again because the parent's handler ran inside SendMessageW and
    // may have changed the rows or the window.
    if (!(s = StateOf<ListViewState>(hwnd)) || !ValidRow(s, index)) {
        return false;
    }
    s->rows[static_cast<size_t>(index)].state = now;
    InvalidateRect(hwnd, nullptr, TRUE);
    // The same NMLISTVIEW is sent again; NotifyParent rewrites the header's code.
    NotifyParent(hwnd, LVN_ITEMCHANGED, &nm.hdr);
    return true;
}

// Clears selection and focus on every other selected row, then selects and focuses `index`. Each
// ChangeState can run parent code, so `s` is fetched again after every step.
void SelectOnly(HWND hwnd, int index) {
    auto* s = StateOf<ListViewState>(hwnd);
    for (int i = 0; s && i < static_cast<int>(s->rows.size()); ++i) {
        // Only rows currently selected are cleared, so a focused row that is not selected keeps
        // its focus bit.
        if (i != index && (s->rows[static_cast<size_t>(i)].state & LVIS_SELECTED)) {
            ChangeState(hwnd, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        }
        s = StateOf<ListViewState>(hwnd);
    }
    if (s && ValidRow(s, index)) {
        ChangeState(hwnd, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

// A header exists only in report view without LVS_NOCOLUMNHEADER.
bool ShowsHeader(HWND hwnd) {
    const DWORD style = StyleOf(hwnd);
    return (style & LVS_TYPEMASK) == LVS_REPORT && !(style & LVS_NOCOLUMNHEADER);
}

// Columns sit side by side in the header from the left edge, in their order.
RECT HeaderRect(const ListViewState* s, int column) {
    int left = 0;
    for (int i = 0; i < column; ++i) {
        // Negative widths count as zero; e.g. widths 60 and 100 put column 1 at 60 to 160, 0 to
        // 20.
        left += std::max(0, s->columns[static_cast<size_t>(i)].width);
    }
    return RECT{left, 0, left + std::max(0, s->columns[static_cast<size_t>(column)].width), kHeaderHeight};
}

// First column whose span holds x, or -1 left of 0 or past the last column; a zero-width column is
// never hit.
int ColumnAt(const ListViewState* s, int x) {
    for (int i = 0; i < static_cast<int>(s->columns.size()); ++i) {
        const RECT r = HeaderRect(s, i);
        if (x >= r.left && x < r.right) {
            return i;
        }
    }
    return -1;
}

// A header click asks the parent to act on the column (usually to sort by it); a header without
// sort buttons does not take clicks.
void ClickHeader(HWND hwnd, const ListViewState* s, POINT at) {
    const int column = ColumnAt(s, at.x);
    if (column < 0 || (StyleOf(hwnd) & LVS_NOSORTHEADER)) {
        return;
    }
    NMLISTVIEW nm{};
    // iItem -1 marks a header click rather than a row.
    nm.iItem = -1;
    nm.iSubItem = column;
    nm.ptAction = at;
    NotifyParent(hwnd, LVN_COLUMNCLICK, &nm.hdr);
}

// First row with the focus bit, or -1 when none has it.
int FocusedRow(const ListViewState* s) {
    for (size_t i = 0; i < s->rows.size(); ++i) {
        if (s->rows[i].state & LVIS_FOCUSED) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void FillItem(ListViewState::Row& row, LVITEMW* item) {
    // Text is copied only with a buffer and a positive capacity, cut to cchTextMax-1 characters
    // plus a terminator; e.g. capacity 4 turns "Hello" into "Hel".
    if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        const std::wstring& text = CellText(row, item->iSubItem);
        const size_t n = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(text.data(), n, item->pszText);
        item->pszText[n] = L'\0';
    }
    if (item->mask & LVIF_PARAM) {
        item->lParam = row.param;
    }
    if (item->mask & LVIF_STATE) {
        // Only the bits the caller asked for in stateMask are returned.
        item->state = row.state & item->stateMask;
    }
    if (item->mask & LVIF_IMAGE) {
        item->iImage = row.image;
    }
}

LRESULT Message(HWND hwnd, ListViewState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    // wParam read as a signed index, so -1 passes through for the messages that use it.
    const int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
    switch (msg) {
    case LVM_INSERTCOLUMNW: {
        const auto* col = reinterpret_cast<const LVCOLUMNW*>(lParam);
        // A negative position fails; a position past the end appends, and the actual position is
        // returned.
        if (!col || index < 0) {
            return -1;
        }
        ListViewState::Column column;
        if ((col->mask & LVCF_TEXT) && col->pszText) {
            column.text = col->pszText;
        }
        if (col->mask & LVCF_WIDTH) {
            column.width = col->cx;
        }
        if (col->mask & LVCF_FMT) {
            column.format = col->fmt;
        }
        const int at = std::min(index, static_cast<int>(s->columns.size()));
        s->columns.insert(s->columns.begin() + at, column);
        return at;
    }
    case LVM_SETCOLUMNW:
    case LVM_GETCOLUMNW: {
        auto* col = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (!col || index < 0 || index >= static_cast<int>(s->columns.size())) {
            return FALSE;
        }
        auto& column = s->columns[static_cast<size_t>(index)];
        if (msg == LVM_SETCOLUMNW) {
            if ((col->mask & LVCF_TEXT) && col->pszText) {
                column.text = col->pszText;
            }
            if (col->mask & LVCF_WIDTH) {
                column.width = col->cx;
            }
            return TRUE;
        }
        if ((col->mask & LVCF_TEXT) && col->pszText && col->cchTextMax > 0) {
            const size_t n = std::min(column.text.size(), static_cast<size_t>(col->cchTextMax - 1));
            std::copy_n(column.text.data(), n, col->pszText);
            col->pszText[n] = L'\0';
        }
        if (col->mask & LVCF_WIDTH) {
            col->cx = column.width;
        }
        return TRUE;
    }
    case LVM_DELETECOLUMN:
        if (index < 0 || index >= static_cast<int>(s->columns.size())) {
            return FALSE;
        }
        s->columns.erase(s->columns.begin() + index);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < static_cast<int>(s->columns.size()) ? s->columns[static_cast<size_t>(index)].width
                                                                         : 0;
    case LVM_SETCOLUMNWIDTH:
        if (index < 0 || index >= static_cast<int>(s->columns.size())) {
            return FALSE;
        }
        // The low word of lParam is read as a signed short, so values above 32767 become negative
        // widths.
        s->columns[static_cast<size_t>(index)].width = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        return TRUE;
    case LVM_INSERTITEMW: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        // Only sub-item 0 can be inserted; other cells are set afterwards with LVM_SETITEMW or
        // LVM_SETITEMTEXTW.
        if (!item || item->iSubItem != 0) {
            return -1;
        }
        ListViewState::Row row;
        // LPSTR_TEXTCALLBACKW is not copied, so the cell stays empty.
        if ((item->mask & LVIF_TEXT) && item->pszText && item->pszText != LPSTR_TEXTCALLBACKW) {
            CellText(row, 0) = item->pszText;
        }
        if (item->mask & LVIF_PARAM) {
            row.param = item->lParam;
        }
        if (item->mask & LVIF_STATE) {
            row.state = item->state & item->stateMask;
        }
        if (item->mask & LVIF_IMAGE) {
            row.image = item->iImage;
        }
        // The position is clamped into the list; e.g. with 5 rows, iItem 99 appends at 5 and a
        // negative iItem goes to the front.
        const int at = std::clamp(item->iItem, 0, static_cast<int>(s->rows.size()));
        s->rows.insert(s->rows.begin() + at, row);
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case LVM_SETITEMW:
    case LVM_SETITEMTEXTW: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        // LVM_SETITEMW takes the row from the structure, LVM_SETITEMTEXTW from wParam.
        const int row = msg == LVM_SETITEMW ? (item ? item->iItem : -1) : index;
        if (!item || !ValidRow(s, row)) {
            return FALSE;
        }
        auto& target = s->rows[static_cast<size_t>(row)];
        if ((msg == LVM_SETITEMTEXTW || (item->mask & LVIF_TEXT)) && item->pszText) {
            CellText(target, item->iSubItem) = item->pszText;
        }
        if (msg == LVM_SETITEMW && (item->mask & LVIF_PARAM)) {
            target.param = item->lParam;
        }
        if (msg == LVM_SETITEMW && (item->mask & LVIF_IMAGE)) {
            target.image = item->iImage;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        // State is applied last through ChangeState, so the parent is notified and can veto; a
        // veto returns FALSE after the other fields have already been stored.
        if (msg == LVM_SETITEMW && (item->mask & LVIF_STATE)) {
            return ChangeState(hwnd, row, item->state, item->stateMask);
        }
        return TRUE;
    }
    case LVM_GETITEMW:
    case LVM_GETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        const int row = msg == LVM_GETITEMW ? (item ? item->iItem : -1) : index;
        if (!item || !ValidRow(s, row)) {
            return msg == LVM_GETITEMW ? FALSE : 0;
        }
        if (msg == LVM_GETITEMTEXTW) {
            // LVM_GETITEMTEXTW overwrites the caller's mask, so only text is filled.
            item->mask = LVIF_TEXT;
        }
        FillItem(s->rows[static_cast<size_t>(row)], item);
        // The text form returns the length of what landed in the buffer, after any cutting.
        return msg == LVM_GETITEMW ? TRUE : static_cast<LRESULT>(std::wcslen(item->pszText ? item->pszText : L""));
    }
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (!item) {
            return FALSE;
        }
        // -1 applies the change to every row, each with its own notifications, and answers TRUE
        // even when some are vetoed.
        if (index == -1) {
            for (int i = 0; i < static_cast<int>(s->rows.size()); ++i) {
                ChangeState(hwnd, i, item->state, item->stateMask);
            }
            return TRUE;
        }
        return ValidRow(s, index) && ChangeState(hwnd, index, item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
        return ValidRow(s, index)
                   ? static_cast<LRESULT>(s->rows[static_cast<size_t>(index)].state & static_cast<UINT>(lParam))
                   : 0;
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(s->rows.size());
    case LVM_DELETEITEM:
        if (!ValidRow(s, index)) {
            return FALSE;
        }
        s->rows.erase(s->rows.begin() + index);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_DELETEALLITEMS:
        s->rows.clear();
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETNEXTITEM: {
        const auto flags = static_cast<UINT>(lParam);
        // Searches forward from the row after `index`, so -1 starts at row 0. Only LVNI_SELECTED
        // and LVNI_FOCUSED are tested, both must hold when both are given, and with neither the
        // next row matches.
        for (int i = index + 1; i < static_cast<int>(s->rows.size()); ++i) {
            const UINT state = s->rows[static_cast<size_t>(i)].state;
            if ((!(flags & LVNI_SELECTED) || (state & LVIS_SELECTED)) &&
                (!(flags & LVNI_FOCUSED) || (state & LVIS_FOCUSED))) {
                return i;
            }
        }
        return -1;
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s->rows.begin(), s->rows.end(),
                             [](const auto& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = s->extendedStyle;
        // A zero wParam means every bit may change.
        const auto mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        s->extendedStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return s->extendedStyle;
    case LVM_ENSUREVISIBLE: return ValidRow(s, index);
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || !ValidRow(s, index)) {
            return FALSE;
        }
        RECT client;
        GetClientRect(hwnd, &client);
        // Both messages give the full-width row below the header, ignoring scrolling and
        // sub-items; e.g. row 2 spans 54 to 71.
        const int top = kHeaderHeight + index * kRowHeight;
        *r = RECT{0, top, client.right, top + kRowHeight};
        return TRUE;
    }
    case LVM_SORTITEMS: {
        auto compare = reinterpret_cast<CompareFunc>(lParam);
        if (!compare) {
            return FALSE;
        }
        // Rows are ordered by the callback applied to their lParams, with wParam passed through as
        // its third argument; rows comparing equal keep their order.
        std::stable_sort(s->rows.begin(), s->rows.end(), [&](const auto& a, const auto& b) {
            return compare(a.param, b.param, static_cast<LPARAM>(wParam)) < 0;
        });
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETHEADER:
    case LVM_SETIMAGELIST: return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = EnsureState<ListViewState>(hwnd);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // In the header band only a button-down raises a column click; a double-click there is
        // swallowed, and neither takes focus or changes the selection.
        if (GET_Y_LPARAM(lParam) < kHeaderHeight && ShowsHeader(hwnd)) {
            if (msg == WM_LBUTTONDOWN) {
                ClickHeader(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
            return 0;
        }
        SetFocus(hwnd);
        // A click below the last row selects nothing but still reports NM_CLICK or NM_DBLCLK with
        // iItem -1.
        const int row = (GET_Y_LPARAM(lParam) - kHeaderHeight) / kRowHeight;
        if (GET_Y_LPARAM(lParam) >= kHeaderHeight && ValidRow(s, row)) {
            SelectOnly(hwnd, row);
        }
        NMITEMACTIVATE nm{};
        nm.iItem = ValidRow(s, row) ? row : -1;
        nm.ptAction = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        NotifyParent(hwnd, msg == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK, &nm.hdr);
        return 0;
    }
    case WM_KEYDOWN: {
        // With no focused row, Down and Up both move to row 0.
        const int focused = FocusedRow(s);
        const int count = static_cast<int>(s->rows.size());
        if (count == 0) {
            return 0;
        }
        if (wParam == VK_DOWN) {
            SelectOnly(hwnd, std::min(count - 1, focused + 1));
        } else if (wParam == VK_UP) {
            SelectOnly(hwnd, std::max(0, focused - 1));
        } else if (wParam == VK_HOME) {
            SelectOnly(hwnd, 0);
        } else if (wParam == VK_END) {
            SelectOnly(hwnd, count - 1);
        }
        return 0;
    }
    case WM_SETFOCUS: NotifyParent(hwnd, NM_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, NM_KILLFOCUS); return 0;
    default: return Message(hwnd, s, msg, wParam, lParam);
    }
}

// Takes focus on click and asks for arrows and characters; everything else goes to DefWindowProcW.
LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The tree view only holds its place on the common UI's page; its items live with the page.
    if (msg == WM_GETDLGCODE) {
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    if (msg == WM_LBUTTONDOWN) {
        SetFocus(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

bool ListViewHeaderRect(HWND listView, int column, RECT* rect) {
    const auto* s = StateOf<ListViewState>(listView);
    // Fails when the window has no list view state, shows no header, or the column is out of
    // range.
    if (!s || !rect || !ShowsHeader(listView) || column < 0 || column >= static_cast<int>(s->columns.size())) {
        return false;
    }
    *rect = HeaderRect(s, column);
    return true;
}

void RegisterListViewClass() { RegisterSystemClass(WC_LISTVIEWW, ListViewProc, CS_DBLCLKS); }
void RegisterTreeViewClass() { RegisterSystemClass(WC_TREEVIEWW, TreeViewProc, CS_DBLCLKS); }

} // namespace platform::detail
