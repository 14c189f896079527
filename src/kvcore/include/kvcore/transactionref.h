// A group of writes that is committed or rolled back as a whole.
//
// Transactions nest and must be closed innermost first. Committing (at any depth) delivers the
// notifications of the changes made since the last delivery. Rolling back puts every value,
// specified mark, default, list and capability back exactly as they were when the transaction
// began; observers that had already been told of a change inside it are told of its undoing.
// A TransactionRef destroyed while still open rolls back.
#pragma once

#include <cstddef>

namespace kvcore::detail {
class Engine;
}

class TransactionRef {
public:
    explicit TransactionRef(kvcore::detail::Engine& engine);
    ~TransactionRef();
    TransactionRef(TransactionRef&& other) noexcept;
    TransactionRef& operator=(TransactionRef&&) = delete;
    TransactionRef(const TransactionRef&) = delete;
    TransactionRef& operator=(const TransactionRef&) = delete;

    // Throws ExceptionTransactionOrder when an inner transaction is still open, or when closed twice.
    void Close(bool commit);
    bool IsOpen() const { return engine_ != nullptr; }

private:
    kvcore::detail::Engine* engine_;
    std::size_t depth_;
};
