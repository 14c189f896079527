/*
 * Walks every tab, off-tab, tree-view tab, property sheet and pop-up of a root record depth first,
 * recording one text problem for each malformed list, container mismatch, childless branch or
 * title id beyond the string range, and collecting each nonzero string id it meets. checkRoot is
 * the only entry point; checkContainer, checkMolecule and checkMenu recurse with a depth that
 * grows only through nested containers, molecule children, branches and sub-menus. Nothing clears
 * problems_ or stringIds_, so repeated calls accumulate.
 */
#include "guidll/uidescriptioncheck.h"

#include "guidll/uimoleculekinds.h"

namespace {

// Deeper than any real page; deeper nesting means a record refers to itself.
constexpr int kDeepest = 16;

} // namespace

// Fails only on the two malformed shapes; a zero count with a null pointer passes as an ordinary
// empty list. A count of -2 under "Main tabs" records "Main tabs: negative count -2". Callers skip
// walking a list that fails.
template <class T>
bool UIDescriptionCheck::checkList(const UIRecordList<T>& list, const std::string& where) {
    if (list.count < 0) {
        problems_.push_back(where + ": negative count " + std::to_string(list.count));
        return false;
    }
    if (list.count > 0 && list.items == nullptr) {
        problems_.push_back(where + ": count " + std::to_string(list.count) + " without records");
        return false;
    }
    return true;
}

// Id 0 stands for no string (an option label of 0 takes the data model's display string), so it is
// not collected; the set drops repeated ids.
void UIDescriptionCheck::checkString(std::uint32_t id) {
    if (id != 0) {
        stringIds_.insert(id);
    }
}

// Literal titles carry no id and are skipped.
void UIDescriptionCheck::checkTitle(const UITitle& title, const std::string& where) {
    if (!title.IsResourceId()) {
        return;
    }
    // An id above 65535 is reported and not collected.
    if (title.id > UITitle::kLargestStringId) {
        problems_.push_back(where + ": title id " + std::to_string(title.id) + " is not a string id");
        return;
    }
    checkString(title.id);
}

void UIDescriptionCheck::checkRoot(const UIRootRecord& root, const std::string& name) {
    checkTitle(root.title, name);
    if (checkList(root.tabs, name + " tabs")) {
        // Top-level pages start at depth 0.
        for (const UIContainerRecord& tab : root.tabs) {
            checkContainer(tab, name + " tab " + std::to_string(tab.identifier), 0);
        }
    }
    if (checkList(root.offTabs, name + " off-tabs")) {
        for (const UIContainerRecord& offTab : root.offTabs) {
            checkContainer(offTab, name + " off-tab " + std::to_string(offTab.identifier), 0);
        }
    }
    if (checkList(root.tvTabs, name + " tree-view tabs")) {
        for (const UITvTabRecord& tvTab : root.tvTabs) {
            const std::string where = name + " tree-view tab " + std::to_string(tvTab.identifier);
            checkTitle(tvTab.title, where);
            if (checkList(tvTab.controls, where + " controls")) {
                for (const UITvControlRecord& control : tvTab.controls) {
                    // A tree-view control without a control record is skipped without a problem.
                    // Its control is reported under the tab's own location.
                    if (control.extra != nullptr) {
                        checkControl(*control.extra, where, 0);
                    }
                }
            }
            if (tvTab.page != nullptr) {
                checkContainer(*tvTab.page, where + " page", 0);
            }
        }
    }
    if (checkList(root.propertySheets, name + " property sheets")) {
        for (const UIPropertySheetRecord& sheet : root.propertySheets) {
            const std::string where = name + " property sheet " + std::to_string(sheet.identifier);
            checkTitle(sheet.title, where);
            if (checkList(sheet.tabs, where + " tabs")) {
                for (const UIContainerRecord& tab : sheet.tabs) {
                    checkContainer(tab, where + " tab " + std::to_string(tab.identifier), 0);
                }
            }
            if (checkList(sheet.offTabs, where + " off-tabs")) {
                for (const UIContainerRecord& offTab : sheet.offTabs) {
                    checkContainer(offTab, where + " off-tab " + std::to_string(offTab.identifier), 0);
                }
            }
        }
    }
    if (checkList(root.popups, name + " pop-ups")) {
        for (const UIContainerRecord& popup : root.popups) {
            checkContainer(popup, name + " pop-up " + std::to_string(popup.identifier), 0);
        }
    }
}

