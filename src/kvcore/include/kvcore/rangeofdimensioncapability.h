// The allowed lengths of a dimension feature.
#pragma once

#include "kvcore/capabilitiesnode.h"
#include "kvutil/dimension.h"

class RangeOfDimensionCapability : public CapabilitiesNode {
public:
    RangeOfDimensionCapability(InterpretedState state, Dimension minimum, Dimension maximum)
        : CapabilitiesNode(std::move(state)), minimum_(minimum), maximum_(maximum) {}

    // Hands out both bounds through the references at once, overwriting whatever the caller passed
    // in.
    void GetRangeValues(Dimension& minimum, Dimension& maximum) const {
        minimum = minimum_;
        maximum = maximum_;
    }
    // Both bounds are inclusive, since only operator< and operator> are tested: with minimum 10
    // and maximum 20 in the same units, both 10 and 20 are accepted and 21 is not.
    bool Contains(const Dimension& value) const { return !(value < minimum_) && !(value > maximum_); }

private:
    Dimension minimum_;
    Dimension maximum_;
};
