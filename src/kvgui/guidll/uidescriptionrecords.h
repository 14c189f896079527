// The static records that describe every page, tree-view node, pop-up dialog, molecule and
// control of the module. They are plain constant data, written with designated initializers in
// guidll/descriptions/, and read only through the UI*Data wrappers.
//
// Conventions shared by every record:
// - A list is a pointer to its first element and a signed 32-bit count (UIRecordList). A list with
//   a positive count and no pointer, or a negative count, is a mistake that
//   UIDescriptionCheck reports.
// - A title is a string id (below 65,536, loaded through TextResourceLoader) or a literal.
// - A feature number of 1 means "no feature"; 0 in a context path ends the path.
// - Sizes and offsets are dialog units.
#pragma once

#include <cstddef>
#include <cstdint>

template <class T>
struct UIRecordList {
    const T* items = nullptr;
    std::int32_t count = 0;

    // A malformed list (negative count, or no records) reads as empty.
    bool empty() const { return count <= 0 || items == nullptr; }
    const T* begin() const { return empty() ? nullptr : items; }
    const T* end() const { return empty() ? nullptr : items + count; }
};

template <class T, std::size_t N>
constexpr UIRecordList<T> UIList(const T (&items)[N]) {
    return UIRecordList<T>{items, static_cast<std::int32_t>(N)};
}

// A caption: a string id of the product's string tables, or a literal when `literal` is set.
struct UITitle {
    std::uint32_t id = 0;
    const wchar_t* literal = nullptr;

    static constexpr std::uint32_t kLargestStringId = 65535;
    constexpr bool IsResourceId() const { return literal == nullptr; }
    constexpr bool IsEmpty() const { return literal == nullptr && id == 0; }
};

constexpr UITitle UITitleId(std::uint32_t id) { return UITitle{id, nullptr}; }
constexpr UITitle UITitleText(const wchar_t* text) { return UITitle{0, text}; }

// Enclosing features of a feature, outermost first; unused entries are 0. {477, 210} with feature
// 168 names 477/210/168.
struct UIFeaturePath {
    std::int32_t outer[3] = {0, 0, 0};
};

struct UIMenuSectionRecord;
struct UIContainerRecord;
struct UIMoleculeRecord;

// Bits of UIOptionRecord::flags.
enum UIOptionFlags : std::uint32_t {
    UIOptionSpecial = 0x1,         // skipped when stepping through a list
    UIOptionProductImage = 0x2,    // the value's image comes from the printer mimic
    UIOptionProductSpecific = 0x4, // the label goes through the product-specific string generator
};

// What happens after a value is chosen, or when an action button or image is pressed.
enum UIActionKind : std::uint32_t {
    UIActionNone = 0,
    UIActionNotifyFeature16 = 16,
    UIActionNotifyFeature17 = 17,
    UIActionNotifyFeature21 = 21,
    UIActionNotifyFeature22 = 22,
    UIActionNotifyFeature23 = 23,
    UIActionDialog = 26,
    UIActionBrowser = 30,
    UIActionEvent = 31,
    UIActionJobTracker = 34,
    UIActionPropertySheet = 36,
    UIActionConfirmSavedSettings = 51,
    UIActionConfirmSavedJob = 52,
    UIActionConfirmPasscode = 53,
    UIActionConfirmSecure = 54,
    UIActionFeatureEvent56 = 56,
    UIActionFeatureEvent57 = 57,
    UIActionCalculatedPropertySheet = 74,
};

// Which of the event processor's dialog operations an action of kind 26 uses.
enum UIDialogMode : std::uint32_t {
    UIDialogPlain = 0,       // displayDialog
    UIDialogConditional = 1, // displayConditionalDialog
    UIDialogCalculated = 2,  // calculateAndDisplayDialog
};

// One entry of an option list: a value of the control's feature (or, without a feature, an
// entry of its own).
struct UIOptionRecord {
    std::uint32_t value = 0;   // value number
    std::uint32_t labelId = 0; // string id of the label; 0: the data model's display string
    std::uint32_t sortPin = 0; // 1 always first, 2 always last, otherwise sorted
    std::uint32_t flags = 0;   // UIOptionFlags
    std::uint32_t action = UIActionNone;
    std::uint32_t dialogId = 0; // dialog or property sheet of the action
    std::uint32_t eventId = 0;  // data-model event of the action
    std::uint32_t dialogMode = UIDialogPlain;
    std::uint32_t imageId = 0; // bitmap shown for this value (image controls)
};

