// The description wrappers: built eagerly and recursively from the records, owning their
// children, with the lookups of pop-up dialogs and property sheets.
#include "guidll/uidata.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// The first option carries a sort pin and the second the special flag; the control of type 1
// exposes both through its option wrappers.
constexpr UIOptionRecord kOptions[] = {{.value = 5420, .sortPin = 1}, {.value = 5421, .flags = UIOptionSpecial}};
// The second tab page has no topic, so its wrapper's topic comes back empty.
constexpr UITabRecord kTabPages[] = {{.labelId = 1, .topic = L"tab_a"}, {.labelId = 2}};
constexpr UIListViewColumnRecord kColumns[] = {{.labelId = 3, .width = 40}};
constexpr UIMenuItemRecord kSubItems[] = {{.itemClass = UIMenuItemDynamic, .feature = 175}};
// The dynamic item is reachable only through the sub-menu of the second menu item, which shows
// that sub-menus are wrapped recursively.
constexpr UIMenuSectionRecord kSubMenu = {.items = UIList(kSubItems)};
// The header's value of 7 is set on purpose: the wrapper must still report 0 for a header. Item
// class 9 is unknown, so three of these four records become wrappers.
constexpr UIMenuItemRecord kMenuItems[] = {
    {.itemClass = UIMenuItemHeader, .value = 7},
    {.itemClass = UIMenuItemPlain, .kind = 6, .subMenu = &kSubMenu},
    {.itemClass = UIMenuItemPaperTray, .trayFeature = 193},
    {.itemClass = 9}, // unknown: left out
};
constexpr UIMenuSectionRecord kMenu[] = {{.items = UIList(kMenuItems)}};

// One control of each type 0 to 32: 0 and 32 are skipped.
constexpr UIControlRecord kAllTypes[] = {
    {.type = 0},
    {.type = 1, .feature = 46, .options = UIList(kOptions)},
    {.type = 2},
    {.type = 3},
    {.type = 4},
    {.type = 5},
    {.type = 6},
    {.type = 7},
    {.type = 8},
    {.type = 9},
    {.type = 10},
    {.type = 11, .menu = UIList(kMenu)},
    {.type = 12},
    {.type = 13},
    {.type = 14},
    {.type = 15},
    {.type = 16},
    {.type = 17},
    {.type = 18, .columns = UIList(kColumns)},
    {.type = 19},
    {.type = 20},
    {.type = 21},
    {.type = 22},
    {.type = 23},
    {.type = 24},
    {.type = 25},
    {.type = 26},
    {.type = 27},
    {.type = 28},
    {.type = 29},
    {.type = 30},
    {.type = 31, .tabs = UIList(kTabPages)},
    {.type = 32},
    {.type = 1000},
};

constexpr UIMoleculeRecord kGrandChildren[] = {{.kind = 5}};
// The first child has a child of its own, so recursion is checked two levels deep.
constexpr UIMoleculeRecord kChildren[] = {{.kind = 11, .children = UIList(kGrandChildren)}, {.kind = 16}};
constexpr UIMoleculeRecord kNestedMolecules[] = {{.kind = 16}};
constexpr UIColumnRecord kNestedColumns[] = {{.molecules = UIList(kNestedMolecules)}};
// Identifier 77 and its single molecule let the test confirm that the nested container was wrapped
// with its own columns.
constexpr UIContainerRecord kNested = {.identifier = 77, .columns = UIList(kNestedColumns)};
constexpr UIMoleculeRecord kBranchChild = {.kind = 16};
constexpr UIBranchRecord kBranches[] = {{.value = 1, .child = &kBranchChild}};

