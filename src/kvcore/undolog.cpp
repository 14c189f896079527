/*
 * Records each change made inside nested transactions so it can be reversed. open pushes a mark
 * holding the current log size, a pending size and a round, and returns the new depth; close pops
 * a mark only when its depth is the innermost. rollBack undoes the entries past a mark, newest
 * first, and notifies only those whose change had already been delivered.
 */
#include "undolog.h"

#include "kvcore/datamodelexception.h"

#include <algorithm>

namespace kvcore::detail {

std::size_t UndoLog::open(std::size_t pendingSize, std::uint64_t round) {
    // Depth is one-based: two opens return 1 and 2, and close(1) throws until close(2) has run.
    marks_.push_back({log_.size(), pendingSize, round});
    return marks_.size();
}

UndoLog::Mark UndoLog::close(std::size_t depth) {
    if (marks_.empty() || depth != marks_.size()) {
        KV_THROW(ExceptionTransactionOrder, static_cast<long>(depth), L"transactions must close innermost first");
    }
    const Mark mark = marks_.back();
    marks_.pop_back();
    return mark;
}

void UndoLog::forget() {
    log_.clear();
    deliveredUpTo_ = 0;
}

void UndoLog::rollBack(const Mark& mark, const ChangeSink& changed) {
    // Runs newest first, because the item indices in each entry refer to the list as it stood at
    // that step. With mark.logSize 2, five entries and deliveredUpTo_ 4, entry 4 is undone without
    // notice and entries 3 and 2 notify.
    for (std::size_t i = log_.size(); i > mark.logSize; --i) {
        undo(log_[i - 1], i - 1 < deliveredUpTo_, changed);
    }
    log_.resize(mark.logSize);
    // The delivery mark can't point past the shortened log: min(4, 2) gives 2.
    deliveredUpTo_ = std::min(deliveredUpTo_, mark.logSize);
}

void UndoLog::undo(Entry& entry, bool notify, const ChangeSink& changed) {
    const Setting* setting = nullptr;
    int kind = DataModelIds::kValueChanged;
    int instance = 0;
    std::visit(
        [&](auto& step) {
            using T = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<T, ScalarWrite>) {
                step.setting->value = step.old;
                step.setting->defaultValue = step.oldDefault;
                setting = step.setting;
            } else if constexpr (std::is_same_v<T, ItemInsert>) {
                step.list->items.erase(step.list->items.begin() + step.index);
                setting = step.list;
                kind = DataModelIds::kItemsChanged;
            } else if constexpr (std::is_same_v<T, ItemRemove>) {
                // Moves the stored item back into the list and leaves the entry empty; rollBack
                // drops the entry right after.
                step.list->items.insert(step.list->items.begin() + step.index, std::move(step.item));
                setting = step.list;
                kind = DataModelIds::kItemsChanged;
            } else if constexpr (std::is_same_v<T, ItemSwap>) {
                std::swap(step.list->items[step.first], step.list->items[step.second]);
                setting = step.list;
                kind = DataModelIds::kItemsChanged;
            } else if constexpr (std::is_same_v<T, ItemsReplace>) {
                std::swap(step.list->items, step.old);
                setting = step.list;
                kind = DataModelIds::kItemsChanged;
            } else if constexpr (std::is_same_v<T, HoldChange>) {
                (*step.holds)[step.slot] = step.old;
            } else if constexpr (std::is_same_v<T, EffectChange>) {
                // Hold changes set no setting and so notify nothing; effect changes always report
                // a capability change on the integrated source data.
                Effects& effects = *step.effects;
                if (step.added) {
                    effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(step.position));
                } else {
                    effects.insert(effects.begin() + static_cast<std::ptrdiff_t>(step.position), step.holder);
                }
                setting = step.target;
                kind = DataModelIds::kCapabilitiesChanged;
                instance = DataModelIds::kIntegratedSourceData;
            }
        },
        entry);
    // An instance of 0 means the one that the setting's own tree belongs to.
    if (notify && setting) {
        changed(instance ? instance : SettingsTree::instanceOf(*setting), kind, *setting);
    }
}

} // namespace kvcore::detail
