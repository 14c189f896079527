// One column of a list-view control.
#pragma once

#include "guidll/uidescriptionrecords.h"

// A read-only view of a column record it does not own, so the record must outlive it; each getter
// returns the record's field unchanged.
class UIListViewColumnData {
public:
    explicit UIListViewColumnData(const UIListViewColumnRecord& record) : record_(&record) {}
    virtual ~UIListViewColumnData() = default;
    UIListViewColumnData(const UIListViewColumnData&) = delete;
    UIListViewColumnData& operator=(const UIListViewColumnData&) = delete;

    std::uint32_t getLabelId() const { return record_->labelId; }
    std::int32_t getWidth() const { return record_->width; }
    std::int32_t getFeature() const { return record_->feature; }

private:
    const UIListViewColumnRecord* record_;
};