// The tests use these molecules by index: 0 is the leaf with every control type, 1 the composite,
// 2 the branch and 3 the molecule holding a container.
constexpr UIMoleculeRecord kMolecules[] = {
    {.kind = 5, .controls = UIList(kAllTypes)},
    {.kind = 1, .children = UIList(kChildren)},
    // A branch builds nothing below itself, whatever its lists hold.
    {.kind = 4, .controls = UIList(kAllTypes), .children = UIList(kChildren), .branches = UIList(kBranches)},
    {.kind = 2, .children = UIList(kChildren), .container = &kNested},
};
// The second column sets only a width and leaves the indent at 0, which is what the indent default
// is checked against.
constexpr UIColumnRecord kColumnsOfPage[] = {{.molecules = UIList(kMolecules)}, {.width = 100}};
constexpr UIDialogActionRecord kFirstActions[] = {{.action = 1}, {.action = 2}};
constexpr UIDialogActionRecord kSecondActions[] = {{.action = 3}};
constexpr UISimpleFeatureRecord kSimple[] = {{.feature = 285}};
// The first page fills every list a container can hold. The second page has only a title and is
// reused as the off-tab, the tree-view tab's page and the later sheet's absence.
constexpr UIContainerRecord kPages[] = {
    {.identifier = 10,
     .title = UITitleText(L"First"),
     .helpTopic = L"tab_options",
     .columns = UIList(kColumnsOfPage),
     .firstActions = UIList(kFirstActions),
     .secondActions = UIList(kSecondActions),
     .simpleFeatures = UIList(kSimple)},
    {.identifier = 11, .title = UITitleText(L"Second")},
};
// Identifier 104 appears twice, with 301 in between, so a popup lookup can only pass by returning
// the first match.
constexpr UIContainerRecord kPopups[] = {
    {.identifier = 104, .title = UITitleText(L"first 104")},
    {.identifier = 301, .title = UITitleText(L"dialog 301")},
    {.identifier = 104, .title = UITitleText(L"second 104")},
};
// Both sheets use identifier 28. The first has two tabs and one off-tab, the second a single tab.
// A lookup that picked the second sheet would leave the caller with 2 tabs instead of 3.
constexpr UIPropertySheetRecord kSheets[] = {
    {.identifier = 28, .title = UITitleText(L"sheet"), .tabs = UIList(kPages), .offTabs = {kPopups, 1}},
    {.identifier = 28, .title = UITitleText(L"later sheet"), .tabs = {kPages, 1}},
};
// This is the extra record that gives the tree-view combo its feature and options; tree-view
// controls without one report feature 1.
constexpr UIControlRecord kTvCombo = {.type = 2, .feature = 46, .options = UIList(kOptions)};
// Types 0 and 10 fall outside 1 to 9, so 9 of these 11 records are built.
constexpr UITvControlRecord kTvControls[] = {
    {.type = 1},  {.type = 2, .extra = &kTvCombo},
    {.type = 3},  {.type = 4},
    {.type = 5},  {.type = 6},
    {.type = 7},  {.type = 8},
    {.type = 9},  {.type = 0},
    {.type = 10},
};
constexpr UITvTabRecord kTvTabs[] = {{.identifier = 5, .controls = UIList(kTvControls), .page = &kPages[1]}};
// The off-tab list is a hand-made one-element slice starting at the second page, so it holds page
// 11 only.
constexpr UIRootRecord kRoot = {.title = UITitleText(L"Root title"),
                                .tabs = UIList(kPages),
                                .offTabs = {kPages + 1, 1},
                                .tvTabs = UIList(kTvTabs),
                                .propertySheets = UIList(kSheets),
                                .popups = UIList(kPopups)};

TEST(UIDataWrappers, BuildEveryTabOffTabAndTreeViewTabAtOnceInRecordOrder) {
    // Every wrapper is built inside this constructor; the getters below only read lists that
    // already exist.
    const UIData data(&kRoot);
    EXPECT_EQ(data.getTitle(), CKString(L"Root title"));
    ASSERT_EQ(data.getTabs().size(), 2u);
    EXPECT_EQ(data.getTabs()[0]->getIdentifier(), 10u);
    EXPECT_EQ(data.getTabs()[0]->getTitle(), CKString(L"First"));
    EXPECT_EQ(data.getTabs()[0]->getHelpTopic(), CKString(L"tab_options"));
    EXPECT_EQ(data.getTabs()[1]->getIdentifier(), 11u);
    ASSERT_EQ(data.getOffTabs().size(), 1u);
    EXPECT_EQ(data.getOffTabs()[0]->getIdentifier(), 11u);
    ASSERT_EQ(data.getTvTabs().size(), 1u);
    ASSERT_NE(data.getTvTabs()[0]->getPage(), nullptr);
    EXPECT_EQ(data.getTvTabs()[0]->getPage()->getIdentifier(), 11u);
}

TEST(UIDataWrappers, ContainerOwnsColumnsActionsAndSimpleFeatures) {
    const UIData data(&kRoot);
    const UIContainerData& page = *data.getTabs()[0];
    ASSERT_EQ(page.getColumns().size(), 2u);
    EXPECT_EQ(page.getColumns()[1]->getIndent(), 18); // 0 in the record means 18
    ASSERT_EQ(page.getFirstDialogActions().size(), 2u);
    EXPECT_EQ(page.getFirstDialogActions()[1]->getAction(), 2u);
    ASSERT_EQ(page.getSecondDialogActions().size(), 1u);
    EXPECT_EQ(page.getSecondDialogActions()[0]->getAction(), 3u);
    ASSERT_EQ(page.getSimpleFeatures().size(), 1u);
    EXPECT_EQ(page.getSimpleFeatures()[0]->getFeature(), 285);
}

