// The pop-up dialogs and pop-up property sheets every root description offers.
#pragma once

#include "guidll/descriptions/uidescriptionblocks.h"

namespace UIDescriptions {

// The print setup dialog stacks job type, paper size, duplex and colour mode from top to bottom;
// the control blocks come from uidescriptionblocks.h and are the same ones the flavour pages use.
inline constexpr UIMoleculeRecord kPrintSetupMolecules[] = {
    Molecule(90, UIList(kJobTypeControls)),
    Molecule(5, UIList(kPaperSizeControls)),
    Molecule(8, UIList(kDuplexControls)),
    Molecule(8, UIList(kColorModeControls)),
};
inline constexpr UIMoleculeRecord kAddressBookMolecules[] = {
    Molecule(5, UIList(kAddressBookControls)),
    Molecule(13, UIList(kUserIdControls)),
};
inline constexpr UIMoleculeRecord kMoreColorMolecules[] = {
    Molecule(12, UIList(kBrightnessControls)),
    Molecule(14, UIList(kContrastControls)),
};
inline constexpr UIMoleculeRecord kStaplePositionMolecules[] = {Molecule(5, UIList(kStapleControls))};
inline constexpr UIMoleculeRecord kImageShiftMolecules[] = {Molecule(8, UIList(kImageShiftControls))};
// The custom size dialog reuses the paper size controls instead of a block of its own.
inline constexpr UIMoleculeRecord kCustomSizeMolecules[] = {Molecule(5, UIList(kPaperSizeControls))};
inline constexpr UIMoleculeRecord kLayoutDialogMolecules[] = {Molecule(11, UIList(kSmart2UpControls))};

// Every pop-up dialog has a single column that holds its molecule list.
inline constexpr UIColumnRecord kPrintSetupColumns[] = {{.molecules = UIList(kPrintSetupMolecules)}};
inline constexpr UIColumnRecord kAddressBookColumns[] = {{.molecules = UIList(kAddressBookMolecules)}};
inline constexpr UIColumnRecord kMoreColorColumns[] = {{.molecules = UIList(kMoreColorMolecules)}};
inline constexpr UIColumnRecord kStaplePositionColumns[] = {{.molecules = UIList(kStaplePositionMolecules)}};
inline constexpr UIColumnRecord kImageShiftColumns[] = {{.molecules = UIList(kImageShiftMolecules)}};
inline constexpr UIColumnRecord kCustomSizeColumns[] = {{.molecules = UIList(kCustomSizeMolecules)}};
inline constexpr UIColumnRecord kLayoutDialogColumns[] = {{.molecules = UIList(kLayoutDialogMolecules)}};

// Gives every pop-up the same size of 220 by 150; fields not named here keep their default member
// values.
constexpr UIContainerRecord Dialog(std::uint32_t id, std::uint32_t title, UIRecordList<UIColumnRecord> columns) {
    return UIContainerRecord{
        .identifier = id, .title = UITitleId(title), .width = 220, .height = 150, .columns = columns};
}

// Each entry's identifier is a dialog id from uidescriptionstrings.h and its title is the matching
// kStrDialog id, so a new dialog needs both.
inline constexpr UIContainerRecord kPopups[] = {
    Dialog(kDialogPrintSetup, kStrDialogPrintSetup, UIList(kPrintSetupColumns)),
    Dialog(kDialogAddressBook, kStrDialogAddressBook, UIList(kAddressBookColumns)),
    Dialog(kDialogMoreColor, kStrDialogMoreColor, UIList(kMoreColorColumns)),
    Dialog(kDialogStaplePosition, kStrDialogStaplePosition, UIList(kStaplePositionColumns)),
    Dialog(kDialogImageShift, kStrDialogImageShift, UIList(kImageShiftColumns)),
    Dialog(kDialogCustomSize, kStrDialogCustomSize, UIList(kCustomSizeColumns)),
    Dialog(kDialogLayout, kStrDialogLayout, UIList(kLayoutDialogColumns)),
};

// One column serves the pages of all four sheets: the special pages summary controls above the
// paper type controls.
inline constexpr UIMoleculeRecord kExceptionsMolecules[] = {
    Molecule(48, UIList(kSpecialPagesSummaryControls)),
    Molecule(5, UIList(kPaperTypeControls)),
};
inline constexpr UIColumnRecord kExceptionsColumns[] = {{.molecules = UIList(kExceptionsMolecules)}};

// Page ids derive from the sheet id: sheet 28 gives 2801 for this sheet's only page, and sheets 29
// and 30 give 2901 and 3001 below.
inline constexpr UIContainerRecord kExceptionsTabs[] = {
    Page(2801, kStrExceptionsTab, L"tab_exceptions", UIList(kExceptionsColumns), 220)};
inline constexpr UIContainerRecord kInsertsTabs[] = {
    Page(2901, kStrInsertsTab, L"tab_inserts", UIList(kExceptionsColumns), 220)};
inline constexpr UIContainerRecord kCoversTabs[] = {
    Page(3001, kStrCoversTab, L"tab_cover_sheet", UIList(kExceptionsColumns), 220)};
// The special pages sheet (35) gathers the tabs of the three single-page sheets as 3501 to 3503,
// reusing their titles, names and column.
inline constexpr UIContainerRecord kSpecialPagesTabs[] = {
    Page(3501, kStrExceptionsTab, L"tab_exceptions", UIList(kExceptionsColumns), 220),
    Page(3502, kStrInsertsTab, L"tab_inserts", UIList(kExceptionsColumns), 220),
    Page(3503, kStrCoversTab, L"tab_cover_sheet", UIList(kExceptionsColumns), 220),
};
// Only the special pages sheet has an off tab, the same summary tab the flavour roots use.
inline constexpr UIContainerRecord kSpecialPagesOffTabs[] = {kSummaryOffTab};

// Four sheets; the first three leave offTabs at its default.
inline constexpr UIPropertySheetRecord kPropertySheets[] = {
    {.identifier = kSheetExceptions, .title = UITitleId(kStrSheetExceptions), .tabs = UIList(kExceptionsTabs)},
    {.identifier = kSheetInserts, .title = UITitleId(kStrSheetInserts), .tabs = UIList(kInsertsTabs)},
    {.identifier = kSheetCovers, .title = UITitleId(kStrSheetCovers), .tabs = UIList(kCoversTabs)},
    {.identifier = kSheetSpecialPages,
     .title = UITitleId(kStrSheetSpecialPages),
     .tabs = UIList(kSpecialPagesTabs),
     .offTabs = UIList(kSpecialPagesOffTabs)},
};

// A root description of the flavour's own pages, with the shared pop-ups and property sheets.
constexpr UIRootRecord FlavourRoot(std::uint32_t title, UIRecordList<UIContainerRecord> tabs,
                                   UIRecordList<UIContainerRecord> offTabs, UIRecordList<UITvTabRecord> tvTabs) {
    // Every root built here shares the one kPropertySheets and kPopups, so one flavour root
    // differs from another only in its title and its three tab lists.
    return UIRootRecord{.title = UITitleId(title),
                        .tabs = tabs,
                        .offTabs = offTabs,
                        .tvTabs = tvTabs,
                        .propertySheets = UIList(kPropertySheets),
                        .popups = UIList(kPopups)};
}

} // namespace UIDescriptions
