// Which settings a registration or a change belongs to (23001, 23002, 23004).
#pragma once

#include "kvcore/datamodelids.h"

class SettingsInstanceId {
public:
    constexpr SettingsInstanceId(DataModelIds::SettingsEnum instance) : instance_(instance) {} // NOLINT
    constexpr DataModelIds::SettingsEnum GetSettingsEnum() const { return instance_; }
    friend constexpr bool operator==(SettingsInstanceId, SettingsInstanceId) = default;

private:
    DataModelIds::SettingsEnum instance_;
};
