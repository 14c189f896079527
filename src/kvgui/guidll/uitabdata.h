// One page of a tab control: its label and help topic.
#pragma once

#include "guidll/uidescriptionrecords.h"
#include "kvutil/ckstring.h"

class UITabData {
public:
    explicit UITabData(const UITabRecord& record) : record_(&record) {}
    virtual ~UITabData() = default;
    UITabData(const UITabData&) = delete;
    UITabData& operator=(const UITabData&) = delete;

    std::uint32_t getLabelId() const { return record_->labelId; }
    CKString getTopic() const { return record_->topic != nullptr ? CKString(record_->topic) : CKString(); }

private:
    const UITabRecord* record_;
};
