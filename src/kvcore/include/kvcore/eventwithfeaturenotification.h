// An event about one feature (a list item to remove, a button of a feature, ...).
#pragma once

#include "kvcore/eventnotification.h"
#include "kvcore/featureidwithcontext.h"

class EventWithFeatureNotification : public EventNotification {
public:
    EventWithFeatureNotification(EventId event, FeatureIdWithContext feature, void* param = nullptr)
        : EventNotification(event, param), feature_(std::move(feature)) {}

    const FeatureIdWithContext& GetFeatureIdWithContext() const { return feature_; }

private:
    FeatureIdWithContext feature_;
};
