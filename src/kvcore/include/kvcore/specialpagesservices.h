// Exception pages and inserted pages of the job, and the features the UI does not copy between
// the job and its special pages.
//
// Every store is checked as a whole before anything changes: a range whose first page is after
// its last throws ExceptionFromGreaterThanToRange, and more page ranges in all than the limit
// throws ExceptionMaximumSpecialPageItemsExceeded.
#pragma once

#include "kvcore/exceptionlist.h"
#include "kvutil/korvanexception.h"

#include <set>
#include <vector>

KV_DEFINE_EXCEPTION(ExceptionFromGreaterThanToRange);
KV_DEFINE_EXCEPTION(ExceptionMaximumSpecialPageItemsExceeded);

class SpecialPagesServices {
public:
    // A new item holding the ranges.
    void AddExceptions(const std::vector<PageRange>& ranges, unsigned int limit);
    // Replaces the ranges of an existing item (ExceptionInvalidArgument when there is none).
    void EditAndCreateExceptions(int item, const std::vector<PageRange>& ranges, unsigned int limit);
    void DeleteException(int item);
    const ExceptionList& GetExceptions() const { return exceptions_; }

    void AddInserts(const std::vector<PageRange>& pages, unsigned int limit);
    void EditAndCreateInserts(int item, const std::vector<PageRange>& pages, unsigned int limit);
    void DeleteInsert(int item);
    const ExceptionList& GetInserts() const { return inserts_; }

    void AddInsertFeaturesToExcludeFromUICopy(const std::vector<int>& features);
    void AddExceptionFeaturesToExcludeFromUICopy(const std::vector<int>& features);
    bool IsExcludedFromInsertCopy(int feature) const { return insertExcluded_.count(feature) != 0; }
    bool IsExcludedFromExceptionCopy(int feature) const { return exceptionExcluded_.count(feature) != 0; }

private:
    static void store(ExceptionList& list, int item, const std::vector<PageRange>& ranges, unsigned int limit);

    ExceptionList exceptions_;
    ExceptionList inserts_;
    std::set<int> insertExcluded_;
    std::set<int> exceptionExcluded_;
};
