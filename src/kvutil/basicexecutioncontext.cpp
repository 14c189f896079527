#include "kvutil/basicexecutioncontext.h"

#include <algorithm>

namespace {

thread_local std::vector<const BasicExecutionContext*> tlsContexts;

} // namespace

BasicExecutionContext::BasicExecutionContext(long code, const char* function, const char* source, int line)
    : record_{code, function ? function : "", source ? source : "", line} {
    tlsContexts.push_back(this);
}

BasicExecutionContext::~BasicExecutionContext() {
    // Scoped records leave in reverse order; searching from the top also copes with one that
    // was placed on the heap and outlives a later one.
    const auto it = std::find(tlsContexts.rbegin(), tlsContexts.rend(), this);
    if (it != tlsContexts.rend()) {
        tlsContexts.erase(std::next(it).base());
    }
}

std::vector<ExecutionContextRecord> BasicExecutionContext::CurrentStack() {
    std::vector<ExecutionContextRecord> records;
    records.reserve(tlsContexts.size());
    for (const BasicExecutionContext* context : tlsContexts) {
        records.push_back(context->record_);
    }
    return records;
}
