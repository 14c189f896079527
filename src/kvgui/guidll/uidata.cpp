/*
 * Builds and reads the root UI description. The mode-based constructor asks the description
 * selector for a root table and passes it to the pointer constructor, which wraps the title, tabs,
 * off-tabs and tree-view tabs once. Property sheets and pop-up dialogs stay as raw records until
 * one of the find methods wraps them on request. LoadTitle serves every wrapper that shows a
 * title, and dump walks the whole tree for diagnostics.
 */
#include "guidll/uidata.h"

#include "guidll/descriptions/uirootselection.h"
#include "guidll/uimoleculekinds.h"
#include "kvutil/textresourceloader.h"

#include <sstream>

// Delegating means a selection that finds no table gives exactly the same empty description as
// passing null.
UIData::UIData(UIMode mode, int flavour, Workflow workflow, Application::ExplorerContext context)
    : UIData(UIDescriptions::SelectRoot(mode, flavour, workflow, context)) {}

UIData::UIData(const UIRootRecord* root) : root_(root) {
    // Without a root, every list stays empty and the title stays default-constructed; the record
    // getters below then return empty record lists.
    if (root_ == nullptr) {
        return;
    }
    title_ = LoadTitle(root_->title);
    tabs_ = UIWrapEach<UIContainerData>(root_->tabs);
    offTabs_ = UIWrapEach<UIContainerData>(root_->offTabs);
    tvTabs_ = UIWrapEach<UITvTabData>(root_->tvTabs);
}

UIData::~UIData() = default;

// A literal is copied as it is. A resource id of 0, or one above kLargestStringId, gives an empty
// string without reaching the string tables; any other id is loaded.
CKString UIData::LoadTitle(const UITitle& title) {
    if (!title.IsResourceId()) {
        return CKString(title.literal);
    }
    if (title.id == 0 || title.id > UITitle::kLargestStringId) {
        return CKString();
    }
    return TextResourceLoader::LoadStringW(title.id);
}

UIRecordList<UIPropertySheetRecord> UIData::getPropertySheetRecords() const {
    return root_ != nullptr ? root_->propertySheets : UIRecordList<UIPropertySheetRecord>{};
}

UIRecordList<UIContainerRecord> UIData::getPopupRecords() const {
    return root_ != nullptr ? root_->popups : UIRecordList<UIContainerRecord>{};
}

// Scans the pop-ups in order and stops at the first id match, so a duplicate id hides later
// entries; each call wraps anew and the caller owns the result.
std::unique_ptr<UIContainerData> UIData::findPopup(DialogId id) const {
    for (const UIContainerRecord& popup : getPopupRecords()) {
        if (popup.identifier == id) {
            return std::make_unique<UIContainerData>(popup);
        }
    }
    return nullptr;
}

const UIPropertySheetRecord* UIData::findPropertySheetRecord(DialogId id) const {
    for (const UIPropertySheetRecord& sheet : getPropertySheetRecords()) {
        if (sheet.identifier == id) {
            return &sheet;
        }
    }
    return nullptr;
}

// Appends rather than replaces, so whatever the caller's lists already hold stays in front of the
// new wrappers.
bool UIData::findPropertySheet(DialogId id, UIOwnedList<UIContainerData>& tabs,
                               UIOwnedList<UIContainerData>& offTabs) const {
    const UIPropertySheetRecord* sheet = findPropertySheetRecord(id);
    if (sheet == nullptr) {
        return false;
    }
    // The wrappers are built in a temporary list and moved one by one into the caller's list,
    // which owns them from then on.
    for (auto& tab : UIWrapEach<UIContainerData>(sheet->tabs)) {
        tabs.push_back(std::move(tab));
    }
    for (auto& offTab : UIWrapEach<UIContainerData>(sheet->offTabs)) {
        offTabs.push_back(std::move(offTab));
    }
    return true;
}

