/*
 * Applies every structural and value change to the settings tree. Each change is first logged in
 * the undo log, then queued with the dispatcher, then passed to the constraints, which may write
 * further settings through the callback given to them. Transactions close by committing or rolling
 * back the log and then delivering what is queued. The saved baseline is restored by replaying
 * writes, so a restore is logged and notified like any other edit.
 */
#include "engine.h"

#include "kvcore/datamodelexception.h"

namespace kvcore::detail {

Engine::Engine(const ProductCatalogue& catalogue, StringLookup strings)
    : tree_(catalogue, std::move(strings)),
      constraints_(tree_, undo_, dispatcher_,
                   [this](Setting& setting, Scalar value) { write(setting, std::move(value), false); }) {
    for (const ConstraintDefinition& rule : catalogue.constraints) {
        constraints_.add(compile(toDefinition(rule), tree_));
    }
    dispatcher_.clear(); // nobody can observe the state the data model starts in
    // The baseline is taken after the constraints are added and the queue is cleared, so it
    // captures the state the model starts in.
    saveBaseline();
}

Engine::~Engine() = default;

// ---------------------------------------------------------------- values

void Engine::write(Setting& setting, Scalar value, bool asDefault) {
    // Skips the write when nothing would change: the value is equal and, for a default write, the
    // default is equal too.
    if (setting.value == value && (!asDefault || setting.defaultValue == value)) {
        return;
    }
    // This is true when the new value differs from the current one only in its specified flag. For
    // example, going from 5 unspecified to 5 specified gives kSpecifiedChanged, not kValueChanged.
    const bool onlyMark = [&] {
        Scalar marked = setting.value;
        marked.specified = value.specified;
        return marked == value;
    }();
    // The old value and default are logged before they are overwritten, so a rollback can restore
    // both.
    undo_.add(UndoLog::ScalarWrite{&setting, setting.value, setting.defaultValue});
    setting.value = std::move(value);
    if (asDefault) {
        setting.defaultValue = setting.value;
    }
    const int kind = asDefault ? DataModelIds::kDefaultChanged
                               : (onlyMark ? DataModelIds::kSpecifiedChanged : DataModelIds::kValueChanged);
    recordChange(SettingsTree::instanceOf(setting), kind, setting);
    // Propagation runs after the change is queued, so follow-up writes by constraints appear after
    // it in the same round.
    constraints_.propagate(setting);
}

int Engine::createItem(Setting& list) {
    list.items.push_back(tree_.makeItem(list));
    list.items.back()->owner = &list;
    const int index = static_cast<int>(list.items.size()) - 1;
    undo_.add(UndoLog::ItemInsert{&list, index});
    // The new item is initialized before the change is recorded and propagated.
    constraints_.initItem(*list.items.back());
    recordChange(SettingsTree::instanceOf(list), DataModelIds::kItemsChanged, list);
    constraints_.propagate(list);
    return index;
}

void Engine::deleteItem(Setting& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.items.size())) {
        KV_THROW(ExceptionInvalidArgument, index, L"no such list item");
    }
    // The removed item is moved into the undo log rather than destroyed, so a rollback can put it
    // back.
    std::unique_ptr<Group> removed = std::move(list.items[index]);
    list.items.erase(list.items.begin() + index);
    undo_.add(UndoLog::ItemRemove{&list, index, std::move(removed)});
    recordChange(SettingsTree::instanceOf(list), DataModelIds::kItemsChanged, list);
    constraints_.propagate(list);
}

void Engine::swapItems(Setting& list, int first, int second) {
    const int count = static_cast<int>(list.items.size());
    // The bounds check runs before anything changes, so a bad index leaves the list, the log and
    // the queue untouched.
    if (first < 0 || second < 0 || first >= count || second >= count) {
        KV_THROW(ExceptionInvalidArgument, first, L"no such list item");
    }
    // Swapping an item with itself logs and notifies nothing.
    if (first == second) {
        return;
    }
    std::swap(list.items[first], list.items[second]);
    undo_.add(UndoLog::ItemSwap{&list, first, second});
    recordChange(SettingsTree::instanceOf(list), DataModelIds::kItemsChanged, list);
    constraints_.propagate(list);
}

