// One change of one setting: which settings it belongs to, what kind of change, and the setting
// with its context.
#pragma once

#include "kvcore/featurechangeid.h"
#include "kvcore/featureidwithcontext.h"
#include "kvcore/inotification.h"
#include "kvcore/settingsinstanceid.h"

class FeatureChangeNotification : public INotification {
public:
    FeatureChangeNotification(SettingsInstanceId instance, FeatureChangeId kind, SettingIdWithContext setting)
        : instance_(instance), kind_(kind), setting_(std::move(setting)) {}

    SettingsInstanceId GetSettingsInstanceId() const { return instance_; }
    FeatureChangeId GetFeatureChangeId() const { return kind_; }
    const SettingIdWithContext& GetSettingIdWithContext() const { return setting_; }

private:
    SettingsInstanceId instance_;
    FeatureChangeId kind_;
    SettingIdWithContext setting_;
};
