// The wrappers of tree-view control records (nodes and items of the common property-sheet UI's
// tree view). Types 1 to 9 map to the classes below; other types are skipped.
#pragma once

#include "guidll/uicontroldata.h"

class UITvControlData {
public:
    // The wrapper for the record's type; null for types outside 1 to 9.
    static std::unique_ptr<UITvControlData> Create(const UITvControlRecord& record);

    explicit UITvControlData(const UITvControlRecord& record);
    virtual ~UITvControlData();
    UITvControlData(const UITvControlData&) = delete;
    UITvControlData& operator=(const UITvControlData&) = delete;

    std::uint32_t getType() const { return record_->type; }
    // The control record describing the item; null when the record has none.
    const UIControlRecord* getExtra() const { return record_->extra; }
    std::int32_t getFeature() const { return record_->extra != nullptr ? record_->extra->feature : 1; }
    FeatureIdWithContext getFeatureIdWithContext() const;
    std::uint32_t getLabelId() const { return record_->extra != nullptr ? record_->extra->labelId : 0; }
    const UIOwnedList<UIOptionData>& getOptions() const { return options_; }

private:
    const UITvControlRecord* record_;
    UIOwnedList<UIOptionData> options_;
};

class UITvNodeControlData : public UITvControlData {
public:
    using UITvControlData::UITvControlData;
};

// Types 2, 6, 8 and 9.
class UITvComboControlData : public UITvControlData {
public:
    using UITvControlData::UITvControlData;
};

// Types 3 and 7.
class UITvSpinControlData : public UITvControlData {
public:
    using UITvControlData::UITvControlData;
};

class UITvEditControlData : public UITvControlData {
public:
    using UITvControlData::UITvControlData;
};

class UITvButtonControlData : public UITvControlData {
public:
    using UITvControlData::UITvControlData;
};
