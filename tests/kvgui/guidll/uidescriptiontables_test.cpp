// The description tables as data: well formed, every string id present in the products' string
// tables, and the root chosen for every flavour, mode, workflow and explorer context.
#include "guidll/descriptions/uidescriptions.h"
#include "guidll/descriptions/uirootselection.h"
#include "guidll/uidata.h"
#include "guidll/uidescriptioncheck.h"
#include "guidll/uimoleculekinds.h"
#include "kvcore/productloader.h"
#include "kvutil/textresourceloader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every root from AllRoots goes through one shared check, so problems from all roots collect in a
// single list. The test requires that list to be empty. It also requires more than 50 distinct
// string ids, so a check that visited nothing could not pass.
TEST(DescriptionTables, EveryRootIsWellFormed) {
    UIDescriptionCheck check;
    for (const auto& [name, root] : UIDescriptions::AllRoots()) {
        check.checkRoot(*root, name);
    }
    EXPECT_TRUE(check.problems().empty()) << ::testing::PrintToString(check.problems());
    EXPECT_GT(check.stringIds().size(), 50u);
}

// The same walk is reused here only to collect string ids. Each id must then be found in the
// embedded demo product for all three languages, and in the compact product for en-us only.
TEST(DescriptionTables, EveryStringIdIsInTheProductStringTables) {
    UIDescriptionCheck check;
    for (const auto& [name, root] : UIDescriptions::AllRoots()) {
        check.checkRoot(*root, name);
    }
    // KV_PRODUCTS_DIR must name the folder that holds the product directories. The compact product
    // is loaded from its subfolder, while the demo product comes from the embedded copy.
    const std::filesystem::path products = KV_PRODUCTS_DIR;
    const kvcore::ProductData demo = kvcore::LoadEmbeddedDemoProduct();
    const kvcore::ProductData compact = kvcore::LoadProduct(products / "compact");
    for (const char* language : {"en-us", "de", "ar"}) {
        const StringTable demoTable = demo.GetStringTable(language);
        for (std::uint32_t id : check.stringIds()) {
            EXPECT_NE(demoTable.Find(id), nullptr) << "demo " << language << " lacks string " << id;
        }
    }
    const StringTable compactTable = compact.GetStringTable("en-us");
    for (std::uint32_t id : check.stringIds()) {
        EXPECT_NE(compactTable.Find(id), nullptr) << "compact lacks string " << id;
    }
}

// The check itself: malformed lists are found, wherever they sit.
TEST(DescriptionTables, CheckRejectsMalformedLists) {
    // These records are built with planted faults. kNullColumns has a null molecule list with a
    // count of 2, kNegativeOptions has a negative option count, and the second molecule is kind 2
    // without its container.
    static const UIColumnRecord kNullColumns = {.molecules = {nullptr, 2}};
    static const UIContainerRecord kNullPage = {.identifier = 7, .columns = {&kNullColumns, 1}};
    static const UIControlRecord kNegativeOptions = {.type = 1, .feature = 46, .options = {nullptr, -1}};
    static const UIMoleculeRecord kMolecules[] = {{.kind = 5, .controls = {&kNegativeOptions, 1}},
                                                  {.kind = 2}}; // container kind without its container
    static const UIColumnRecord kColumns[] = {{.molecules = UIList(kMolecules)}};
    // kPages holds the faulty column chain and kNullPage side by side. Walked as tabs, it should
    // yield exactly the three planted faults, one from each record.
    static const UIContainerRecord kPages[] = {{.identifier = 8, .columns = UIList(kColumns)}, kNullPage};

    struct Case {
        const char* name;
        UIRootRecord root;
        std::size_t problems;
    };
    // A null pointer with a nonzero count, or a negative count, is one problem in whichever root
    // list it sits. "negative pop-up count" points at kPages, which holds three faults, yet
    // expects only 1, so the check must not walk a list whose count is negative.
    const Case cases[] = {
        {"tabs without records", {.tabs = {nullptr, 3}}, 1},
        {"negative pop-up count", {.popups = {kPages, -1}}, 1},
        {"negative property-sheet count", {.propertySheets = {nullptr, -4}}, 1},
        {"faults inside pages", {.tabs = UIList(kPages)}, 3},
        {"empty root", {}, 0},
    };
    for (const Case& c : cases) {
        // A fresh check per case keeps problem counts from adding up across cases.
        UIDescriptionCheck check;
        check.checkRoot(c.root, c.name);
        EXPECT_EQ(check.problems().size(), c.problems) << c.name << ": " << ::testing::PrintToString(check.problems());
    }
}

