#include "kvcore/transactionref.h"

#include "engine.h"
#include "kvcore/datamodelexception.h"

TransactionRef::TransactionRef(kvcore::detail::Engine& engine) : engine_(&engine), depth_(engine.beginTransaction()) {}

TransactionRef::TransactionRef(TransactionRef&& other) noexcept : engine_(other.engine_), depth_(other.depth_) {
    other.engine_ = nullptr;
}

TransactionRef::~TransactionRef() {
    if (!engine_) {
        return;
    }
    try {
        Close(false);
    } catch (...) {
        // A destructor cannot report; the transaction stays open for its parent to roll back.
    }
}

void TransactionRef::Close(bool commit) {
    if (!engine_) {
        KV_THROW(ExceptionTransactionOrder, 0, L"transaction already closed");
    }
    kvcore::detail::Engine* engine = engine_;
    if (depth_ != engine->transactionDepth()) {
        KV_THROW(ExceptionTransactionOrder, static_cast<long>(depth_), L"an inner transaction is still open");
    }
    engine_ = nullptr; // closed even when an observer throws during the delivery
    engine->closeTransaction(depth_, commit);
}
