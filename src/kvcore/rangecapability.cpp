/*
 * Tests integer values against stepped ranges and reports the bounds spanned by all of them.
 */
#include "kvcore/rangecapability.h"

#include <algorithm>

// Steps count from the lower bound: with lower 10 and step 5, 25 is inside but 27 is not; a step
// of 1 or less accepts every value in bounds.
bool RangeOfInteger::Contains(long long value) const {
    if (value < lower_ || value > upper_) {
        return false;
    }
    return step_ <= 1 || (value - lower_) % step_ == 0;
}

// Returns false and leaves both outputs untouched when there are no ranges.
bool RangeCapability::GetLargestAndSmallestRangeValues(long long& smallest, long long& largest) const {
    if (ranges_.empty()) {
        return false;
    }
    smallest = ranges_.front().GetLowerBound();
    largest = ranges_.front().GetUpperBound();
    for (const RangeOfInteger& range : ranges_) {
        smallest = std::min(smallest, range.GetLowerBound());
        largest = std::max(largest, range.GetUpperBound());
    }
    return true;
}

bool RangeCapability::Contains(long long value) const {
    return std::any_of(ranges_.begin(), ranges_.end(), [value](const RangeOfInteger& r) { return r.Contains(value); });
}
