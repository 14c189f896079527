// A feature a control watches besides its own.
#pragma once

#include "guidll/uifeaturepath.h"

// The wrapper reads a record it does not own, so the record must outlive it; it copies nothing and
// cannot itself be copied.
class UIFeatureObserverData {
public:
    explicit UIFeatureObserverData(const UIFeatureObserverRecord& record) : record_(&record) {}
    virtual ~UIFeatureObserverData() = default;
    UIFeatureObserverData(const UIFeatureObserverData&) = delete;
    UIFeatureObserverData& operator=(const UIFeatureObserverData&) = delete;

    std::int32_t getFeature() const { return record_->feature; }
    // Builds the name anew on each call from the record's enclosing path, then its feature.
    FeatureIdWithContext getFeatureIdWithContext() const {
        return MakeFeatureIdWithContext(record_->path, record_->feature);
    }

private:
    const UIFeatureObserverRecord* record_;
};
