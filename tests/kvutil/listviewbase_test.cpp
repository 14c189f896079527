/*
 * Drives a ListViewBase report list of print jobs inside a recording parent window, checking
 * sorting by text and by number, header clicks routed through the parent's WM_NOTIFY, selection
 * kept across sorts, refusal of rows and columns out of range, and attaching to a control created
 * elsewhere. Each fixture row carries the data 100 plus its insertion index, so a sorted order is
 * read back as a list of those data values. The parent's hook offers every WM_NOTIFY to
 * handleNotify and counts the accepted ones in handled, which lets a test tell whether a
 * notification was claimed.
 */
#include "kvutil/listviewbase.h"

#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

#include <string>

using platform::testing::RecordingParent;

namespace {

// Column indices as addColumn is expected to return them, in the order the columns are added.
constexpr int kListId = 300;
constexpr int kName = 0;
constexpr int kPages = 1;

// A list of print jobs in a window that hands its notifications to the view, as a page does.
class ListViewBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the list is created, so every WM_NOTIFY the parent gets from then on is
        // offered to handleNotify. Other messages are ignored here.
        parent.onMessage = [this](UINT msg, WPARAM, LPARAM lParam) {
            if (msg == WM_NOTIFY) {
                handled += list.handleNotify(reinterpret_cast<const NMHDR*>(lParam)) ? 1 : 0;
            }
        };
        ASSERT_TRUE(list.create(parent.hwnd, kListId, RECT{10, 10, 310, 210}));
        ASSERT_EQ(list.addColumn(L"Name", 120), kName);
        // The second column compares as numbers, which the sort cases rely on: 9 comes before 12
        // even though "12" is smaller as text.
        ASSERT_EQ(list.addColumn(L"Pages", 60, LVCFMT_RIGHT, ListViewBase::SortKind::Number), kPages);
        // data = 100 + the order of insertion
        const std::vector<std::vector<CKString>> rows = {
            {L"report", L"12"}, {L"Invoice", L"9"}, {L"", L"3"},
            {L"agenda", L""},   {L"memo", L"n/a"},  {L"Report", L"12"},
        };
        // addRow answers the new row's index, which for appends to an unsorted list equals i. The
        // rows cover a blank name (102), blank pages (103), non-numeric pages (104), and two names
        // that differ only in case (100 and 105).
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(list.addRow(rows[i], static_cast<LPARAM>(100 + i)), static_cast<int>(i));
        }
    }

    // Reads each row's data from top to bottom and checks that findRow maps that data back to the
    // same row. A sort that moved cells without their data, or data without its cells, fails here.
    std::vector<LPARAM> order() const {
        std::vector<LPARAM> data;
        for (int row = 0; row < list.getRowCount(); ++row) {
            data.push_back(list.getRowData(row));
            EXPECT_EQ(list.findRow(data.back()), row);
        }
        return data;
    }

    // Builds the LVN_COLUMNCLICK a header click produces, with iItem -1. It is sent to the parent,
    // so it takes the same path through the parent's hook that a real click would.
    void clickColumn(int column) {
        NMLISTVIEW nm{};
        nm.hdr.hwndFrom = list.getHwnd();
        nm.hdr.idFrom = kListId;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = column;
        SendMessageW(parent.hwnd, WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&nm));
    }

    // Members are destroyed in reverse order, so list goes first, then parent, and ui last.
    platform::Automation ui;
    RecordingParent parent;
    ListViewBase list;
    int handled = 0;
};

} // namespace

