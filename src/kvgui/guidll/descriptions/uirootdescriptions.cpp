// The roots every flavour shares (pop-ups, the single dialog, the workflow-2 roots) and the
// selection of a root by mode, flavour, workflow and explorer context.
#include "guidll/descriptions/uidescriptions.h"
#include "guidll/descriptions/uipopupdescriptions.h"
#include "guidll/descriptions/uirootselection.h"

namespace UIDescriptions {
namespace {

constexpr UIMoleculeRecord kExplorerMolecules[] = {
    Molecule(5, UIList(kPaperSizeControls)),
    Molecule(8, UIList(kDuplexControls)),
    Molecule(11, UIList(kTonerSaverControls)),
};
constexpr UIColumnRecord kExplorerColumns[] = {{.molecules = UIList(kExplorerMolecules)}};
// The explorer root's paper page (id 120) carries three molecules of its own, while its colour
// page is the shared one.
constexpr UIContainerRecord kExplorerTabs[] = {
    Page(120, kStrPaperTab, L"tab_paper", UIList(kExplorerColumns), 187),
    kColorPage,
};

// The flavours with their own pages; modes 2 and 3 exist for all of them but the compact one.
struct FlavourRoots {
    int flavour;
    // Points at a two-element array: index 0 for mode 0 and index 1 for mode 1.
    const UIRootRecord* roots; // modes 0 and 1
    // False only for the compact flavour, whose modes 2 and 3 select no root.
    bool sharedModes;          // modes 2 and 3 select the shared roots
};

constexpr FlavourRoots kFlavours[] = {
    {8430, kRootOffice, true},     {8431, kRootEnterprise, true},  {8432, kRootCompact, false},
    {8433, kRootProduction, true}, {8434, kRootGraphicArts, true},
};

} // namespace

// This root and the next two have no tabs: they carry only the shared sheets and pop-ups and
// differ only in their titles.
constexpr UIRootRecord kRootPopups = {
    .title = UITitleId(kStrRootPopups), .propertySheets = UIList(kPropertySheets), .popups = UIList(kPopups)};
constexpr UIRootRecord kRootDialog = {
    .title = UITitleId(kStrRootDialog), .propertySheets = UIList(kPropertySheets), .popups = UIList(kPopups)};
constexpr UIRootRecord kRootWorkflowPopups = {
    .title = UITitleId(kStrRootWorkflowPopups), .propertySheets = UIList(kPropertySheets), .popups = UIList(kPopups)};
constexpr UIRootRecord kRootWorkflowExplorer = {.title = UITitleId(kStrRootWorkflowExplorer),
                                                .tabs = UIList(kExplorerTabs),
                                                .propertySheets = UIList(kPropertySheets),
                                                .popups = UIList(kPopups)};

// The workflow test comes first, so it overrides the flavour. With the explorer workflow, the
// properties mode and a folder context, the result is kRootWorkflowExplorer for any flavour, even
// one missing from kFlavours. With another context, the call falls through to that flavour's
// roots[1].
const UIRootRecord* SelectRoot(UIMode mode, int flavour, Workflow workflow, Application::ExplorerContext context) {
    if (workflow == WorkflowExplorer) {
        if (mode == UIModePopup) {
            return &kRootWorkflowPopups;
        }
        if (mode == UIModeProperties &&
            (context == Application::ExplorerContextFolder || context == Application::ExplorerContextFile)) {
            return &kRootWorkflowExplorer;
        }
    }
    // This is a linear search; an unknown flavour ends the loop and yields null.
    for (const FlavourRoots& entry : kFlavours) {
        if (entry.flavour != flavour) {
            continue;
        }
        switch (mode) {
        case UIModePreferences: return &entry.roots[0];
        case UIModeProperties: return &entry.roots[1];
        // For example, flavour 8432 in mode 2 returns null, while 8430 in mode 2 returns
        // kRootPopups.
        case UIModePopup: return entry.sharedModes ? &kRootPopups : nullptr;
        case UIModeDialog: return entry.sharedModes ? &kRootDialog : nullptr;
        // Any mode other than these four yields null.
        default: return nullptr;
        }
    }
    return nullptr;
}

std::span<const NamedRoot> AllRoots() {
    // The array is static, so the returned span stays valid after the call; its fourteen entries
    // cover every root declared in uidescriptions.h.
    static constexpr NamedRoot kAll[] = {
        {"8430 mode 0", &kRootOffice[0]},
        {"8430 mode 1", &kRootOffice[1]},
        {"8431 mode 0", &kRootEnterprise[0]},
        {"8431 mode 1", &kRootEnterprise[1]},
        {"8432 mode 0", &kRootCompact[0]},
        {"8432 mode 1", &kRootCompact[1]},
        {"8433 mode 0", &kRootProduction[0]},
        {"8433 mode 1", &kRootProduction[1]},
        {"8434 mode 0", &kRootGraphicArts[0]},
        {"8434 mode 1", &kRootGraphicArts[1]},
        {"mode 2", &kRootPopups},
        {"mode 3", &kRootDialog},
        {"workflow 2 mode 2", &kRootWorkflowPopups},
        {"workflow 2 explorer", &kRootWorkflowExplorer},
    };
    return kAll;
}

} // namespace UIDescriptions
