// The allowed integers of an integer feature (and of each end of a range feature).
#pragma once

#include "kvcore/capabilitiesnode.h"

#include <vector>

class RangeOfInteger {
public:
    RangeOfInteger(long long lower, long long upper, long long step = 1) : lower_(lower), upper_(upper), step_(step) {}
    long long GetLowerBound() const { return lower_; }
    long long GetUpperBound() const { return upper_; }
    long long GetStep() const { return step_; }
    bool Contains(long long value) const;

private:
    long long lower_;
    long long upper_;
    long long step_;
};

class RangeCapability : public CapabilitiesNode {
public:
    RangeCapability(InterpretedState state, std::vector<RangeOfInteger> ranges)
        : CapabilitiesNode(std::move(state)), ranges_(std::move(ranges)) {}

    const std::vector<RangeOfInteger>& GetRanges() const { return ranges_; }
    // The smallest lower bound and the largest upper bound; false when there is no range.
    bool GetLargestAndSmallestRangeValues(long long& smallest, long long& largest) const;
    bool Contains(long long value) const;

private:
    std::vector<RangeOfInteger> ranges_;
};