struct UIFeatureObserverRecord {
    std::int32_t feature = 1;
    UIFeaturePath path{};
};

struct UISimpleFeatureRecord {
    std::int32_t feature = 1;
};

struct UIListViewColumnRecord {
    std::uint32_t labelId = 0;
    std::int32_t width = 0;
    std::int32_t feature = 1; // the feature shown in the column
};

// One page of a tab control (control type 31).
struct UITabRecord {
    std::uint32_t labelId = 0;
    const wchar_t* topic = nullptr; // help topic of the page
};

// Bits of UIControlRecord::flags.
enum UIControlFlags : std::uint32_t {
    UIControlBold = 0x1,            // bold font
    UIControlSorted = 0x2,          // options sorted by label (pins honoured), else record order
    UIControlProductText = 0x4,     // the label through the product-specific string generator
    UIControlRequiresText = 0x8,    // an edit that must not be left blank
    UIControlRejectsPrompt = 0x10,  // an edit whose prompt text (string 1138) is not a value
    UIControlListsAllValues = 0x20, // list values the options do not name, with their display strings
    UIControlClickSteps = 0x40,     // a click on the image steps to the next value
    UIControlThreeState = 0x80,     // a check box that may show the indeterminate state
};

// Where an image control takes its picture.
enum UIImageSource : std::uint32_t {
    UIImageOwn = 0,          // the record's own resource
    UIImageMimicBase = 4,    // the printer mimic's base image
    UIImageMimicTray = 5,    // its tray overlay
    UIImageMimicOutput = 6,  // its output overlay
    UIImageProductChoice = 7 // the product-image chooser
};

// A window control of a molecule. One flat record for every type; each type reads the fields it
// needs (the UI*ControlData wrappers expose them by type).
struct UIControlRecord {
    std::uint32_t type = 0;   // control type, 1 to 31 (UIControlTypes)
    std::int32_t feature = 1; // the bound feature, 1 for none
    UIFeaturePath path{};     // enclosing features of `feature`
    std::uint32_t labelId = 0;
    std::uint32_t tipId = 0;
    std::int32_t width = 0;  // 0: the width layout gives
    std::int32_t height = 0; // 0: the type's own height; -1: computed from the content
    std::uint32_t flags = 0; // UIControlFlags
    std::uint32_t action = UIActionNone;
    std::uint32_t dialogId = 0;
    std::uint32_t eventId = 0;
    std::uint32_t dialogMode = UIDialogPlain;
    std::uint32_t imageSource = UIImageOwn;
    std::uint32_t imageType = 0; // resource type of the own image (bitmap, GIF ...)
    std::uint32_t imageId = 0;   // resource number of the own image
    const wchar_t* address = nullptr;
    std::int32_t minimum = 0; // slider and spin limits when the feature gives none
    std::int32_t maximum = 0;
    UIRecordList<UIOptionRecord> options{};
    UIRecordList<UIFeatureObserverRecord> observers{};
    UIRecordList<UISimpleFeatureRecord> simpleFeatures{};
    UIRecordList<UIListViewColumnRecord> columns{};
    UIRecordList<UITabRecord> tabs{};
    UIRecordList<UIMenuSectionRecord> menu{};
};

// Which wrapper a menu item record gets.
enum UIMenuItemClass : std::uint32_t {
    UIMenuItemPlain = 0,     // UIMenuItemData
    UIMenuItemHeader = 1,    // UIMenuItemHeaderData
    UIMenuItemDynamic = 2,   // UIDynamicMenuItemData: one entry per value of the feature
    UIMenuItemPaperTray = 3, // UIMenuItemPaperTrayData
};

// Bits of UIMenuItemRecord::flags.
enum UIMenuItemFlags : std::uint32_t {
    UIMenuSeparatorBefore = 0x1,
    UIMenuSeparatorAfter = 0x2,
    UIMenuToggle = 0x4,
    UIMenuCheckMark = 0x8,
    UIMenuMore = 0x10, // opens the dialog that lists every value
};

