// A data-model event number (21xxx).
#pragma once

#include "kvcore/datamodelids.h"

class EventId {
public:
    // Implicit, so a plain event enum value converts wherever an EventId is expected.
    constexpr EventId(DataModelIds::EventEnum event) : event_(event) {} // NOLINT
    // The int is cast with no range check, so a number that names no event is kept as given.
    constexpr explicit EventId(int event) : event_(static_cast<DataModelIds::EventEnum>(event)) {}
    constexpr DataModelIds::EventEnum GetEventEnum() const { return event_; }
    friend constexpr bool operator==(EventId, EventId) = default;

private:
    DataModelIds::EventEnum event_;
};