TEST(UIDataWrappers, ControlTypesMapToTheirWrappersAndUnknownTypesAreSkipped) {
    const UIData data(&kRoot);
    const UIMoleculeData& molecule = *data.getTabs()[0]->getColumns()[0]->getMolecules()[0];
    const auto& controls = molecule.getControls();
    ASSERT_EQ(controls.size(), 31u); // types 1 to 31; 0, 32 and 1000 skipped, the rest still built
    // Entry i is the wrapper expected for type i + 1. Type 24 maps to the plain base wrapper, and
    // types 17 and 27 to 30 all share the image wrapper.
    const std::type_info* expected[] = {
        &typeid(UIComboControlData),
        &typeid(UIListControlData),
        &typeid(UIRadioControlData),
        &typeid(UIRadioPushControlData),
        &typeid(UIRadioImageControlData),
        &typeid(UICheckControlData),
        &typeid(UISpinControlData),
        &typeid(UISliderControlData),
        &typeid(UIEditControlData),
        &typeid(UISummaryControlData),
        &typeid(UIMenuControlData),
        &typeid(UITextControlData),
        &typeid(UIHyperlinkTextControlData),
        &typeid(UIButtonControlData),
        &typeid(UIBitmapButtonControlData),
        &typeid(UIOptionButtonControlData),
        &typeid(UIImageControlData),
        &typeid(UIListViewControlData),
        &typeid(UIGroupBoxControlData),
        &typeid(UIDimensionSpinControlData),
        &typeid(UIEditableListControlData),
        &typeid(UIJobNotesPrefControlData),
        &typeid(UINonDataModelListControlData),
        &typeid(UIControlData),
        &typeid(UIMRUControlData),
        &typeid(UITreeViewControlData),
        &typeid(UIImageControlData),
        &typeid(UIImageControlData),
        &typeid(UIImageControlData),
        &typeid(UIImageControlData),
        &typeid(UITabControlData),
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Types run 1, 2, 3 … with no gap, which shows that skipping type 0 does not shift the
        // remaining controls out of record order.
        EXPECT_EQ(controls[i]->getType(), i + 1);
        EXPECT_EQ(typeid(*controls[i]), *expected[i]) << "type " << i + 1;
    }
    // controls[0] is type 1, the only control given kOptions.
    const auto& options = controls[0]->getOptions();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0]->getValue(), 5420u);
    EXPECT_EQ(options[0]->getSortPin(), 1u);
    EXPECT_TRUE(options[1]->isSpecial());

    // Index 10 is type 11, index 17 is type 18 and index 30 is type 31, the only controls given a
    // menu, columns and tabs respectively.
    const auto& menu = dynamic_cast<const UIMenuControlData&>(*controls[10]).getSections();
    ASSERT_EQ(menu.size(), 1u);
    const auto& items = menu[0]->getItems();
    ASSERT_EQ(items.size(), 3u); // the unknown item class is left out
    EXPECT_EQ(items[0]->getItemClass(), UIMenuItemHeader);
    EXPECT_EQ(items[0]->getValue(), 0u); // a header has no value
    ASSERT_NE(items[1]->getSubMenu(), nullptr);
    EXPECT_TRUE(items[1]->getSubMenu()->getItems()[0]->isDynamic());
    EXPECT_EQ(items[2]->getTrayFeature(), 193);

    EXPECT_EQ(dynamic_cast<const UIListViewControlData&>(*controls[17]).getColumns().size(), 1u);
    const auto& tabs = dynamic_cast<const UITabControlData&>(*controls[30]).getTabs();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->getTopic(), CKString(L"tab_a"));
    EXPECT_TRUE(tabs[1]->getTopic().IsEmpty());
}

TEST(UIDataWrappers, MoleculesBuildChildrenRecursivelyExceptBranches) {
    const UIData data(&kRoot);
    const auto& molecules = data.getTabs()[0]->getColumns()[0]->getMolecules();
    ASSERT_EQ(molecules.size(), 4u);

    // The composite's two children come from kChildren, and the first child's single grandchild
    // comes from kGrandChildren.
    const UIMoleculeData& composite = *molecules[1];
    ASSERT_EQ(composite.getChildren().size(), 2u);
    EXPECT_EQ(composite.getChildren()[0]->getChildren().size(), 1u);
    EXPECT_EQ(composite.getContainer(), nullptr);

    const UIMoleculeData& branch = *molecules[2];
    EXPECT_TRUE(branch.getControls().empty());
    EXPECT_TRUE(branch.getChildren().empty());
    EXPECT_EQ(branch.getContainer(), nullptr);
    EXPECT_EQ(branch.getRecord().branches.count, 1); // read by the branch molecule itself

    const UIMoleculeData& nested = *molecules[3];
    EXPECT_TRUE(nested.getChildren().empty()); // the nested container stands in for children
    ASSERT_NE(nested.getContainer(), nullptr);
    EXPECT_EQ(nested.getContainer()->getIdentifier(), 77u);
    EXPECT_EQ(nested.getContainer()->getColumns()[0]->getMolecules().size(), 1u);
}

