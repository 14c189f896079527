/*
 * Keeps two lists of special-page items, exceptions and inserts, where each item is a vector of
 * page ranges. Adds and edits to either list go through store, which checks the item index, the
 * order inside each range and a cap on the total number of ranges across the list before it
 * appends or replaces. Deletions check only the index. Two further sets collect feature numbers to
 * leave out of UI copies.
 */
#include "kvcore/specialpagesservices.h"

#include <algorithm>
#include <numeric>

// Counts ranges, not items: items of 3 and 2 ranges give 5.
int ExceptionList::GetTotalPageRanges() const {
    return std::accumulate(items_.begin(), items_.end(), 0,
                           [](int total, const auto& item) { return total + static_cast<int>(item.size()); });
}

namespace {
// Item index that means append; any other negative index is rejected.
constexpr int kNewItem = -1;
}

// Every check runs before the list is touched, so a throw leaves it unchanged.
void SpecialPagesServices::store(ExceptionList& list, int item, const std::vector<PageRange>& ranges,
                                 unsigned int limit) {
    if (item != kNewItem && (item < 0 || item >= list.GetNumItems())) {
        KV_THROW(ExceptionInvalidArgument, item, L"no such special-page item");
    }
    for (const PageRange& range : ranges) {
        if (range.IsReversed()) {
            KV_THROW(ExceptionFromGreaterThanToRange, static_cast<long>(range.GetFirst()),
                     L"a page range starts after it ends");
        }
    }
    // The ranges of the item being replaced drop out of the count. With items of 3 and 2 ranges
    // and a limit of 7, replacing item 1 with 4 ranges gives 3 + 4 = 7 and is accepted; appending
    // 3 ranges gives 8 and is rejected.
    const int kept = list.GetTotalPageRanges() - (item == kNewItem ? 0 : list.GetItem(item).size());
    if (static_cast<unsigned long long>(kept) + ranges.size() > limit) {
        KV_THROW(ExceptionMaximumSpecialPageItemsExceeded, static_cast<long>(limit), L"too many special pages");
    }
    if (item == kNewItem) {
        list.Items().push_back(ranges);
    } else {
        list.Items()[item] = ranges;
    }
}

void SpecialPagesServices::AddExceptions(const std::vector<PageRange>& ranges, unsigned int limit) {
    store(exceptions_, kNewItem, ranges, limit);
}

void SpecialPagesServices::EditAndCreateExceptions(int item, const std::vector<PageRange>& ranges, unsigned int limit) {
    store(exceptions_, item, ranges, limit);
}

void SpecialPagesServices::DeleteException(int item) {
    if (item < 0 || item >= exceptions_.GetNumItems()) {
        KV_THROW(ExceptionInvalidArgument, item, L"no such exception item");
    }
    exceptions_.Items().erase(exceptions_.Items().begin() + item);
}

void SpecialPagesServices::AddInserts(const std::vector<PageRange>& pages, unsigned int limit) {
    store(inserts_, kNewItem, pages, limit);
}

void SpecialPagesServices::EditAndCreateInserts(int item, const std::vector<PageRange>& pages, unsigned int limit) {
    store(inserts_, item, pages, limit);
}

void SpecialPagesServices::DeleteInsert(int item) {
    if (item < 0 || item >= inserts_.GetNumItems()) {
        KV_THROW(ExceptionInvalidArgument, item, L"no such insert item");
    }
    inserts_.Items().erase(inserts_.Items().begin() + item);
}

void SpecialPagesServices::AddInsertFeaturesToExcludeFromUICopy(const std::vector<int>& features) {
    insertExcluded_.insert(features.begin(), features.end());
}

void SpecialPagesServices::AddExceptionFeaturesToExcludeFromUICopy(const std::vector<int>& features) {
    exceptionExcluded_.insert(features.begin(), features.end());
}