TEST_F(ListViewBaseTest, SortsByAColumnWithTheRowsDataFollowing) {
    struct Case {
        const char* name;
        int column;
        bool ascending;
        std::vector<LPARAM> expected;
    };
    // Ascending names trace as agenda 103, Invoice 101, memo 104, report 100, Report 105, and the
    // blank 102 last. 100 stays ahead of 105 in both directions. Ascending pages trace as 3, 9,
    // 12, 12, then the text n/a, then the blank. Descending reverses the numbers and puts n/a
    // first, but the blank stays last.
    const std::vector<Case> cases = {
        {"names ignore case, equal names keep insertion order, blank last",
         kName,
         true,
         {103, 101, 104, 100, 105, 102}},
        {"descending names, blank still last", kName, false, {100, 105, 104, 101, 103, 102}},
        {"pages by value, not by text; text after numbers", kPages, true, {102, 101, 100, 105, 104, 103}},
        {"descending pages, text before numbers as the mirror of ascending",
         kPages,
         false,
         {104, 100, 105, 101, 102, 103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(list.sortByColumn(c.column, c.ascending));
        EXPECT_EQ(order(), c.expected);
        EXPECT_EQ(list.getSortColumn(), c.column);
        EXPECT_EQ(list.isSortAscending(), c.ascending);
    }
    // The last case left pages descending, so row 0 is job 104, whose cells are memo and n/a.
    EXPECT_EQ(list.getCellText(0, kName).ToUtf8(), "memo") << "cells move with their row";
    EXPECT_EQ(list.getCellText(0, kPages).ToUtf8(), "n/a");
}

TEST_F(ListViewBaseTest, HeaderClicksSortAndASecondClickReverses) {
    // The first click on Pages sorts ascending, which puts job 102 (3 pages) on top. The second
    // click on the same column flips to descending, which puts 104 (n/a) on top.
    clickColumn(kPages);
    EXPECT_TRUE(list.isSortAscending());
    EXPECT_EQ(list.getRowData(0), 102);
    clickColumn(kPages);
    EXPECT_FALSE(list.isSortAscending());
    EXPECT_EQ(list.getRowData(0), 104);
    clickColumn(kName);
    EXPECT_EQ(list.getSortColumn(), kName);
    EXPECT_TRUE(list.isSortAscending()) << "a new column starts ascending";
    // All three clicks reached the list through the parent's hook, and each one was claimed.
    EXPECT_EQ(handled, 3);

    // The notification names the parent as its sender with id 1, so it comes from some other
    // control, and handleNotify must decline it.
    NMHDR other{parent.hwnd, 1, LVN_COLUMNCLICK};
    EXPECT_FALSE(list.handleNotify(&other)) << "another control's click is not ours";
}

TEST_F(ListViewBaseTest, SelectionFollowsTheUserAndSurvivesSorting) {
    // Simulates a user selection. The parent's log must then hold the list's LVN_ITEMCHANGED,
    // recorded as "notify 300 <code>".
    ui.selectListViewItem(list.getHwnd(), 4);
    EXPECT_EQ(list.getSelectedRow(), 4);
    EXPECT_EQ(list.getRowData(4), 104);
    EXPECT_NE(std::find(parent.log.begin(), parent.log.end(),
                        "notify 300 " + std::to_string(static_cast<int>(LVN_ITEMCHANGED))),
              parent.log.end());

    // Sorting by name moves job 104 (memo) to another row. The selection follows the job rather
    // than staying on row 4.
    list.sortByColumn(kName, true);
    ASSERT_EQ(list.getSelectedRows().size(), 1u);
    EXPECT_EQ(list.getRowData(list.getSelectedRow()), 104) << "the same job stays selected";

    list.selectRow(0);
    EXPECT_EQ(list.getSelectedRows(), std::vector<int>{0}) << "selecting one row deselects the other";
    // kNoRow clears the selection.
    list.selectRow(ListViewBase::kNoRow);
    EXPECT_EQ(list.getSelectedRow(), ListViewBase::kNoRow);
}

TEST_F(ListViewBaseTest, RowsOutsideTheListAreRefusedWithoutHarm) {
    EXPECT_EQ(list.getCellText(6, kName), CKString());
    EXPECT_EQ(list.getCellText(-1, kName), CKString());
    EXPECT_FALSE(list.setCellText(0, 2, L"no such column"));
    EXPECT_FALSE(list.setCellText(6, kName, L"no such row"));
    // Data of a row that does not exist reads as 0.
    EXPECT_EQ(list.getRowData(42), 0);
    EXPECT_EQ(list.findRow(999), ListViewBase::kNoRow);
    EXPECT_FALSE(list.deleteRow(6));
    EXPECT_FALSE(list.sortByColumn(2));

    // Deleting row 1 removes job 101, so job 102 moves up into row 1.
    ASSERT_TRUE(list.deleteRow(1));
    EXPECT_EQ(list.getRowCount(), 5);
    EXPECT_EQ(list.getRowData(1), 102) << "later rows move up with their data";
    list.deleteAllRows();
    EXPECT_EQ(list.getRowCount(), 0);
    EXPECT_TRUE(list.sortByColumn(kName)) << "an empty list sorts";
}

TEST(ListViewBaseAttachTest, TakesOverAControlMadeElsewhereAndLeavesItAlive) {
    RecordingParent parent;
    HWND control = parent.child(WC_LISTVIEWW, LVS_REPORT, 7, 0, 0, 200, 100);
    {
        // The list lives only in this scope. After its destructor runs, the control that the
        // parent created must still exist.
        ListViewBase list;
        ASSERT_TRUE(list.attach(control));
        list.addColumn(L"Tray", 80);
        // The rows are added in reverse order, so sorting has to swap them.
        list.addRow({L"Tray 2"}, 2);
        list.addRow({L"Tray 1"}, 1);
        list.sortByColumn(0);
        EXPECT_EQ(list.getRowData(0), 1);
    }
    EXPECT_TRUE(IsWindow(control));
    ListViewBase unattached;
    // A list with no control refuses to attach to null, and then refuses rows by answering -1.
    EXPECT_FALSE(unattached.attach(nullptr));
    EXPECT_EQ(unattached.addRow({L"x"}), -1);
}