struct Selection {
    int flavour;
    UIMode mode;
    Workflow workflow;
    Application::ExplorerContext context;
    // A title of 0 means the row expects no root at all, not a root with an empty title.
    std::uint32_t title; // 0: nothing selected
};

// This points string loading at the demo strings so that getTitle can be compared with LoadStringW
// for the same id.
TEST(DescriptionTables, RootIsSelectedByFlavourModeWorkflowAndContext) {
    TextResourceLoader::SetResourceFolder(std::filesystem::path(KV_PRODUCTS_DIR) / "demo" / "strings");
    using App = Application::ExplorerContext;
    const auto none = Application::ExplorerContextNone;
    // In the standard workflow, preferences and properties give each flavour from 8430 to 8434 its
    // own title. Pop-up and dialog share one title across flavours. Flavours 8429 and 8435 and the
    // start-up sheet get nothing. The explorer workflow switches pop-up to 9112, and properties to
    // 9113 for folder or file contexts; other explorer and application combinations keep the
    // flavour's own root.
    const Selection rows[] = {
        {8430, UIModePreferences, WorkflowStandard, none, 9100},
        {8430, UIModeProperties, WorkflowStandard, none, 9101},
        {8431, UIModePreferences, WorkflowStandard, none, 9102},
        {8431, UIModeProperties, WorkflowStandard, none, 9103},
        {8432, UIModePreferences, WorkflowStandard, none, 9104},
        {8432, UIModeProperties, WorkflowStandard, none, 9105},
        {8433, UIModePreferences, WorkflowStandard, none, 9106},
        {8433, UIModeProperties, WorkflowStandard, none, 9107},
        {8434, UIModePreferences, WorkflowStandard, none, 9108},
        {8434, UIModeProperties, WorkflowStandard, none, 9109},
        {8430, UIModePopup, WorkflowStandard, none, 9110},
        {8431, UIModePopup, WorkflowStandard, none, 9110},
        {8433, UIModePopup, WorkflowStandard, none, 9110},
        {8434, UIModePopup, WorkflowStandard, none, 9110},
        {8430, UIModeDialog, WorkflowStandard, none, 9111},
        {8431, UIModeDialog, WorkflowApplication, none, 9111},
        {8433, UIModeDialog, WorkflowStandard, none, 9111},
        {8434, UIModeDialog, WorkflowStandard, none, 9111},
        {8432, UIModePopup, WorkflowStandard, none, 0}, // the compact flavour has modes 0 and 1 only
        {8432, UIModeDialog, WorkflowStandard, none, 0},
        {8430, UIModeStartUpSheet, WorkflowStandard, none, 0},
        {8429, UIModePreferences, WorkflowStandard, none, 0},
        {8435, UIModeProperties, WorkflowStandard, none, 0},
        {8430, UIModePopup, WorkflowExplorer, none, 9112},
        {8432, UIModePopup, WorkflowExplorer, none, 9112},
        {8430, UIModeProperties, WorkflowExplorer, App::ExplorerContextFolder, 9113},
        {8432, UIModeProperties, WorkflowExplorer, App::ExplorerContextFile, 9113},
        {8431, UIModeProperties, WorkflowExplorer, none, 9103}, // other contexts: the flavour's own
        {8430, UIModePreferences, WorkflowExplorer, App::ExplorerContextFolder, 9100},
        {8430, UIModeDialog, WorkflowExplorer, App::ExplorerContextFile, 9111},
        {8430, UIModeProperties, WorkflowApplication, App::ExplorerContextFolder, 9101},
    };
    for (const Selection& row : rows) {
        const UIData description(row.mode, row.flavour, row.workflow, row.context);
        // std::to_string takes mode, workflow and context directly, so these must convert
        // implicitly to integers.
        const std::string name = "flavour " + std::to_string(row.flavour) + " mode " + std::to_string(row.mode) +
                                 " workflow " + std::to_string(row.workflow) + " context " +
                                 std::to_string(row.context);
        // An unselected description must look empty through every accessor, including a pop-up
        // lookup.
        if (row.title == 0) {
            EXPECT_TRUE(description.isEmpty()) << name;
            EXPECT_TRUE(description.getTabs().empty()) << name;
            EXPECT_TRUE(description.getTitle().IsEmpty()) << name;
            EXPECT_EQ(description.findPopup(104), nullptr) << name;
            continue;
        }
        // ASSERT ends the whole test on the first empty description, because getRecord would
        // otherwise be dereferenced.
        ASSERT_FALSE(description.isEmpty()) << name;
        EXPECT_EQ(description.getRecord()->title.id, row.title) << name;
        // The title is checked both by id and by loaded text. The non-empty check catches an id
        // missing from the demo strings, where both sides of the comparison would be equally
        // empty.
        EXPECT_EQ(description.getTitle(), TextResourceLoader::LoadStringW(row.title)) << name;
        EXPECT_FALSE(description.getTitle().IsEmpty()) << name;
    }
}

