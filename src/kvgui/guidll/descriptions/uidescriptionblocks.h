// Building blocks the description tables share: option lists, controls, molecules and columns
// for the features every product flavour shows. All constant data; the flavour sources put them
// together into pages.
#pragma once

#include "guidll/descriptions/uidescriptionstrings.h"
#include "guidll/uidescriptionrecords.h"

namespace UIDescriptions {

// ---- Option lists (label 0: the data model's display string of the value) ----

inline constexpr UIOptionRecord kJobTypeOptions[] = {
    {.value = 7894, .sortPin = 1},
    {.value = 7891, .action = UIActionConfirmSecure},
    {.value = 7895},
    {.value = 7898, .action = UIActionConfirmSavedJob},
    {.value = 7899, .action = UIActionConfirmSavedSettings},
    {.value = 7900, .action = UIActionConfirmPasscode},
    {.value = 7903},
};
// Records name only the members they set and every other member keeps its default, so a plain
// entry such as {.value = 5420} has no sortPin, action or dialog.
inline constexpr UIOptionRecord kDuplexOptions[] = {{.value = 5420}, {.value = 5421}, {.value = 5422}};
inline constexpr UIOptionRecord kColorModeOptions[] = {{.value = 40900}, {.value = 40901}};
// sortPin 1 marks the first entry and 2 the last. The control built on this list, in
// kColorCorrectionControls, is the only control here with UIControlSorted.
inline constexpr UIOptionRecord kColorCorrectionOptions[] = {
    {.value = 40132, .sortPin = 1}, {.value = 40133}, {.value = 40134}, {.value = 40135, .sortPin = 2}};
inline constexpr UIOptionRecord kColorProfileOptions[] = {{.value = 40136}, {.value = 40137}};
// The last staple option sets UIActionDialog with kDialogStaplePosition. kPaperSizeOptions and
// kImageShiftOptions end the same way, each with its own dialog.
inline constexpr UIOptionRecord kStapleOptions[] = {
    {.value = 8060, .sortPin = 1},
    {.value = 8061},
    {.value = 8062},
    {.value = 8063},
    {.value = 8064},
    {.value = 8066, .sortPin = 2, .action = UIActionDialog, .dialogId = kDialogStaplePosition},
};
inline constexpr UIOptionRecord kPunchOptions[] = {
    {.value = 8019, .sortPin = 1}, {.value = 8020}, {.value = 8021}, {.value = 8022}};
// 8039 is the first fold option and also the last booklet option, so the two lists share that
// value.
inline constexpr UIOptionRecord kFoldOptions[] = {
    {.value = 8039, .sortPin = 1}, {.value = 8040}, {.value = 8041}, {.value = 8042}, {.value = 8048}};
inline constexpr UIOptionRecord kBookletOptions[] = {{.value = 8038}, {.value = 8037}, {.value = 8039}};
// Only the last preset entry carries UIOptionSpecial, together with sortPin 2.
inline constexpr UIOptionRecord kPresetOptions[] = {
    {.value = 10609, .sortPin = 1},
    {.value = 10610},
    {.value = 10614},
    {.value = 10618},
    {.value = 10625, .sortPin = 2, .flags = UIOptionSpecial},
};
// The final entry, 6732 with kDialogCustomSize, appears again as the plain item of
// kPaperMenuSizeItems. Changing one alone leaves the combo list and the paper menu out of step.
inline constexpr UIOptionRecord kPaperSizeOptions[] = {
    {.value = 6430}, {.value = 6431},
    {.value = 6432}, {.value = 6520},
    {.value = 6521}, {.value = 6732, .sortPin = 2, .action = UIActionDialog, .dialogId = kDialogCustomSize},
};
inline constexpr UIOptionRecord kPaperTypeOptions[] = {
    {.value = 6801, .sortPin = 1}, {.value = 6802}, {.value = 6803}, {.value = 6881}, {.value = 6879}};
inline constexpr UIOptionRecord kTrayOptions[] = {
    {.value = 7121, .sortPin = 1}, {.value = 7151}, {.value = 7153}, {.value = 7154}, {.value = 7155}, {.value = 7156}};
inline constexpr UIOptionRecord kImageShiftOptions[] = {
    {.value = 40001},
    {.value = 40002, .action = UIActionDialog, .dialogId = kDialogImageShift},
};
inline constexpr UIOptionRecord kLineWeightOptions[] = {
    {.value = 11040}, {.value = 11041}, {.value = 11042}, {.value = 11043}, {.value = 11044}};
inline constexpr UIOptionRecord kOutputOptions[] = {{.value = 40069}, {.value = 40070}};
inline constexpr UIOptionRecord kDelayOptions[] = {{.value = 40252}, {.value = 40253}};
inline constexpr UIOptionRecord kMismatchOptions[] = {{.value = 40311}, {.value = 40312}};
inline constexpr UIOptionRecord kControllerOptions[] = {{.value = 7363}, {.value = 7364}};
inline constexpr UIOptionRecord kAccountingPromptOptions[] = {
    {.value = 7640}, {.value = 7641}, {.value = 7644}, {.value = 7645}, {.value = 7647}};
inline constexpr UIOptionRecord kInstalledFinishingOptions[] = {
    {.value = 6250}, {.value = 6252}, {.value = 6254}, {.value = 6266}, {.value = 6289}};
inline constexpr UIOptionRecord kTraySetupOptions[] = {{.value = 40307}, {.value = 40308}};
inline constexpr UIOptionRecord kPaperDefaultsOptions[] = {{.value = 40022}, {.value = 40023}};
inline constexpr UIOptionRecord kAddressBookOptions[] = {{.value = 11021}, {.value = 11022}};

// Option-bound check boxes: the checked value first, the unchecked one second.
inline constexpr UIOptionRecord kTonerSaverValues[] = {{.value = 40189}, {.value = 40188}};
inline constexpr UIOptionRecord kDraftValues[] = {{.value = 40187}, {.value = 40186}};
inline constexpr UIOptionRecord kEnergySaverValues[] = {{.value = 40191}, {.value = 40190}};
inline constexpr UIOptionRecord kOffsetValues[] = {{.value = 40179}, {.value = 40178}};
inline constexpr UIOptionRecord kSmart2UpValues[] = {{.value = 9795}, {.value = 9796}};
inline constexpr UIOptionRecord kGreenValues[] = {{.value = 40199}, {.value = 40198}};

// kLayoutTabChildren holds one child per tab in the same order: booklet page, then sheet page.
inline constexpr UITabRecord kLayoutTabPages[] = {
    {.labelId = kStrBookletPage, .topic = L"tab_booklet"},
    {.labelId = kStrSheetPage, .topic = L"tab_options"},
};

// Feature 175 in the second column is the same feature as the paper-type control and submenu. The
// two columns are 80 and 90 wide.
inline constexpr UIListViewColumnRecord kSpecialPagesColumns[] = {
    {.labelId = kStrPageRanges, .width = 80, .feature = 60},
    {.labelId = kStrPaperType, .width = 90, .feature = 175},
};

// ---- Menu of the paper molecule ----

inline constexpr UIMenuItemRecord kPaperTypeSubItems[] = {
    {.itemClass = UIMenuItemDynamic, .kind = 2, .feature = 175, .path = {{477, 210}}},
};
// This is declared before kPaperMenuTrayItems because that array takes its address through
// subMenu, and a name must be declared before it is used.
inline constexpr UIMenuSectionRecord kPaperTypeSubMenu = {.labelId = kStrPaperType,
                                                          .items = UIList(kPaperTypeSubItems)};
// The items are a header, then a dynamic entry for feature 168 (the paper-size feature of
// kPaperSizeControls), then a plain item for value 6732. That item opens kDialogCustomSize and
// carries UIMenuMore and UIMenuSeparatorBefore.
inline constexpr UIMenuItemRecord kPaperMenuSizeItems[] = {
    {.itemClass = UIMenuItemHeader, .kind = 1, .labelId = kStrPaperSize},
    {.itemClass = UIMenuItemDynamic, .kind = 2, .feature = 168, .path = {{477, 210}}},
    {.itemClass = UIMenuItemPlain,
     .kind = 3,
     .feature = 168,
     .path = {{477, 210}},
     .value = 6732,
     .flags = UIMenuMore | UIMenuSeparatorBefore,
     .action = UIActionDialog,
     .dialogId = kDialogCustomSize},
};
// The tray entry gives 193 as both feature and trayFeature. The paper-type entry has no feature of
// its own and leads to kPaperTypeSubMenu.
inline constexpr UIMenuItemRecord kPaperMenuTrayItems[] = {
    {.itemClass = UIMenuItemPaperTray, .kind = 5, .feature = 193, .path = {{477, 210}}, .trayFeature = 193},
    {.itemClass = UIMenuItemPlain, .kind = 6, .labelId = kStrPaperType, .subMenu = &kPaperTypeSubMenu},
    {.itemClass = UIMenuItemPlain, .kind = 12, .feature = 980},
};
// Both sections are listed by kPaperMenuControls, which binds them to feature 168 and path {{477,
// 210}}.
inline constexpr UIMenuSectionRecord kPaperMenu[] = {
    {.labelId = kStrPaperSize, .items = UIList(kPaperMenuSizeItems)},
    {.labelId = kStrPaperTray, .items = UIList(kPaperMenuTrayItems)},
};

// ---- Controls ----

constexpr UIControlRecord FeatureControl(std::uint32_t type, std::int32_t feature, std::uint32_t label,
                                         UIRecordList<UIOptionRecord> options = {}, UIFeaturePath path = {}) {
    // Designated initializers must follow member declaration order, so this order mirrors
    // UIControlRecord. Members not named here, such as flags, minimum and maximum, stay at their
    // defaults. A caller that omits options or path passes empty ones.
    return UIControlRecord{.type = type, .feature = feature, .path = path, .labelId = label, .options = options};
}

// This sets type 12 and a label only. kDelayTextControls, kStatusTextControls and kTvNode are
// built with it.
constexpr UIControlRecord TextControl(std::uint32_t label) { return UIControlRecord{.type = 12, .labelId = label}; }

// The dialog argument goes to dialogId whatever the action. With UIActionPropertySheet it carries
// kSheetSpecialPages.
constexpr UIControlRecord ActionButton(std::uint32_t label, std::uint32_t action, std::uint32_t dialog) {
    return UIControlRecord{.type = 14, .labelId = label, .action = action, .dialogId = dialog};
}

// ---- Controls of single-control molecules (arrays so molecules can list them) ----

inline constexpr UIControlRecord kJobTypeControls[] = {FeatureControl(1, 36, kStrJobType, UIList(kJobTypeOptions))};
// Paper size, type and tray all use path {{477, 210}`, and every entry of the paper menu repeats
// it.
inline constexpr UIControlRecord kPaperSizeControls[] = {
    FeatureControl(1, 168, kStrPaperSize, UIList(kPaperSizeOptions), {{477, 210}})};
inline constexpr UIControlRecord kPaperTypeControls[] = {
    FeatureControl(1, 175, kStrPaperType, UIList(kPaperTypeOptions), {{477, 210}})};
inline constexpr UIControlRecord kPaperTrayControls[] = {
    FeatureControl(1, 193, kStrPaperTray, UIList(kTrayOptions), {{477, 210}})};
// The tree-view duplex, kTvDuplex, binds the same feature 46 and the same options with type 2
// instead of 3.
inline constexpr UIControlRecord kDuplexControls[] = {FeatureControl(3, 46, kStrDuplex, UIList(kDuplexOptions))};
inline constexpr UIControlRecord kOutputControls[] = {FeatureControl(1, 739, kStrOutput, UIList(kOutputOptions))};
// These are three image controls that differ only in imageSource, all 96 high. kOutputMolecules
// places their molecule with placement 2.
inline constexpr UIControlRecord kMimicControls[] = {
    {.type = 17, .height = 96, .imageSource = UIImageMimicBase},
    {.type = 17, .height = 96, .imageSource = UIImageMimicTray},
    {.type = 17, .height = 96, .imageSource = UIImageMimicOutput},
};
// kOutputMolecules (kind 47) and kSummaryMolecules (kind 15) share this array, so an edit here
// changes both.
inline constexpr UIControlRecord kPaperSummaryControls[] = {{.type = 10, .feature = 174, .labelId = kStrSummary}};
inline constexpr UIControlRecord kStapleControls[] = {FeatureControl(1, 314, kStrStapling, UIList(kStapleOptions))};
inline constexpr UIControlRecord kPunchControls[] = {FeatureControl(1, 315, kStrPunching, UIList(kPunchOptions))};
inline constexpr UIControlRecord kFoldControls[] = {FeatureControl(1, 323, kStrFolding, UIList(kFoldOptions))};
// This has height -1 and no feature. The staple, punch and fold controls hang under it as
// kFinishingGroupChildren.
inline constexpr UIControlRecord kFinishingGroupControls[] = {
    {.type = 19, .labelId = kStrFinishingGroup, .height = -1}};
// This is also the control of the booklet tab page in kBookletPageChildren, so both places show
// the same record.
inline constexpr UIControlRecord kBookletControls[] = {
    FeatureControl(1, 410, kStrBookletLayout, UIList(kBookletOptions))};
inline constexpr UIControlRecord kPresetControls[] = {
    FeatureControl(1, 1013, kStrFinishingPreset, UIList(kPresetOptions))};
inline constexpr UIControlRecord kOffsetControls[] = {FeatureControl(6, 148, kStrOffset, UIList(kOffsetValues))};
inline constexpr UIControlRecord kSpecialPagesButtonControls[] = {
    ActionButton(kStrSpecialPagesButton, UIActionPropertySheet, kSheetSpecialPages)};
inline constexpr UIControlRecord kSpecialPagesSummaryControls[] = {
    {.type = 18, .feature = 188, .labelId = kStrSpecialPages, .columns = UIList(kSpecialPagesColumns)}};
inline constexpr UIControlRecord kTonerSaverControls[] = {
    FeatureControl(6, 54, kStrTonerSaver, UIList(kTonerSaverValues))};
inline constexpr UIControlRecord kDraftControls[] = {FeatureControl(6, 150, kStrDraftMode, UIList(kDraftValues))};
inline constexpr UIControlRecord kImageShiftControls[] = {
    FeatureControl(3, 431, kStrImageShift, UIList(kImageShiftOptions))};
inline constexpr UIControlRecord kLineWeightControls[] = {
    FeatureControl(8, 1055, kStrLineWeight, UIList(kLineWeightOptions))};
inline constexpr UIControlRecord kColorModeControls[] = {
    FeatureControl(3, 133, kStrColorMode, UIList(kColorModeOptions))};
// This is written out because FeatureControl takes no flags, and this control needs
// UIControlSorted.
inline constexpr UIControlRecord kColorCorrectionControls[] = {{.type = 1,
                                                                .feature = 143,
                                                                .labelId = kStrColorCorrection,
                                                                .flags = UIControlSorted,
                                                                .options = UIList(kColorCorrectionOptions)}};
inline constexpr UIControlRecord kColorProfileControls[] = {
    FeatureControl(1, 211, kStrColorProfile, UIList(kColorProfileOptions))};
// Brightness and contrast both run from -100 to 100 but use types 7 and 8. kTvBrightness sets
// neither bound.
inline constexpr UIControlRecord kBrightnessControls[] = {
    {.type = 7, .feature = 135, .labelId = kStrBrightness, .minimum = -100, .maximum = 100}};
inline constexpr UIControlRecord kContrastControls[] = {
    {.type = 8, .feature = 136, .labelId = kStrContrast, .minimum = -100, .maximum = 100}};
inline constexpr UIControlRecord kMoreColorButtonControls[] = {
    ActionButton(kStrMoreColorButton, UIActionDialog, kDialogMoreColor)};
// Both kLayoutMolecules and kSheetPageChildren use this array.
inline constexpr UIControlRecord kSmart2UpControls[] = {FeatureControl(6, 799, kStrSmart2Up, UIList(kSmart2UpValues))};
// The tab control is type 31 and 80 high. Its two tab records pair with the two pages of
// kLayoutTabChildren.
inline constexpr UIControlRecord kLayoutTabControls[] = {{.type = 31, .height = 80, .tabs = UIList(kLayoutTabPages)}};
inline constexpr UIControlRecord kEnergySaverControls[] = {
    FeatureControl(6, 215, kStrEnergySaver, UIList(kEnergySaverValues))};
inline constexpr UIControlRecord kGreenControls[] = {FeatureControl(6, 2288, kStrGreen, UIList(kGreenValues))};
// kAdvancedMolecules lists this twice: once as the kind-4 molecule that carries kDelayBranches,
// and once as a plain kind-5 molecule.
inline constexpr UIControlRecord kDelayControls[] = {FeatureControl(1, 827, kStrDelay, UIList(kDelayOptions))};
// This is reached through kDelayBranches, whose only entry pairs value 40253, the second delay
// option, with this text.
inline constexpr UIControlRecord kDelayTextControls[] = {TextControl(kStrDelayLater)};
inline constexpr UIControlRecord kMismatchControls[] = {FeatureControl(1, 936, kStrMismatch, UIList(kMismatchOptions))};
inline constexpr UIControlRecord kControllerControls[] = {
    FeatureControl(1, 231, kStrController, UIList(kControllerOptions))};
// The menu control carries the same feature 168 and path as the paper-size control. Its menu field
// holds both sections of kPaperMenu.
inline constexpr UIControlRecord kPaperMenuControls[] = {
    {.type = 11, .feature = 168, .path = {{477, 210}}, .labelId = kStrPaperMenu, .menu = UIList(kPaperMenu)}};
inline constexpr UIControlRecord kAccountingPromptControls[] = {
    FeatureControl(1, 240, kStrAccountingPrompt, UIList(kAccountingPromptOptions))};
// Only user ID and passcode set UIControlRequiresText. Account ID is the same type with no flags.
// The passcode control adds UIControlRejectsPrompt as well.
inline constexpr UIControlRecord kUserIdControls[] = {
    {.type = 9, .feature = 244, .labelId = kStrUserId, .flags = UIControlRequiresText}};
inline constexpr UIControlRecord kAccountIdControls[] = {{.type = 9, .feature = 245, .labelId = kStrAccountId}};
// Unlike the paper controls, this one uses the one-element path {{2}}.
inline constexpr UIControlRecord kInstalledFinishingControls[] = {
    FeatureControl(1, 144, kStrInstalledFinishing, UIList(kInstalledFinishingOptions), {{2}})};
inline constexpr UIControlRecord kTraySetupControls[] = {
    FeatureControl(1, 191, kStrTraySetup, UIList(kTraySetupOptions))};
inline constexpr UIControlRecord kPaperDefaultsControls[] = {
    FeatureControl(1, 208, kStrPaperDefaults, UIList(kPaperDefaultsOptions))};
inline constexpr UIControlRecord kAddressBookControls[] = {
    FeatureControl(1, 1048, kStrAddressBookAccess, UIList(kAddressBookOptions))};
inline constexpr UIControlRecord kPasscodeControls[] = {
    {.type = 9, .feature = 638, .labelId = kStrPasscode, .flags = UIControlRequiresText | UIControlRejectsPrompt}};
// This acts through UIActionBrowser on a fixed address and binds no feature.
inline constexpr UIControlRecord kHelpLinkControls[] = {
    {.type = 13, .labelId = kStrHelpLink, .action = UIActionBrowser, .address = L"http://127.0.0.1/help"}};
inline constexpr UIControlRecord kStatusTextControls[] = {TextControl(kStrStatusText)};

// ---- Molecules ----

constexpr UIMoleculeRecord Molecule(std::uint32_t kind, UIRecordList<UIControlRecord> controls,
                                    std::uint32_t placement = 0) {
    // Every molecule built here gets {UIMoleculeInfoButton, 0} in flags. Placement is 0 unless
    // given; the values 2, 4 and 5 appear further down.
    return UIMoleculeRecord{
        .kind = kind, .placement = placement, .controls = controls, .flags = {UIMoleculeInfoButton, 0}};
}

// Child molecules take placement 6 and gapOrIndent 4 and leave flags empty, so they get no
// info-button flag.
constexpr UIMoleculeRecord ChildMolecule(std::uint32_t kind, UIRecordList<UIControlRecord> controls) {
    return UIMoleculeRecord{.kind = kind, .placement = 6, .gapOrIndent = 4, .controls = controls};
}

// All three children are kind 5, one per finishing control.
inline constexpr UIMoleculeRecord kFinishingGroupChildren[] = {
    ChildMolecule(5, UIList(kStapleControls)),
    ChildMolecule(5, UIList(kPunchControls)),
    ChildMolecule(5, UIList(kFoldControls)),
};

// This is built with Molecule, not ChildMolecule, so this branch child keeps the info-button flag
// and placement 0. It is declared before kDelayBranches, which stores its address.
inline constexpr UIMoleculeRecord kDelayLaterChild = Molecule(16, UIList(kDelayTextControls));
inline constexpr UIBranchRecord kDelayBranches[] = {{.value = 40253, .child = &kDelayLaterChild}};

inline constexpr UIMoleculeRecord kBookletPageChildren[] = {ChildMolecule(5, UIList(kBookletControls))};
inline constexpr UIMoleculeRecord kSheetPageChildren[] = {ChildMolecule(11, UIList(kSmart2UpControls))};
// Each tab page is a kind-1 molecule with placement 6, no controls of its own, and its own child
// list.
inline constexpr UIMoleculeRecord kLayoutTabChildren[] = {
    {.kind = 1, .placement = 6, .children = UIList(kBookletPageChildren)},
    {.kind = 1, .placement = 6, .children = UIList(kSheetPageChildren)},
};

// These four detail molecules sit in one column inside kColorDetailContainer, which the kind-79
// entry of kColorMolecules reaches by pointer.
inline constexpr UIMoleculeRecord kColorDetailMolecules[] = {
    Molecule(5, UIList(kColorCorrectionControls)),
    Molecule(5, UIList(kColorProfileControls)),
    Molecule(12, UIList(kBrightnessControls)),
    Molecule(14, UIList(kContrastControls)),
};
inline constexpr UIColumnRecord kColorDetailColumns[] = {{.molecules = UIList(kColorDetailMolecules)}};
// This container has identifier 0 and height 0, unlike the numbered pages built by Page with
// height 238.
inline constexpr UIContainerRecord kColorDetailContainer = {.identifier = 0,
                                                            .title = UITitleId(kStrColorDetails),
                                                            .width = 210,
                                                            .height = 0,
                                                            .columns = UIList(kColorDetailColumns)};

// ---- Columns shared by the flavours' pages ----

inline constexpr UIMoleculeRecord kPaperMolecules[] = {
    Molecule(90, UIList(kJobTypeControls)),  Molecule(5, UIList(kPaperSizeControls)),
    Molecule(5, UIList(kPaperTypeControls)), Molecule(5, UIList(kPaperTrayControls)),
    Molecule(8, UIList(kDuplexControls)),
};
inline constexpr UIMoleculeRecord kOutputMolecules[] = {
    Molecule(18, UIList(kMimicControls), 2),
    Molecule(5, UIList(kOutputControls)),
    Molecule(47, UIList(kPaperSummaryControls)),
};
// The group entry is written out because it carries both controls and children. Its flags match
// what Molecule would set.
inline constexpr UIMoleculeRecord kFinishingMolecules[] = {
    {.kind = 25,
     .controls = UIList(kFinishingGroupControls),
     .children = UIList(kFinishingGroupChildren),
     .flags = {UIMoleculeInfoButton, 0}},
    Molecule(5, UIList(kBookletControls)),
    Molecule(5, UIList(kPresetControls)),
};
// The special-pages button molecule takes placement 5. kFinishingColumns puts this list in a
// column with flag 1.
inline constexpr UIMoleculeRecord kFinishingExtraMolecules[] = {
    Molecule(11, UIList(kOffsetControls)),
    Molecule(48, UIList(kSpecialPagesSummaryControls)),
    Molecule(19, UIList(kSpecialPagesButtonControls), 5),
};
inline constexpr UIMoleculeRecord kImageMolecules[] = {
    Molecule(11, UIList(kTonerSaverControls)),
    Molecule(11, UIList(kDraftControls)),
    Molecule(8, UIList(kImageShiftControls)),
    Molecule(14, UIList(kLineWeightControls)),
};
// The middle entry has no controls and holds kColorDetailContainer by pointer. The button molecule
// takes placement 4.
inline constexpr UIMoleculeRecord kColorMolecules[] = {
    Molecule(8, UIList(kColorModeControls)),
    {.kind = 79, .container = &kColorDetailContainer},
    Molecule(19, UIList(kMoreColorButtonControls), 4),
};
// The kind-32 tab molecule is written out and so has no info-button flag, unlike the Smart2Up
// molecule before it.
inline constexpr UIMoleculeRecord kLayoutMolecules[] = {
    Molecule(11, UIList(kSmart2UpControls)),
    {.kind = 32, .controls = UIList(kLayoutTabControls), .children = UIList(kLayoutTabChildren)},
};
// The last entry, kind 42, holds the paper menu control, so the paper features can also be changed
// from this page.
inline constexpr UIMoleculeRecord kAdvancedMolecules[] = {
    Molecule(11, UIList(kEnergySaverControls)),
    Molecule(11, UIList(kGreenControls)),
    {.kind = 4, .controls = UIList(kDelayControls), .branches = UIList(kDelayBranches)},
    Molecule(5, UIList(kDelayControls)),
    Molecule(5, UIList(kMismatchControls)),
    Molecule(42, UIList(kPaperMenuControls)),
};
inline constexpr UIMoleculeRecord kAccountingMolecules[] = {
    Molecule(5, UIList(kAccountingPromptControls)),
    Molecule(13, UIList(kUserIdControls)),
    Molecule(13, UIList(kAccountIdControls)),
};
inline constexpr UIMoleculeRecord kDeviceMolecules[] = {
    Molecule(5, UIList(kInstalledFinishingControls)),
    Molecule(5, UIList(kTraySetupControls)),
    Molecule(5, UIList(kPaperDefaultsControls)),
};
inline constexpr UIMoleculeRecord kControllerMolecules[] = {
    Molecule(5, UIList(kControllerControls)),
    Molecule(17, UIList(kHelpLinkControls)),
};
inline constexpr UIMoleculeRecord kSummaryMolecules[] = {
    Molecule(15, UIList(kPaperSummaryControls)),
    Molecule(16, UIList(kStatusTextControls)),
};

// Columns follow array order. kPaperColumns and kFinishingColumns have two columns; every other
// page has one.
inline constexpr UIColumnRecord kPaperColumns[] = {{.molecules = UIList(kPaperMolecules)},
                                                   {.molecules = UIList(kOutputMolecules)}};
inline constexpr UIColumnRecord kFinishingColumns[] = {{.molecules = UIList(kFinishingMolecules)},
                                                       {.flag = 1, .molecules = UIList(kFinishingExtraMolecules)}};
inline constexpr UIColumnRecord kImageColumns[] = {{.molecules = UIList(kImageMolecules)}};
inline constexpr UIColumnRecord kColorColumns[] = {{.molecules = UIList(kColorMolecules)}};
inline constexpr UIColumnRecord kLayoutColumns[] = {{.molecules = UIList(kLayoutMolecules)}};
inline constexpr UIColumnRecord kAdvancedColumns[] = {{.molecules = UIList(kAdvancedMolecules)}};
inline constexpr UIColumnRecord kAccountingColumns[] = {{.molecules = UIList(kAccountingMolecules)}};
inline constexpr UIColumnRecord kDeviceColumns[] = {{.molecules = UIList(kDeviceMolecules)}};
inline constexpr UIColumnRecord kControllerColumns[] = {{.molecules = UIList(kControllerMolecules)}};
// Width 120 matches the width of kSummaryOffTab. No other column sets a width.
inline constexpr UIColumnRecord kSummaryColumns[] = {{.width = 120, .molecules = UIList(kSummaryMolecules)}};

// ---- Pages ----

constexpr UIContainerRecord Page(std::uint32_t id, std::uint32_t title, const wchar_t* topic,
                                 UIRecordList<UIColumnRecord> columns, std::int32_t width = 374) {
    // Every Page is 238 high. Width defaults to 374, and the narrow pages pass 187, exactly half
    // of it.
    return UIContainerRecord{.identifier = id,
                             .title = UITitleId(title),
                             .helpTopic = topic,
                             .width = width,
                             .height = 238,
                             .columns = columns};
}

// Page identifiers run from 100 to 106, then 110 and 111. kSummaryOffTab uses 900 and the
// tree-view tab uses 200.
inline constexpr UIContainerRecord kPaperPage = Page(100, kStrPaperTab, L"tab_paper", UIList(kPaperColumns));
inline constexpr UIContainerRecord kFinishingPage =
    Page(101, kStrFinishingTab, L"tab_finishing", UIList(kFinishingColumns));
inline constexpr UIContainerRecord kImagePage = Page(102, kStrImageTab, L"tab_image", UIList(kImageColumns), 187);
inline constexpr UIContainerRecord kColorPage = Page(103, kStrColorTab, L"tab_color", UIList(kColorColumns), 187);
inline constexpr UIContainerRecord kLayoutPage = Page(104, kStrLayoutTab, L"tab_layout", UIList(kLayoutColumns), 187);
// This page shares the help topic "tab_options" with the sheet tab page of kLayoutTabPages.
inline constexpr UIContainerRecord kAdvancedPage =
    Page(105, kStrAdvancedTab, L"tab_options", UIList(kAdvancedColumns), 187);
inline constexpr UIContainerRecord kAccountingPage =
    Page(106, kStrAccountingTab, L"tab_accounting", UIList(kAccountingColumns), 187);
inline constexpr UIContainerRecord kDevicePage = Page(110, kStrDeviceTab, L"tab_device", UIList(kDeviceColumns), 187);
inline constexpr UIContainerRecord kControllerPage =
    Page(111, kStrControllerTab, L"tab_controller", UIList(kControllerColumns), 187);
// This is not built with Page, so it has no help topic. Its single column comes from
// kSummaryColumns.
inline constexpr UIContainerRecord kSummaryOffTab = {.identifier = 900,
                                                     .title = UITitleId(kStrSummary),
                                                     .width = 120,
                                                     .height = 238,
                                                     .layout = 1, // placement beside the tabs: left
                                                     .columns = UIList(kSummaryColumns)};

// ---- The tree-view node of the common property-sheet UI ----

inline constexpr UIControlRecord kTvDuplex = FeatureControl(2, 46, kStrDuplex, UIList(kDuplexOptions));
inline constexpr UIControlRecord kTvBrightness = {.type = 7, .feature = 135, .labelId = kStrBrightness};
inline constexpr UIControlRecord kTvUserId = {.type = 9, .feature = 244, .labelId = kStrUserId};
// This has the same fields as the entry of kSpecialPagesButtonControls but is a separate object.
inline constexpr UIControlRecord kTvSpecialPages =
    ActionButton(kStrSpecialPagesButton, UIActionPropertySheet, kSheetSpecialPages);
inline constexpr UIControlRecord kTvNode = TextControl(kStrPrinterFeatures);
// Entries of types 1 to 5 each point through extra to a control defined just above, so those
// controls must be declared first.
inline constexpr UITvControlRecord kTvControls[] = {
    {.type = 1, .extra = &kTvNode},   {.type = 2, .extra = &kTvDuplex},       {.type = 3, .extra = &kTvBrightness},
    {.type = 4, .extra = &kTvUserId}, {.type = 5, .extra = &kTvSpecialPages},
};
// This is one tree-view tab, identifier 200, that lists kTvControls and links to kAccountingPage
// by pointer.
inline constexpr UITvTabRecord kPrinterFeaturesTvTabs[] = {
    {.identifier = 200,
     .title = UITitleId(kStrPrinterFeatures),
     .controls = UIList(kTvControls),
     .page = &kAccountingPage},
};

} // namespace UIDescriptions