struct UIMenuItemRecord {
    std::uint32_t itemClass = UIMenuItemPlain;
    std::uint32_t kind = 0; // the menu's own item kind (6: sub-menu, 12: feature 980 ...)
    std::int32_t feature = 1;
    UIFeaturePath path{};
    std::uint32_t value = 0;
    std::uint32_t labelId = 0;
    std::uint32_t flags = 0; // UIMenuItemFlags
    std::uint32_t action = UIActionNone;
    std::uint32_t dialogId = 0;
    std::uint32_t eventId = 0;
    std::uint32_t imageId = 0;
    std::int32_t trayFeature = 1;                 // paper-tray items: the tray feature
    const UIMenuSectionRecord* subMenu = nullptr; // sub-menu items
};

struct UIMenuSectionRecord {
    std::uint32_t labelId = 0;
    UIRecordList<UIMenuItemRecord> items{};
};

struct UIDialogActionRecord {
    std::uint32_t action = 0;
    const void* pointer = nullptr;
    std::int64_t value = 0;
};

// Bits of UIMoleculeRecord::flags[0].
enum UIMoleculeFlags : std::uint8_t {
    UIMoleculeInfoButton = 0x1, // may show an information or constraint-message button
    UIMoleculeOwnList = 0x2,    // reads the list of features handed in, not the current settings
    UIMoleculeForced = 0x4,     // a composite that stays even without children
    UIMoleculeIndent = 0x8,     // asks its column for indentation
};

// A choice of a branch molecule (kind 4): the child shown while the option has this value.
struct UIBranchRecord {
    std::uint32_t value = 0;
    const UIMoleculeRecord* child = nullptr;
};

struct UIMoleculeRecord {
    std::uint32_t kind = 0;      // molecule kind (UIMoleculeKinds)
    std::uint32_t placement = 0; // in a column 0 to 5; inside a composite 6 vertical, 7 horizontal
    std::int32_t gapOrIndent = 0;
    std::int32_t spaceAfter = 6;
    std::int32_t spaceBefore = 0;
    UIRecordList<UIControlRecord> controls{};
    UIRecordList<UIMoleculeRecord> children{};
    const UIContainerRecord* container = nullptr; // kinds 2, 3, 76 and 79 only: the nested container
    std::uint8_t flags[2] = {0, 0};               // [0]: UIMoleculeFlags
    std::uint32_t displayMode = 1;                // 1: display state 1, otherwise state 2
    std::uint8_t initialFocus = 0;
    UIRecordList<UIBranchRecord> branches{}; // kind 4 only
};

struct UIColumnRecord {
    std::uint8_t flag = 0; // 1: indent only when a molecule asks for it
    std::int32_t width = 210;
    std::int32_t leftOffset = 5;
    std::int32_t rightMargin = 5;
    UIRecordList<UIMoleculeRecord> molecules{};
    std::int32_t indent = 0; // 0 means 18
};

struct UIContainerRecord {
    std::uint32_t identifier = 0; // DialogId of a pop-up dialog, tab identifier of a page
    UITitle title{};
    const wchar_t* helpTopic = nullptr;
    std::int32_t width = 187;
    std::int32_t height = 238;
    std::uint32_t layout = 1;
    std::int32_t topMargin = 5;
    std::int32_t bottomMargin = 5;
    std::uint32_t validateOnLeave = 0; // 1: the page cannot be left while a molecule is invalid
    UIRecordList<UIColumnRecord> columns{};
    UIRecordList<UIDialogActionRecord> firstActions{};
    UIRecordList<UIDialogActionRecord> secondActions{};
    UIRecordList<UISimpleFeatureRecord> simpleFeatures{};
};

// A control of a node of the common property-sheet UI's tree view: its type and the control
// record that describes it.
struct UITvControlRecord {
    std::uint32_t type = 0; // 1 to 9 (UITvControlTypes)
    const UIControlRecord* extra = nullptr;
};

struct UITvTabRecord {
    std::uint32_t identifier = 0;
    UITitle title{};
    UIRecordList<UITvControlRecord> controls{};
    const UIContainerRecord* page = nullptr; // the page shown for the node, if any
};

struct UIPropertySheetRecord {
    std::uint32_t identifier = 0; // DialogId
    UITitle title{};
    UIRecordList<UIContainerRecord> tabs{};
    UIRecordList<UIContainerRecord> offTabs{};
};

struct UIRootRecord {
    std::uint32_t reserved = 0;
    UITitle title{};
    UIRecordList<UIContainerRecord> tabs{};
    UIRecordList<UIContainerRecord> offTabs{};
    UIRecordList<UITvTabRecord> tvTabs{};
    UIRecordList<UIPropertySheetRecord> propertySheets{};
    UIRecordList<UIContainerRecord> popups{};
};