namespace {

std::string narrow(const CKString& text) { return text.ToUtf8(); }

void dumpMolecule(std::ostringstream& out, const UIMoleculeData& molecule, int depth);

void dumpContainer(std::ostringstream& out, const char* what, const UIContainerData& container, int depth) {
    // Two spaces per depth level. A tab dumped at depth 1 starts at two spaces, its column lines
    // at four, and their molecules, at depth 3, at six.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out << indent << what << ' ' << container.getIdentifier() << " \"" << narrow(container.getTitle()) << "\" ("
        << container.getWidth() << " x " << container.getHeight() << ")\n";
    int index = 0;
    for (const auto& column : container.getColumns()) {
        out << indent << "  column " << ++index << " (width " << column->getWidth() << ")\n";
        for (const auto& molecule : column->getMolecules()) {
            dumpMolecule(out, *molecule, depth + 2);
        }
    }
}

void dumpMolecule(std::ostringstream& out, const UIMoleculeData& molecule, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    // The kind is looked up only for its class name; an unknown kind or an empty name prints
    // "(none)".
    const UIMoleculeKindEntry* kind = UIMoleculeKinds::Find(molecule.getKind());
    out << indent << "molecule kind " << molecule.getKind() << ' '
        << (kind != nullptr && kind->className[0] != '\0' ? kind->className : "(none)");
    // The header line names only the first control that has a feature, hence the break; every
    // control is then listed again below with its own feature.
    for (const auto& control : molecule.getControls()) {
        if (control->hasFeature()) {
            out << " feature " << control->getFeatureIdWithContext().ToString();
            break;
        }
    }
    out << '\n';
    for (const auto& control : molecule.getControls()) {
        out << indent << "  control type " << control->getType();
        if (control->hasFeature()) {
            out << " feature " << control->getFeatureIdWithContext().ToString();
        }
        if (!control->getOptions().empty()) {
            out << " options " << control->getOptions().size();
        }
        out << '\n';
    }
    // Child molecules go one level deeper than their parent, and so does an inner container, whose
    // columns then indent one step further.
    for (const auto& child : molecule.getChildren()) {
        dumpMolecule(out, *child, depth + 1);
    }
    if (molecule.getContainer() != nullptr) {
        dumpContainer(out, "container", *molecule.getContainer(), depth + 1);
    }
}

} // namespace

// An empty description prints a single line and skips the lists below, which would all be empty
// anyway.
std::string UIData::dump() const {
    std::ostringstream out;
    if (root_ == nullptr) {
        out << "empty description\n";
        return out.str();
    }
    out << "title \"" << narrow(title_) << "\"\n";
    for (const auto& tab : tabs_) {
        dumpContainer(out, "tab", *tab, 1);
    }
    for (const auto& offTab : offTabs_) {
        dumpContainer(out, "off-tab", *offTab, 1);
    }
    // Tree-view tabs are printed inline instead of through dumpContainer; their page, when there
    // is one, is dumped at depth 2.
    for (const auto& tvTab : tvTabs_) {
        out << "  tree-view tab " << tvTab->getIdentifier() << " \"" << narrow(tvTab->getTitle()) << "\"\n";
        for (const auto& control : tvTab->getControls()) {
            out << "    tree-view control type " << control->getType();
            // Same test as hasFeature: feature 1 means no feature.
            if (control->getFeature() != 1) {
                out << " feature " << control->getFeatureIdWithContext().ToString();
            }
            out << '\n';
        }
        if (tvTab->getPage() != nullptr) {
            dumpContainer(out, "page", *tvTab->getPage(), 2);
        }
    }
    // Sheets and pop-ups are listed from their records alone, with counts instead of contents, so
    // nothing gets wrapped for them.
    for (const UIPropertySheetRecord& sheet : getPropertySheetRecords()) {
        out << "  property sheet " << sheet.identifier << " \"" << narrow(LoadTitle(sheet.title)) << "\" ("
            << sheet.tabs.count << " tabs, " << sheet.offTabs.count << " off-tabs)\n";
    }
    for (const UIContainerRecord& popup : getPopupRecords()) {
        out << "  pop-up dialog " << popup.identifier << " \"" << narrow(LoadTitle(popup.title)) << "\"\n";
    }
    return out.str();
}