void Engine::replaceItems(Setting& list, const std::vector<std::unique_ptr<Group>>& source) {
    std::vector<std::unique_ptr<Group>> old = std::move(list.items);
    list.items.clear();
    for (const auto& item : source) {
        // Each source item is cloned, so the source list is not altered. The old items are moved
        // into the undo log so a rollback can restore them.
        list.items.push_back(SettingsTree::cloneGroup(*item));
        list.items.back()->owner = &list;
    }
    undo_.add(UndoLog::ItemsReplace{&list, std::move(old)});
    for (auto& item : list.items) {
        constraints_.initItem(*item);
    }
    recordChange(SettingsTree::instanceOf(list), DataModelIds::kItemsChanged, list);
    constraints_.propagate(list);
}

// ---------------------------------------------------------------- constraints

void Engine::addConstraint(const ConstraintMkIIDefinition& definition) { constraints_.add(compile(definition, tree_)); }

// ---------------------------------------------------------------- transactions

void Engine::closeTransaction(std::size_t depth, bool commit) {
    const UndoLog::Mark mark = undo_.close(depth);
    if (commit) {
        if (undo_.depth() == 0) {
            // The undo entries are discarded only when the outermost transaction commits. Nested
            // commits keep them for an outer rollback.
            undo_.forget();
        }
        deliver();
        return;
    }
    // Queued changes are dropped before the rollback runs, because the changes the rollback
    // records for the restored values land after the mark and must survive to be delivered.
    dispatcher_.dropSince(mark.pendingSize, mark.round);
    undo_.rollBack(mark,
                   [this](int instance, int kind, const Setting& setting) { recordChange(instance, kind, setting); });
    deliver();
}

void Engine::deliver() {
    dispatcher_.deliver([this] { undo_.markDelivered(); });
}

// ---------------------------------------------------------------- observers

void Engine::registerFeature(IObserver& observer, int instance, const FeatureIdWithContext& path, int priority,
                             int kind) {
    // The key is built with SettingsTree::keyOf from the normalized steps. dispatch() looks up
    // registrations with keys built by the same function.
    observers_.addFeature(observer, instance, SettingsTree::keyOf(tree_.normalize(path.GetSteps())), priority, kind);
}

void Engine::unregisterFeature(IObserver& observer, int instance, const FeatureIdWithContext& path) {
    observers_.removeFeature(observer, instance, SettingsTree::keyOf(tree_.normalize(path.GetSteps())));
}

// ---------------------------------------------------------------- saved state

void Engine::restoreBaseline() {
    // Nothing is restored when the tree returns no baseline.
    if (const Group* baseline = tree_.baseline()) {
        restoreGroup(tree_.current(), *baseline);
    }
}

void Engine::restoreGroup(Group& live, const Group& saved) {
    // Live and saved settings are paired by position, so both groups must have the same layout.
    // Every restore goes through write(), so it is logged, notified and propagated.
    for (std::size_t i = 0; i < live.settings.size(); ++i) {
        Setting& setting = live.settings[i];
        const Setting& before = saved.settings[i];
        write(setting, before.value, false);
        if (setting.members) {
            restoreGroup(*setting.members, *before.members);
        }
        if (setting.def->kind != FeatureKind::ListOfValues) {
            continue;
        }
        // When the item counts differ, the whole list is replaced with clones. When they match,
        // the items are restored one by one so that only the values that differ produce writes.
        if (setting.items.size() != before.items.size()) {
            replaceItems(setting, before.items);
            continue;
        }
        for (std::size_t j = 0; j < setting.items.size(); ++j) {
            restoreGroup(*setting.items[j], *before.items[j]);
        }
    }
}

} // namespace kvcore::detail
