// The control wrappers: one class per control type of the description records (the table in
// uicontroldata.cpp maps types 1 to 31 to them). Every wrapper exposes the record's common fields
// and owns the option entries, feature observers and simple features of its record; the
// list-view, tab and menu types also own their columns, pages and menu sections.
#pragma once

#include "guidll/uidialogactiondata.h"
#include "guidll/uifeatureobserverdata.h"
#include "guidll/uifeaturepath.h"
#include "guidll/uilistviewcolumndata.h"
#include "guidll/uimenuitemdata.h"
#include "guidll/uimenusectiondata.h"
#include "guidll/uioptiondata.h"
#include "guidll/uiownedlist.h"
#include "guidll/uisimplefeaturedata.h"
#include "guidll/uitabdata.h"
#include "kvutil/ckstring.h"

namespace UIControlTypes {
// These type numbers index the factory table in uicontroldata.cpp, so they must agree with the
// order of its entries.
constexpr std::uint32_t kCombo = 1;
constexpr std::uint32_t kText = 12;
constexpr std::uint32_t kButton = 14;
constexpr std::uint32_t kImage = 17;
constexpr std::uint32_t kGroupBox = 19;
constexpr std::uint32_t kTabControl = 31;
// Sizes the factory table at kLargest + 1 entries; any type above this value is refused by Create.
constexpr std::uint32_t kLargest = 31;
} // namespace UIControlTypes

// Base of every control wrapper: a read-only view over one control record plus owned wrappers of
// its option entries, feature observers and simple features. Subclasses add accessors for fields
// of their type or extra owned lists.
class UIControlData {
public:
    // The wrapper for the record's type; null for type 0 and types above 31.
    static std::unique_ptr<UIControlData> Create(const UIControlRecord& record);

    // Keeps only the record's address, so the record must stay alive as long as the wrapper; the
    // child lists are wrapped once, at construction.
    explicit UIControlData(const UIControlRecord& record);
    virtual ~UIControlData();
    // Copying is deleted because the wrapper owns its child lists; a copy would have to share or
    // duplicate them.
    UIControlData(const UIControlData&) = delete;
    UIControlData& operator=(const UIControlData&) = delete;

    const UIControlRecord& getRecord() const { return *record_; }
    std::uint32_t getType() const { return record_->type; }
    std::int32_t getFeature() const { return record_->feature; }
    // Feature 1 marks a control bound to no feature, matching the default of the feature fields in
    // UIConstraintRule; any other value, 0 included, counts as bound.
    bool hasFeature() const { return record_->feature != 1; }
    // Joins the record's outer path and its feature into one id; for a control without a feature
    // this still builds an id for feature 1, so test hasFeature first.
    FeatureIdWithContext getFeatureIdWithContext() const {
        return MakeFeatureIdWithContext(record_->path, record_->feature);
    }
    std::uint32_t getLabelId() const { return record_->labelId; }
    std::uint32_t getTipId() const { return record_->tipId; }
    std::int32_t getWidth() const { return record_->width; }
    std::int32_t getHeight() const { return record_->height; }
    std::uint32_t getFlags() const { return record_->flags; }
    // True when any bit of the given flag is set in the record's flag word, so a mask of several
    // bits matches if one of them is set.
    bool hasFlag(UIControlFlags flag) const { return (record_->flags & flag) != 0; }
    bool isBold() const { return hasFlag(UIControlBold); }
    std::uint32_t getAction() const { return record_->action; }
    std::uint32_t getDialogId() const { return record_->dialogId; }
    std::uint32_t getEventId() const { return record_->eventId; }
    std::uint32_t getDialogMode() const { return record_->dialogMode; }
    std::int32_t getMinimum() const { return record_->minimum; }
    std::int32_t getMaximum() const { return record_->maximum; }

    const UIOwnedList<UIOptionData>& getOptions() const { return options_; }
    const UIOwnedList<UIFeatureObserverData>& getFeatureObservers() const { return observers_; }
    const UIOwnedList<UISimpleFeatureData>& getSimpleFeatures() const { return simpleFeatures_; }

private:
    // Not owned, and never null because it is taken from a reference.
    const UIControlRecord* record_;
    UIOwnedList<UIOptionData> options_;
    UIOwnedList<UIFeatureObserverData> observers_;
    UIOwnedList<UISimpleFeatureData> simpleFeatures_;
};

// Wrappers that add nothing still exist as separate types, so that Create produces a distinct
// dynamic type per control type; they inherit the base constructor unchanged.
class UIComboControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIListControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIRadioControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIRadioPushControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIRadioImageControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
    std::uint32_t getImageType() const { return getRecord().imageType; }
};

class UICheckControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
    // Three-state only when the record carries the three-state flag bit.
    bool isThreeState() const { return hasFlag(UIControlThreeState); }
};

class UISpinControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UISliderControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIEditControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
    // Both text rules come from separate flag bits, so a record may set either, both or neither.
    bool requiresText() const { return hasFlag(UIControlRequiresText); }
    bool rejectsPromptText() const { return hasFlag(UIControlRejectsPrompt); }
};

class UISummaryControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

// Adds the menu sections, which are wrapped after the base lists when the wrapper is built.
class UIMenuControlData : public UIControlData {
public:
    explicit UIMenuControlData(const UIControlRecord& record);
    const UIOwnedList<UIMenuSectionData>& getSections() const { return sections_; }

private:
    UIOwnedList<UIMenuSectionData> sections_;
};

class UITextControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIHyperlinkTextControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
    // A null address in the record gives an empty string, so callers never have to test for null.
    CKString getAddress() const { return getRecord().address != nullptr ? CKString(getRecord().address) : CKString(); }
};

class UIButtonControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIBitmapButtonControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
    std::uint32_t getImageId() const { return getRecord().imageId; }
};

class UIOptionButtonControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

// Types 17 and 27 to 30: a picture, its source and what a click on it does.
class UIImageControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
    std::uint32_t getImageSource() const { return getRecord().imageSource; }
    std::uint32_t getImageType() const { return getRecord().imageType; }
    std::uint32_t getImageId() const { return getRecord().imageId; }
    // The click behaviour is a flag bit and is read the same way as the other flags.
    bool stepsOnClick() const { return hasFlag(UIControlClickSteps); }
    CKString getAddress() const { return getRecord().address != nullptr ? CKString(getRecord().address) : CKString(); }
};

// Adds the list-view columns, owned by the wrapper and built once from the record.
class UIListViewControlData : public UIControlData {
public:
    explicit UIListViewControlData(const UIControlRecord& record);
    const UIOwnedList<UIListViewColumnData>& getColumns() const { return columns_; }

private:
    UIOwnedList<UIListViewColumnData> columns_;
};

class UIGroupBoxControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIDimensionSpinControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIEditableListControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIJobNotesPrefControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UINonDataModelListControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UIMRUControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

class UITreeViewControlData : public UIControlData {
public:
    using UIControlData::UIControlData;
};

// Type 31 maps here; the tab pages are wrapped from the record's tabs after the base lists are
// built.
class UITabControlData : public UIControlData {
public:
    explicit UITabControlData(const UIControlRecord& record);
    const UIOwnedList<UITabData>& getTabs() const { return tabs_; }

private:
    UIOwnedList<UITabData> tabs_;
};