TEST(UIDataWrappers, TreeViewControlTypesOneToNineAreBuilt) {
    const UIData data(&kRoot);
    const auto& controls = data.getTvTabs()[0]->getControls();
    ASSERT_EQ(controls.size(), 9u);
    // Record types 2, 6, 8 and 9 share the combo wrapper, and types 3 and 7 share the spin
    // wrapper.
    const std::type_info* expected[] = {
        &typeid(UITvNodeControlData), &typeid(UITvComboControlData),  &typeid(UITvSpinControlData),
        &typeid(UITvEditControlData), &typeid(UITvButtonControlData), &typeid(UITvComboControlData),
        &typeid(UITvSpinControlData), &typeid(UITvComboControlData),  &typeid(UITvComboControlData),
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(typeid(*controls[i]), *expected[i]) << "type " << i + 1;
    }
    // controls[1] is the type 2 record, whose extra record supplies feature 46 and the two
    // options.
    EXPECT_EQ(controls[1]->getFeature(), 46);
    EXPECT_EQ(controls[1]->getOptions().size(), 2u);
    EXPECT_EQ(controls[0]->getFeature(), 1); // no extra data: no feature
}

TEST(UIDataWrappers, PopupLookupReturnsTheFirstMatchOwnedByTheCaller) {
    const UIData data(&kRoot);
    // The lookup returns a fresh wrapper in a unique_ptr, so the caller owns it and the UIData
    // keeps nothing.
    std::unique_ptr<UIContainerData> popup = data.findPopup(104);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTitle(), CKString(L"first 104"));
    EXPECT_NE(data.findPopup(104).get(), popup.get()); // a new wrapper each time
    EXPECT_EQ(data.findPopup(105), nullptr);
}

TEST(UIDataWrappers, PropertySheetLookupAppendsToTheCallersLists) {
    const UIData data(&kRoot);
    UIOwnedList<UIContainerData> tabs, offTabs;
    tabs.push_back(std::make_unique<UIContainerData>(kPages[1])); // kept: the lookup appends
    // Worked count: one tab already present, plus the first sheet's two pages, gives 3 tabs. Its
    // one off-tab is the first popup, 104.
    ASSERT_TRUE(data.findPropertySheet(28, tabs, offTabs));
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[1]->getIdentifier(), 10u);
    EXPECT_EQ(tabs[2]->getIdentifier(), 11u);
    ASSERT_EQ(offTabs.size(), 1u);
    // The raw record lookup also finds the first sheet, "sheet", and not "later sheet".
    EXPECT_EQ(data.findPropertySheetRecord(28)->title.literal, std::wstring_view(L"sheet"));

    // A failed lookup leaves both lists exactly as they were.
    EXPECT_FALSE(data.findPropertySheet(29, tabs, offTabs));
    EXPECT_EQ(tabs.size(), 3u);
    EXPECT_EQ(offTabs.size(), 1u);
}

TEST(UIDataWrappers, EmptyRootIsValid) {
    static constexpr UIRootRecord kEmpty = {};
    // Both an all-empty record and a null root must yield empty data; each heap object is deleted
    // by the unique_ptr at the end of its own loop pass.
    for (const UIData* data : {new UIData(&kEmpty), new UIData(nullptr)}) {
        const std::unique_ptr<const UIData> owner(data);
        EXPECT_TRUE(data->getTabs().empty());
        EXPECT_TRUE(data->getOffTabs().empty());
        EXPECT_TRUE(data->getTvTabs().empty());
        EXPECT_TRUE(data->getTitle().IsEmpty());
        EXPECT_EQ(data->findPopup(104), nullptr);
        UIOwnedList<UIContainerData> tabs, offTabs;
        EXPECT_FALSE(data->findPropertySheet(28, tabs, offTabs));
    }
}

TEST(UIDataWrappers, MalformedListsReadAsEmpty) {
    // A null array with a positive count and a valid array with a negative count must both read as
    // empty lists, not be walked.
    static constexpr UIRootRecord kBroken = {.tabs = {nullptr, 2}, .popups = {kPopups, -3}};
    const UIData data(&kBroken);
    EXPECT_TRUE(data.getTabs().empty());
    EXPECT_EQ(data.findPopup(104), nullptr);
}

} // namespace
