/*
 * Puts three option items into the printing system's common tree-view page and checks which
 * reasons reach the item callback as an Automation step focuses and changes them. TreeProvider
 * holds the structures the page reads: two option values, a combo-box type and a push-button type
 * both pointing at those values, the three items and the COMPROPSHEETUI that lists them, along
 * with what the callback records. ProvideTree adds that COMPROPSHEETUI when the sheet initializes,
 * and ItemCallback finds the provider again through UserData.
 */
#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

using platform::Automation;
using platform::AutomationError;

namespace {

struct TreeProvider {
    // "Letter" is value 0 and "A4" value 1, so a selection of 1 picks "A4".
    OPTPARAM values[2] = {{sizeof(OPTPARAM), 0, 0, const_cast<LPWSTR>(L"Letter"), 0, 0, {}},
                          {sizeof(OPTPARAM), 0, 0, const_cast<LPWSTR>(L"A4"), 0, 0, {}}};
    // The combo uses both values (Count 2); the push button uses only the first (Count 1).
    OPTTYPE combo{sizeof(OPTTYPE), TVOT_COMBOBOX, 0, 2, 0, values, 0, {}, {}};
    OPTTYPE push{sizeof(OPTTYPE), TVOT_PUSHBUTTON, 0, 1, 0, values, 0, {}, {}};
    OPTITEM items[3]{};
    COMPROPSHEETUI ui{};
    std::vector<WORD> reasons;
    std::vector<LONG> oldSelections;
};

LONG CALLBACK ItemCallback(PCPSUICBPARAM param) {
    auto* provider = reinterpret_cast<TreeProvider*>(param->UserData);
    provider->reasons.push_back(param->Reason);
    if (param->Reason == CPSUICB_REASON_SEL_CHANGED) {
        // OldSel is the selection before the change; "Paper" goes from 0 to 1, so 0 is recorded.
        provider->oldSelections.push_back(static_cast<LONG>(param->OldSel));
    }
    // CPSUICB_ACTION_NONE asks the page to do nothing more after each callback.
    return CPSUICB_ACTION_NONE;
}

LONG CALLBACK ProvideTree(PPROPSHEETUI_INFO info, LPARAM) {
    auto* provider = reinterpret_cast<TreeProvider*>(info->lParamInit);
    if (info->Reason == PROPSHEETUI_REASON_INIT) {
        // Returns 1 when the add produced a nonzero handle and 0 otherwise; every other reason
        // gets 1.
        return info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW,
                                     reinterpret_cast<LPARAM>(&provider->ui), 0) != 0;
    }
    return 1;
}

TEST(TreeViewPageTest, ItemsReachTheProviderCallbackWithTheReasonsOfEachStep) {
    Automation ui;
    TreeProvider p;
    LPCWSTR names[] = {L"Paper", L"About", L"Locked"};
    OPTTYPE* types[] = {&p.combo, &p.push, &p.combo};
    for (int i = 0; i < 3; ++i) {
        p.items[i].cbSize = sizeof(OPTITEM);
        // Each item reports to the callback; only the third, "Locked", is disabled.
        p.items[i].Flags = OPTIF_CALLBACK | (i == 2 ? OPTIF_DISABLED : 0);
        p.items[i].pName = const_cast<LPWSTR>(names[i]);
        p.items[i].pOptType = types[i];
    }
    p.ui.cbSize = sizeof p.ui;
    p.ui.UserData = reinterpret_cast<ULONG_PTR>(&p);
    p.ui.pfnCallBack = ItemCallback;
    p.ui.pOptItem = p.items;
    p.ui.cOptItem = 3;
    int containerId = 0;
    std::string lockedError;
    ui.then("use the tree", [&](Automation& a) {
        HWND tree = a.require(IDD_TREEVIEW_CONTROL);
        containerId = GetDlgCtrlID(GetParent(tree));
        a.focusTreeItem(tree, L"Paper");
        // This change is the only SEL_CHANGED in the expected reasons.
        a.changeTreeItem(tree, L"Paper", 1);
        a.changeTreeItem(tree, L"About", 0);
        try {
            // The disabled item is refused with an error, and no reason for it appears in the
            // expected list.
            a.changeTreeItem(tree, L"Locked", 1);
        } catch (const AutomationError& e) {
            lockedError = e.what();
        }
        a.pressOk();
    });
    DWORD result = 0;
    ASSERT_EQ(CommonPropertySheetUIW(nullptr, ProvideTree, reinterpret_cast<LPARAM>(&p), &result), 1);
    EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
    // The tree sits inside a child control whose id is IDD_TREEVIEW_PAGE_ITEM.
    EXPECT_EQ(containerId, IDD_TREEVIEW_PAGE_ITEM);
    EXPECT_EQ(p.reasons, (std::vector<WORD>{CPSUICB_REASON_SETACTIVE, CPSUICB_REASON_OPTITEM_SETFOCUS,
                                            CPSUICB_REASON_OPTITEM_SETFOCUS, CPSUICB_REASON_SEL_CHANGED,
                                            CPSUICB_REASON_OPTITEM_SETFOCUS, CPSUICB_REASON_PUSHBUTTON,
                                            CPSUICB_REASON_KILLACTIVE, CPSUICB_REASON_APPLYNOW}));
    EXPECT_EQ(p.oldSelections, std::vector<LONG>{0});
    // The page writes the new selection and OPTIF_CHANGED back into the provider's own item.
    EXPECT_EQ(p.items[0].Sel, 1);
    EXPECT_TRUE(p.items[0].Flags & OPTIF_CHANGED);
    EXPECT_NE(lockedError.find("disabled"), std::string::npos) << lockedError;
}

} // namespace
