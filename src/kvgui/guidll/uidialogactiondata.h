// One dialog action of a container record, run when the container's window is initialized.
#pragma once

#include "guidll/uidescriptionrecords.h"

class UIDialogActionData {
public:
    explicit UIDialogActionData(const UIDialogActionRecord& record) : record_(&record) {}
    virtual ~UIDialogActionData() = default;
    UIDialogActionData(const UIDialogActionData&) = delete;
    UIDialogActionData& operator=(const UIDialogActionData&) = delete;

    std::uint32_t getAction() const { return record_->action; }
    const void* getPointer() const { return record_->pointer; }
    std::int64_t getValue() const { return record_->value; }

private:
    const UIDialogActionRecord* record_;
};
