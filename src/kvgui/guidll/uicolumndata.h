// The wrapper of a column record: the molecules placed in the column, top to bottom.
#pragma once

#include "guidll/uimoleculedata.h"

class UIColumnData {
public:
    explicit UIColumnData(const UIColumnRecord& record);
    virtual ~UIColumnData();
    UIColumnData(const UIColumnData&) = delete;
    UIColumnData& operator=(const UIColumnData&) = delete;

    const UIColumnRecord& getRecord() const { return *record_; }
    std::uint8_t getFlag() const { return record_->flag; }
    std::int32_t getWidth() const { return record_->width; }
    std::int32_t getLeftOffset() const { return record_->leftOffset; }
    std::int32_t getRightMargin() const { return record_->rightMargin; }
    // The indent of indented molecules (a record value of 0 means 18).
    std::int32_t getIndent() const { return record_->indent != 0 ? record_->indent : 18; }
    const UIOwnedList<UIMoleculeData>& getMolecules() const { return molecules_; }

private:
    const UIColumnRecord* record_;
    UIOwnedList<UIMoleculeData> molecules_;
};