// Depth starts at 0, so the guard fires at the 17th level of nesting. It stops a self-referring
// record from recursing without end.
void UIDescriptionCheck::checkContainer(const UIContainerRecord& container, const std::string& where, int depth) {
    if (depth > kDeepest) {
        problems_.push_back(where + ": containers nest too deeply (a record refers to itself?)");
        return;
    }
    checkTitle(container.title, where);
    // These three lists have nothing further to walk, so only their shape is checked and the
    // result is ignored.
    checkList(container.firstActions, where + " first dialog actions");
    checkList(container.secondActions, where + " second dialog actions");
    checkList(container.simpleFeatures, where + " simple features");
    if (!checkList(container.columns, where + " columns")) {
        return;
    }
    int index = 0;
    for (const UIColumnRecord& column : container.columns) {
        // Columns and molecules are numbered from 1, giving locations such as "Main tab 3 column 2
        // molecule 1".
        const std::string columnWhere = where + " column " + std::to_string(++index);
        if (!checkList(column.molecules, columnWhere)) {
            continue;
        }
        int position = 0;
        for (const UIMoleculeRecord& molecule : column.molecules) {
            // Molecules of a column keep the container's depth; the depth rises when a molecule
            // nests a container.
            checkMolecule(molecule, columnWhere + " molecule " + std::to_string(++position), depth);
        }
    }
}

void UIDescriptionCheck::checkMolecule(const UIMoleculeRecord& molecule, const std::string& where, int depth) {
    if (depth > kDeepest) {
        problems_.push_back(where + ": molecules nest too deeply (a record refers to itself?)");
        return;
    }
    // The kind is appended to each location so a problem names the molecule kind it concerns.
    const std::string kind = " (kind " + std::to_string(molecule.kind) + ")";
    if (checkList(molecule.controls, where + kind + " controls")) {
        for (const UIControlRecord& control : molecule.controls) {
            checkControl(control, where + kind, depth);
        }
    }
    const bool nested = UIMoleculeKinds::HasNestedContainer(molecule.kind);
    // Both mismatches are reported, but a container that is present is still walked even when its
    // kind does not read one.
    if (nested && molecule.container == nullptr) {
        problems_.push_back(where + kind + ": a container kind without its nested container");
    }
    if (!nested && molecule.container != nullptr) {
        problems_.push_back(where + kind + ": a nested container on a kind that does not read one");
    }
    if (molecule.container != nullptr) {
        checkContainer(*molecule.container, where + kind + " container", depth + 1);
    }
    if (checkList(molecule.children, where + kind + " children")) {
        int index = 0;
        for (const UIMoleculeRecord& child : molecule.children) {
            // The child's location leaves out the parent's kind because the child's own call
            // appends its kind.
            checkMolecule(child, where + " child " + std::to_string(++index), depth + 1);
        }
    }
    if (checkList(molecule.branches, where + kind + " branches")) {
        for (const UIBranchRecord& branch : molecule.branches) {
            // A branch without a child is reported and skipped; the other branches are still
            // checked.
            if (branch.child == nullptr) {
                problems_.push_back(where + kind + ": branch for value " + std::to_string(branch.value) +
                                    " without a child");
                continue;
            }
            // Branches are labelled by their option value rather than by position.
            checkMolecule(*branch.child, where + " branch " + std::to_string(branch.value), depth + 1);
        }
    }
}

// Has no depth guard of its own. It hands the depth on to checkMenu unchanged, so only sub-menus
// raise it.
void UIDescriptionCheck::checkControl(const UIControlRecord& control, const std::string& where, int depth) {
    const std::string controlWhere = where + " control type " + std::to_string(control.type);
    checkString(control.labelId);
    checkString(control.tipId);
    if (checkList(control.options, controlWhere + " options")) {
        for (const UIOptionRecord& option : control.options) {
            checkString(option.labelId);
        }
    }
    // Observers and simple features hold no strings or nested records, so only their list shape is
    // checked.
    checkList(control.observers, controlWhere + " observers");
    checkList(control.simpleFeatures, controlWhere + " simple features");
    if (checkList(control.columns, controlWhere + " columns")) {
        for (const UIListViewColumnRecord& column : control.columns) {
            checkString(column.labelId);
        }
    }
    if (checkList(control.tabs, controlWhere + " tabs")) {
        for (const UITabRecord& tab : control.tabs) {
            checkString(tab.labelId);
        }
    }
    // Each section is checked under the same "menu" location; sub-sections add " sub-menu".
    if (checkList(control.menu, controlWhere + " menu")) {
        for (const UIMenuSectionRecord& section : control.menu) {
            checkMenu(section, controlWhere + " menu", depth);
        }
    }
}

void UIDescriptionCheck::checkMenu(const UIMenuSectionRecord& section, const std::string& where, int depth) {
    // A sub-menu that leads back to its own section is stopped here after 16 levels.
    if (depth > kDeepest) {
        problems_.push_back(where + ": sub-menus nest too deeply (a menu refers to itself?)");
        return;
    }
    checkString(section.labelId);
    if (!checkList(section.items, where + " items")) {
        return;
    }
    for (const UIMenuItemRecord& item : section.items) {
        checkString(item.labelId);
        if (item.subMenu != nullptr) {
            // Each sub-menu level raises the depth by one.
            checkMenu(*item.subMenu, where + " sub-menu", depth + 1);
        }
    }
}