TEST(DescriptionTables, RootTitlesAreAllDifferent) {
    std::set<std::uint32_t> titles;
    for (const auto& [name, root] : UIDescriptions::AllRoots()) {
        // insert reports false for a title id already seen, so the root named in the failure is
        // the second one to use that id.
        EXPECT_TRUE(titles.insert(root->title.id).second) << name;
    }
}

// Every root must resolve property sheets 28, 29, 30 and 35 and pop-ups 104 and 301. Roots whose
// names start with "84" must also offer at least two tabs, plus off-tab and tree-view entries.
TEST(DescriptionTables, PagesRootsOfferTabsOffTabsTreeViewAndTheSpecialSheets) {
    for (const auto& [name, root] : UIDescriptions::AllRoots()) {
        const UIData description(root);
        for (DialogId sheet : {28u, 29u, 30u, 35u}) {
            EXPECT_NE(description.findPropertySheetRecord(sheet), nullptr) << name << " sheet " << sheet;
        }
        for (DialogId dialog : {104u, 301u}) {
            EXPECT_NE(description.findPopup(dialog), nullptr) << name << " dialog " << dialog;
        }
        if (std::string_view(name).starts_with("84")) {
            EXPECT_GE(description.getTabs().size(), 2u) << name;
            EXPECT_FALSE(description.getOffTabs().empty()) << name;
            EXPECT_FALSE(description.getTvTabs().empty()) << name;
        }
    }
}

TEST(MoleculeKinds, TableNamesTheClassOfEveryKindAndNothingElse) {
    // The table holds exactly 98 entries, and the listed kinds, both inside and beyond that range,
    // must be absent from it.
    EXPECT_EQ(UIMoleculeKinds::Table().size(), 98u);
    for (std::uint32_t kind : {0u, 28u, 33u, 46u, 98u, 99u, 104u, 1000u}) {
        EXPECT_EQ(UIMoleculeKinds::Find(kind), nullptr) << kind;
    }
    struct Row {
        std::uint32_t kind;
        const char* className;
        bool nested;
    };
    // Several kinds share one class: 1 and 2, 51 and 52, 58 and 100. Kinds 1 and 2 differ only in
    // the nested flag.
    const Row rows[] = {
        {1, "UICompositeMolecule", false},
        {2, "UICompositeMolecule", true},
        {3, "UIPaperSizeSetupMolecule", true},
        {4, "UIBranchMolecule", false},
        {32, "UITabMolecule", false},
        {51, "UIDelayPrintMolecule", false},
        {52, "UIDelayPrintMolecule", false},
        {58, "UILANFaxRecipientsMolecule", false},
        {76, "UIImageShiftMolecule", true},
        {79, "UIColorAdjustmentsMolecule", true},
        {100, "UILANFaxRecipientsMolecule", false},
        {103, "UIPDLEncryptionCheckBoxMolecule", false},
    };
    for (const Row& row : rows) {
        const UIMoleculeKindEntry* entry = UIMoleculeKinds::Find(row.kind);
        ASSERT_NE(entry, nullptr) << row.kind;
        EXPECT_STREQ(entry->className, row.className) << row.kind;
        EXPECT_EQ(entry->nestedContainer, row.nested) << row.kind;
    }
    ASSERT_NE(UIMoleculeKinds::Find(66), nullptr);
    EXPECT_EQ(UIMoleculeKinds::Find(66)->moleculeClass, UIMoleculeClass::ContainerHook);
    // Container layout and nesting are separate properties. Kind 4 counts as a layout kind, yet
    // HasNestedContainer(4) is false, matching its row above.
    for (std::uint32_t kind : {2u, 3u, 4u, 76u, 79u}) {
        EXPECT_TRUE(UIMoleculeKinds::IsContainerLayoutKind(kind)) << kind;
    }
    EXPECT_FALSE(UIMoleculeKinds::IsContainerLayoutKind(1));
    EXPECT_FALSE(UIMoleculeKinds::HasNestedContainer(4));
}

} // namespace
