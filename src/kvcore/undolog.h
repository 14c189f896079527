// The undo log of open transactions: every change to the settings trees and to the constraint
// state is logged while a transaction is open, so that a rollback restores exactly the state at
// the transaction's start, nested transactions included.
#pragma once

#include "settingstree.h"

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace kvcore::detail {

class UndoLog {
public:
    struct ScalarWrite {
        Setting* setting;
        Scalar old;
        Scalar oldDefault;
    };
    struct ItemInsert {
        Setting* list;
        int index;
    };
    struct ItemRemove {
        Setting* list;
        int index;
        std::unique_ptr<Group> item;
    };
    struct ItemSwap {
        Setting* list;
        int first;
        int second;
    };
    struct ItemsReplace {
        Setting* list;
        std::vector<std::unique_ptr<Group>> old;
    };
    struct HoldChange { // whether a constraint holds
        std::vector<char>* holds;
        int slot;
        char old;
    };
    struct EffectChange { // a constraint's effect on its target added or removed
        Effects* effects;
        Holder holder;
        std::size_t position;
        bool added;
        Setting* target;
    };
    using Entry = std::variant<ScalarWrite, ItemInsert, ItemRemove, ItemSwap, ItemsReplace, HoldChange, EffectChange>;

    // Where a transaction began: its log position, and what the change queue held then.
    struct Mark {
        std::size_t logSize;
        std::size_t pendingSize;
        std::uint64_t round;
    };

    // Told of every setting a rollback puts back that observers had already been told about.
    using ChangeSink = std::function<void(int instance, int kind, const Setting& setting)>;

    // Outside a transaction nothing is logged.
    void add(Entry entry) {
        if (!marks_.empty()) {
            log_.push_back(std::move(entry));
        }
    }
    std::size_t depth() const { return marks_.size(); }
    // Returns the new depth.
    std::size_t open(std::size_t pendingSize, std::uint64_t round);
    // Pops the innermost transaction, which must be the one at that depth.
    Mark close(std::size_t depth);
    // A committed outermost transaction can no longer be undone.
    void forget();
    // Undoes everything logged since the mark, newest first.
    void rollBack(const Mark& mark, const ChangeSink& changed);
    // The log entries so far have reached observers: undoing them must be notified.
    void markDelivered() { deliveredUpTo_ = log_.size(); }

private:
    void undo(Entry& entry, bool notify, const ChangeSink& changed);

    std::vector<Entry> log_;
    std::vector<Mark> marks_;
    std::size_t deliveredUpTo_ = 0; // log entries below this were seen by observers
};

} // namespace kvcore::detail
