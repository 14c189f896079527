// A report-style list view: columns with titles, rows of cell texts each carrying the caller's
// data, selection, and sorting by a column (a click on a column header sorts by it; a second
// click on the same header reverses the order). The rows keep their data through sorting.
#pragma once

#include "kvutil/ckstring.h"
#include "win32/types.h"

#include <map>
#include <vector>

struct NMHDR;

class ListViewBase {
public:
    enum class SortKind { Text, Number };
    static constexpr int kNoRow = -1;

    ListViewBase() = default;
    virtual ~ListViewBase();
    ListViewBase(const ListViewBase&) = delete;
    ListViewBase& operator=(const ListViewBase&) = delete;

    // Creates the control as a child of the parent, in pixels; the view owns and destroys it.
    bool create(HWND parent, int id, const RECT& pixels, DWORD extraStyle = 0);
    // Works on a list view made elsewhere (a dialog template's); the view leaves it alive.
    bool attach(HWND listView);
    HWND getHwnd() const { return hwnd_; }

    // Each answers the new index, or -1 when the control refused.
    int addColumn(const CKString& title, int widthInPixels, int format = 0, SortKind kind = SortKind::Text);
    int addRow(const std::vector<CKString>& cells, LPARAM data = 0);

    int getColumnCount() const { return static_cast<int>(columns_.size()); }
    int getRowCount() const;
    CKString getCellText(int row, int column) const;
    bool setCellText(int row, int column, const CKString& text);
    // The caller's data of the row, 0 for a row that does not exist.
    LPARAM getRowData(int row) const;
    // The first row carrying the data, or -1.
    int findRow(LPARAM data) const;
    bool deleteRow(int row);
    void deleteAllRows();

    // Selects the row alone (-1 clears the selection).
    void selectRow(int row);
    // The first selected row, or -1.
    int getSelectedRow() const;
    std::vector<int> getSelectedRows() const;

    // Sorts the rows by the column's texts (numbers by value), blanks last either way; rows
    // that compare equal keep their order of insertion.
    bool sortByColumn(int column, bool ascending = true);
    int getSortColumn() const { return sortColumn_; }
    bool isSortAscending() const { return sortAscending_; }

    // Hand the parent's WM_NOTIFY here; answers true when it was this view's column click.
    virtual bool handleNotify(const NMHDR* header);

private:
    struct Column {
        SortKind kind;
    };
    struct SortContext;
    static int CALLBACK CompareRows(LPARAM left, LPARAM right, LPARAM context);

    LPARAM keyOfRow(int row) const;
    void release();

    HWND hwnd_ = nullptr;
    bool owned_ = false;
    std::vector<Column> columns_;
    // The control's own item parameter is a key into this map, so that the caller's data may
    // repeat and sorting can find each row's texts.
    std::map<LPARAM, LPARAM> dataByKey_;
    LPARAM nextKey_ = 1;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};
