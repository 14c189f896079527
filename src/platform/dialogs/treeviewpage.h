// The tree-view page of the common property-sheet UI: dialog item 9110 holding tree view 9020,
// showing a provider's items and calling its callback as the user moves through them.
#pragma once

#include "win32/compstui.h"
#include "win32/prsht.h"

#include <string>
#include <vector>

namespace platform::detail {

class TreeViewPage {
public:
    explicit TreeViewPage(const COMPROPSHEETUI& ui);
    TreeViewPage(const TreeViewPage&) = delete;
    TreeViewPage& operator=(const TreeViewPage&) = delete;

    // The page handle to give to the property sheet; null when it cannot be made.
    HPROPSHEETPAGE createPage();

    enum class Result { Done, NoSuchItem, Disabled };
    static Result focusItem(HWND treeView, const std::wstring& name);
    static Result changeItem(HWND treeView, const std::wstring& name, LONG selection);

private:
    static INT_PTR CALLBACK PageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
    static TreeViewPage* FromTree(HWND treeView);
    LONG callBack(WORD reason, int item, LONG oldSelection);
    int findItem(const std::wstring& name) const;
    void build(HWND page);

    COMPROPSHEETUI ui_;
    std::vector<BYTE> template_;
    std::wstring title_;
    HWND page_ = nullptr;
    int focused_ = -1;
};

} // namespace platform::detail
