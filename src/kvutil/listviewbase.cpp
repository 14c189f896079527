/*
 * Wraps a report-style list view control, either created here or attached, so callers can hang
 * their own data on rows and sort by column. Each row's item parameter holds a key drawn from
 * nextKey_, and dataByKey_ maps that key to the caller's value. This gives rows an identity that
 * survives reordering and hands the sort comparison a key to look up. Sorting reads the column's
 * texts into a SortContext before passing CompareRows to the control.
 */
#include "kvutil/listviewbase.h"

#include "win32/api.h"

#include <cwchar>
#include <optional>
#include <unordered_map>

namespace {

// Longer cell texts are cut when read back; a list cell shows far less anyway.
constexpr int kCellTextLimit = 1024;

// wcstod skips leading whitespace and stops at the first character it cannot use, so "12 kg" gives
// 12 and "kg" gives no number.
std::optional<double> LeadingNumber(const CKString& text) {
    const wchar_t* begin = text.GetString();
    wchar_t* end = nullptr;
    const double value = std::wcstod(begin, &end);
    if (end == begin) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// What one sort pass compares: the sort column's text of every row, by key.
struct ListViewBase::SortContext {
    SortKind kind;
    bool ascending;
    // These are keyed by the row key held in each row's parameter, not by row index, because the
    // control passes those parameters to the compare function.
    std::unordered_map<LPARAM, CKString> texts;
};

ListViewBase::~ListViewBase() { release(); }

// The window is destroyed only when this object created it, so an attached control is left to its
// owner. Columns, data and sort state are reset, but nextKey_ keeps counting, so keys are not
// reused.
void ListViewBase::release() {
    if (owned_ && IsWindow(hwnd_)) {
        DestroyWindow(hwnd_);
    }
    hwnd_ = nullptr;
    owned_ = false;
    columns_.clear();
    dataByKey_.clear();
    sortColumn_ = -1;
}

bool ListViewBase::create(HWND parent, int id, const RECT& pixels, DWORD extraStyle) {
    release();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | extraStyle;
    hwnd_ = CreateWindowExW(0, WC_LISTVIEWW, L"", style, pixels.left, pixels.top, pixels.right - pixels.left,
                            pixels.bottom - pixels.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            nullptr, nullptr);
    if (!hwnd_) {
        return false;
    }
    owned_ = true;
    SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    return true;
}

bool ListViewBase::attach(HWND listView) {
    release();
    if (!IsWindow(listView)) {
        return false;
    }
    hwnd_ = listView;
    // Rows put there before are taken over with their own parameters as the caller's data.
    const int count = getRowCount();
    for (int row = 0; row < count; ++row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        SendMessageW(hwnd_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // Each row taken over gets a fresh key, and its old parameter moves into dataByKey_, so
        // getRowData answers the value the row held before.
        const LPARAM key = nextKey_++;
        dataByKey_[key] = item.lParam;
        item.lParam = key;
        SendMessageW(hwnd_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    return true;
}

int ListViewBase::addColumn(const CKString& title, int widthInPixels, int format, SortKind kind) {
    if (!hwnd_) {
        return -1;
    }
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = widthInPixels;
    column.pszText = const_cast<LPWSTR>(title.GetString());
    // The new column goes at the end, and its subitem index equals its position, which getCellText
    // and setCellText use as the column number.
    column.iSubItem = getColumnCount();
    const auto index = static_cast<int>(SendMessageW(hwnd_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(getColumnCount()),
                                                     reinterpret_cast<LPARAM>(&column)));
    if (index < 0) {
        return -1;
    }
    // columns_ runs parallel to the control's columns, so sortByColumn can look up a column's sort
    // kind by its index.
    columns_.push_back(Column{kind});
    return index;
}

int ListViewBase::addRow(const std::vector<CKString>& cells, LPARAM data) {
    if (!hwnd_) {
        return -1;
    }
    // The key is taken before insertion; if the insert fails, that number is simply skipped, so
    // keys stay distinct.
    const LPARAM key = nextKey_++;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = getRowCount();
    item.pszText = const_cast<LPWSTR>(cells.empty() ? L"" : cells.front().GetString());
    item.lParam = key;
    const auto row = static_cast<int>(SendMessageW(hwnd_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0) {
        return -1;
    }
    dataByKey_[key] = data;
    // Cells beyond the first are subitems. Cells past the last column are refused by setCellText
    // and dropped without notice.
    for (size_t column = 1; column < cells.size(); ++column) {
        setCellText(row, static_cast<int>(column), cells[column]);
    }
    return row;
}

int ListViewBase::getRowCount() const {
    return hwnd_ ? static_cast<int>(SendMessageW(hwnd_, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

CKString ListViewBase::getCellText(int row, int column) const {
    if (row < 0 || row >= getRowCount() || column < 0) {
        return {};
    }
    // The buffer starts zero-filled, so a request the control does not answer yields an empty
    // string.
    std::vector<wchar_t> buffer(kCellTextLimit, L'\0');
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = kCellTextLimit;
    SendMessageW(hwnd_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return CKString(buffer.data());
}

bool ListViewBase::setCellText(int row, int column, const CKString& text) {
    if (row < 0 || row >= getRowCount() || column < 0 || column >= getColumnCount()) {
        return false;
    }
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iSubItem = column;
    item.pszText = const_cast<LPWSTR>(text.GetString());
    return SendMessageW(hwnd_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) != 0;
}

// An index out of range gives 0, and deleteRow treats a 0 key as "no such row".
LPARAM ListViewBase::keyOfRow(int row) const {
    if (row < 0 || row >= getRowCount()) {
        return 0;
    }
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(hwnd_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

// Out-of-range rows and keys missing from the map both read as data 0, so 0 cannot be told apart
// from a missing row.
LPARAM ListViewBase::getRowData(int row) const {
    const auto found = dataByKey_.find(keyOfRow(row));
    return found == dataByKey_.end() ? 0 : found->second;
}

int ListViewBase::findRow(LPARAM data) const {
    const int count = getRowCount();
    for (int row = 0; row < count; ++row) {
        if (getRowData(row) == data) {
            return row;
        }
    }
    return kNoRow;
}

bool ListViewBase::deleteRow(int row) {
    const LPARAM key = keyOfRow(row);
    if (!key || !SendMessageW(hwnd_, LVM_DELETEITEM, static_cast<WPARAM>(row), 0)) {
        return false;
    }
    // The mapping is dropped only after the control has removed the row, so a refused delete
    // leaves both in place.
    dataByKey_.erase(key);
    return true;
}

void ListViewBase::deleteAllRows() {
    if (hwnd_) {
        SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0);
    }
    dataByKey_.clear();
}

// Selection and focus are cleared on every other row first, so a negative or out-of-range index
// simply clears the selection.
void ListViewBase::selectRow(int row) {
    if (!hwnd_) {
        return;
    }
    const int count = getRowCount();
    for (int other = 0; other < count; ++other) {
        if (other == row) {
            continue;
        }
        LVITEMW clear{};
        clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(other), reinterpret_cast<LPARAM>(&clear));
    }
    if (row < 0 || row >= count) {
        return;
    }
    LVITEMW select{};
    select.state = LVIS_SELECTED | LVIS_FOCUSED;
    select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&select));
    SendMessageW(hwnd_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

int ListViewBase::getSelectedRow() const {
    if (!hwnd_) {
        return kNoRow;
    }
    // A search starting from -1 finds the first selected row; the control answers -1 when no row
    // is selected.
    return static_cast<int>(SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::vector<int> ListViewBase::getSelectedRows() const {
    std::vector<int> rows;
    for (int row = getSelectedRow(); row >= 0;
         row = static_cast<int>(SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) {
        rows.push_back(row);
    }
    return rows;
}

// The control calls this with the two rows' parameters, which are the keys, and the SortContext
// address. texts.at throws std::out_of_range for a key that was not gathered beforehand.
int CALLBACK ListViewBase::CompareRows(LPARAM left, LPARAM right, LPARAM context) {
    const auto& sort = *reinterpret_cast<const SortContext*>(context);
    const CKString& a = sort.texts.at(left);
    const CKString& b = sort.texts.at(right);
    // Blanks stay at the end whichever the direction.
    if (a.IsBlank() != b.IsBlank()) {
        return a.IsBlank() ? 1 : -1;
    }
    int order = 0;
    if (sort.kind == SortKind::Number) {
        const auto x = LeadingNumber(a);
        const auto y = LeadingNumber(b);
        if (x && y) {
            // Under Number sorting, "9" comes before "10", and a cell with a number comes before
            // one without. Two equal numbers, or two cells with no number, fall back to
            // case-insensitive text order.
            order = *x < *y ? -1 : (*x > *y ? 1 : 0);
        } else if (x.has_value() != y.has_value()) {
            order = x ? -1 : 1;
        }
    }
    if (order == 0) {
        order = a.CompareNoCase(b);
    }
    // Only the text order is reversed. The key tie-break below is not, so equal rows keep their
    // insertion order in both directions.
    if (!sort.ascending) {
        order = -order;
    }
    // Keys grow with insertion, so equal rows keep the order they were added in.
    return order != 0 ? order : (left < right ? -1 : (left > right ? 1 : 0));
}

bool ListViewBase::sortByColumn(int column, bool ascending) {
    if (!hwnd_ || column < 0 || column >= getColumnCount()) {
        return false;
    }
    // The texts are gathered first because the compare callback receives only the two keys, never
    // row indices.
    SortContext context{columns_[static_cast<size_t>(column)].kind, ascending, {}};
    const int count = getRowCount();
    for (int row = 0; row < count; ++row) {
        context.texts[keyOfRow(row)] = getCellText(row, column);
    }
    // LVM_SORTITEMS takes the context as its wparam and the function as its lparam. The control
    // hands each compared row's parameter, together with the context, to CompareRows.
    const LRESULT sorted = SendMessageW(hwnd_, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&context),
                                        reinterpret_cast<LPARAM>(&ListViewBase::CompareRows));
    if (!sorted) {
        return false;
    }
    // Sort state is recorded only after a successful sort, so the next header click toggles from
    // the order actually shown.
    sortColumn_ = column;
    sortAscending_ = ascending;
    const int selected = getSelectedRow();
    if (selected >= 0) {
        SendMessageW(hwnd_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(selected), FALSE);
    }
    return true;
}

bool ListViewBase::handleNotify(const NMHDR* header) {
    if (!header || !hwnd_ || header->hwndFrom != hwnd_ || header->code != LVN_COLUMNCLICK) {
        return false;
    }
    const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
    // Clicking the current sort column again flips its direction, and any other column starts
    // ascending. The notification counts as handled even if the sort fails.
    const bool ascending = column == sortColumn_ ? !sortAscending_ : true;
    sortByColumn(column, ascending);
    return true;
}
