// The special-page items of a job: each item is a set of page ranges that share settings.
#pragma once

#include "kvcore/pagerange.h"

#include <vector>

class ExceptionList {
public:
    int GetNumItems() const { return static_cast<int>(items_.size()); }
    const std::vector<PageRange>& GetItem(int index) const { return items_.at(index); }
    int GetTotalPageRanges() const;

    std::vector<std::vector<PageRange>>& Items() { return items_; }

private:
    std::vector<std::vector<PageRange>> items_;
};
