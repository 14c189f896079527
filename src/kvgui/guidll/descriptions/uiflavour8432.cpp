// Flavour 8432 (compact): a small monochrome printer; paper and a few image options only.
#include "guidll/descriptions/uidescriptions.h"
#include "guidll/descriptions/uipopupdescriptions.h"

namespace UIDescriptions {
namespace {

// Molecules stack top to bottom in the single column, so reordering this list reorders the page.
constexpr UIMoleculeRecord kCompactPaperMolecules[] = {
    Molecule(90, UIList(kJobTypeControls)),
    Molecule(5, UIList(kPaperSizeControls)),
    Molecule(5, UIList(kPaperTypeControls)),
    Molecule(8, UIList(kDuplexControls)),
};
// The colour mode controls sit here on the image page, because this flavour has no colour page.
constexpr UIMoleculeRecord kCompactImageMolecules[] = {
    Molecule(11, UIList(kTonerSaverControls)),
    Molecule(11, UIList(kDraftControls)),
    Molecule(8, UIList(kColorModeControls)),
};
constexpr UIColumnRecord kCompactPaperColumns[] = {{.molecules = UIList(kCompactPaperMolecules)}};
constexpr UIColumnRecord kCompactImageColumns[] = {{.molecules = UIList(kCompactImageMolecules)}};

// Both pages are built inline here instead of taken from the shared blocks, so changes to
// kPaperPage or kImagePage do not reach this flavour.
constexpr UIContainerRecord kPreferencesTabs[] = {
    Page(100, kStrPaperTab, L"tab_paper", UIList(kCompactPaperColumns), 187),
    Page(102, kStrImageTab, L"tab_image", UIList(kCompactImageColumns), 187),
};
// The image page is built a second time with the same identifier and columns as in preferences, so
// the two stay alike only while both calls match.
constexpr UIContainerRecord kPropertiesTabs[] = {
    kDevicePage, Page(102, kStrImageTab, L"tab_image", UIList(kCompactImageColumns), 187)};
constexpr UIContainerRecord kOffTabs[] = {kSummaryOffTab};

} // namespace

constexpr UIRootRecord kRootCompact[2] = {
    FlavourRoot(kStrRootCompact0, UIList(kPreferencesTabs), UIList(kOffTabs), UIList(kPrinterFeaturesTvTabs)),
    FlavourRoot(kStrRootCompact1, UIList(kPropertiesTabs), UIList(kOffTabs), UIList(kPrinterFeaturesTvTabs)),
};

} // namespace UIDescriptions
