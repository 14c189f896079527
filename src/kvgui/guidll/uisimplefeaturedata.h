// A feature named by number in a container or control record.
#pragma once

#include "guidll/uidescriptionrecords.h"

class UISimpleFeatureData {
public:
    explicit UISimpleFeatureData(const UISimpleFeatureRecord& record) : record_(&record) {}
    virtual ~UISimpleFeatureData() = default;
    UISimpleFeatureData(const UISimpleFeatureData&) = delete;
    UISimpleFeatureData& operator=(const UISimpleFeatureData&) = delete;

    std::int32_t getFeature() const { return record_->feature; }

private:
    const UISimpleFeatureRecord* record_;
};
