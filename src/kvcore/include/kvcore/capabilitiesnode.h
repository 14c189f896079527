// The capabilities of one feature at the moment they were asked for (a snapshot: ask again after a
// capability change). FeatureServices::GetCapabilities hands out the subclass that fits the
// feature's kind: OptionCapability, RangeCapability, StringCapability or RangeOfDimensionCapability.
#pragma once

#include "kvcore/interpretedstate.h"

class CapabilitiesNode {
public:
    explicit CapabilitiesNode(InterpretedState state) : state_(std::move(state)) {}
    virtual ~CapabilitiesNode() = default;

    const InterpretedState& GetInterpretedState() const { return state_; }
    bool IsRequired() const { return state_.IsRequired(); }

private:
    InterpretedState state_;
};
