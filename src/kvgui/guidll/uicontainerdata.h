// The wrapper of a container record: a tab page, an off-tab, a pop-up dialog or the inside of a
// composite molecule. Builds its columns (and through them every molecule and control), its two
// dialog-action lists (the second before the first) and its simple features.
#pragma once

#include "guidll/uicolumndata.h"
#include "kvutil/ckstring.h"

class UIContainerData {
public:
    explicit UIContainerData(const UIContainerRecord& record);
    virtual ~UIContainerData();
    UIContainerData(const UIContainerData&) = delete;
    UIContainerData& operator=(const UIContainerData&) = delete;

    const UIContainerRecord& getRecord() const { return *record_; }
    std::uint32_t getIdentifier() const { return record_->identifier; }
    // The title text (loaded from the string tables when the record names a string id).
    CKString getTitle() const;
    CKString getHelpTopic() const;
    std::int32_t getWidth() const { return record_->width; }
    std::int32_t getHeight() const { return record_->height; }
    std::uint32_t getLayout() const { return record_->layout; }
    std::int32_t getTopMargin() const { return record_->topMargin; }
    std::int32_t getBottomMargin() const { return record_->bottomMargin; }
    bool validatesOnLeave() const { return record_->validateOnLeave == 1; }

    const UIOwnedList<UIColumnData>& getColumns() const { return columns_; }
    const UIOwnedList<UIDialogActionData>& getFirstDialogActions() const { return firstActions_; }
    const UIOwnedList<UIDialogActionData>& getSecondDialogActions() const { return secondActions_; }
    const UIOwnedList<UISimpleFeatureData>& getSimpleFeatures() const { return simpleFeatures_; }

private:
    const UIContainerRecord* record_;
    UIOwnedList<UIColumnData> columns_;
    UIOwnedList<UIDialogActionData> secondActions_;
    UIOwnedList<UIDialogActionData> firstActions_;
    UIOwnedList<UISimpleFeatureData> simpleFeatures_;
};
