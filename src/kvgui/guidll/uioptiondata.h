// One entry of a control's option list.
#pragma once

#include "guidll/uidescriptionrecords.h"

// A read-only view of one option record. It stores the record's address, copies nothing and
// forwards every getter to the record, so the record must outlive the view; copying the view is
// disabled.
class UIOptionData {
public:
    explicit UIOptionData(const UIOptionRecord& record) : record_(&record) {}
    virtual ~UIOptionData() = default;
    UIOptionData(const UIOptionData&) = delete;
    UIOptionData& operator=(const UIOptionData&) = delete;

    const UIOptionRecord& getRecord() const { return *record_; }
    std::uint32_t getValue() const { return record_->value; }
    std::uint32_t getLabelId() const { return record_->labelId; }
    std::uint32_t getSortPin() const { return record_->sortPin; }
    std::uint32_t getFlags() const { return record_->flags; }
    // True when the UIOptionSpecial bit is set in the same flags that getFlags returns; other bits
    // do not affect the answer.
    bool isSpecial() const { return (record_->flags & UIOptionSpecial) != 0; }
    std::uint32_t getAction() const { return record_->action; }
    std::uint32_t getDialogId() const { return record_->dialogId; }
    std::uint32_t getEventId() const { return record_->eventId; }
    std::uint32_t getDialogMode() const { return record_->dialogMode; }
    std::uint32_t getImageId() const { return record_->imageId; }

private:
    const UIOptionRecord* record_;
};
