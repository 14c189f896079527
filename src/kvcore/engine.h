// The data model's machinery behind FeatureServices and the reference types, as one front over
// its parts: the settings trees (settingstree.h), the constraints and capabilities
// (constraintset.h, compiled by constraintcompiler.h), the undo log of transactions (undolog.h),
// who observes what (observerregistry.h) and the delivery of notifications (dispatcher.h).
// Every write goes through here, so that it is logged, notified and propagated alike.
#pragma once

#include "constraintset.h"
#include "dispatcher.h"
#include "observerregistry.h"
#include "settingstree.h"
#include "undolog.h"

#include "kvcore/constraintmkiidefinition.h"
#include "kvcore/eventnotification.h"
#include "kvcore/iobserver.h"
#include "kvcore/productcatalogue.h"

namespace kvcore {
class DataModel;
}

namespace kvcore::detail {

class Engine;
// The engine behind a data model, for the library's own helpers (job-settings files).
Engine& EngineOf(DataModel& model);

class Engine {
public:
    using StringLookup = SettingsTree::StringLookup;

    // The engine points into the catalogue's definitions: the catalogue must outlive it.
    Engine(const ProductCatalogue& catalogue, StringLookup strings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    SettingsTree& tree() { return tree_; }
    const SettingsTree& tree() const { return tree_; }
    ConstraintSet& constraints() { return constraints_; }

    // --- structure (see SettingsTree)
    const FeatureDefinition* definition(int feature) const { return tree_.definition(feature); }
    Setting* resolve(int instance, const FeatureIdWithContext& path) { return tree_.resolve(instance, path); }
    Setting& require(int instance, const FeatureIdWithContext& path) { return tree_.require(instance, path); }

    // --- values: logged, notified, and propagated through the constraints
    void write(Setting& setting, Scalar value, bool asDefault);
    int createItem(Setting& list);
    void deleteItem(Setting& list, int index);
    void swapItems(Setting& list, int first, int second);
    void replaceItems(Setting& list, const std::vector<std::unique_ptr<Group>>& source);

    // --- constraints and capabilities
    void addConstraint(const ConstraintMkIIDefinition& definition);
    std::unique_ptr<CapabilitiesNode> capabilities(Setting& setting) { return constraints_.capabilities(setting); }

    // --- transactions
    std::size_t beginTransaction() { return undo_.open(dispatcher_.pendingSize(), dispatcher_.round()); }
    void closeTransaction(std::size_t depth, bool commit);
    std::size_t transactionDepth() const { return undo_.depth(); }

    // --- observers and events
    ObserverRegistry& observers() { return observers_; }
    void registerFeature(IObserver& observer, int instance, const FeatureIdWithContext& path, int priority, int kind);
    void unregisterFeature(IObserver& observer, int instance, const FeatureIdWithContext& path);
    void deliverEvent(const EventNotification& event) { dispatcher_.deliverEvent(event); }
    void recordChange(int instance, int kind, const Setting& setting) {
        dispatcher_.record(instance, kind, tree_.pathOf(setting));
    }
    void recordPathChange(int instance, int kind, FeatureIdWithContext path) {
        dispatcher_.record(instance, kind, std::move(path));
    }

    // --- saved state (OK / Apply / Cancel)
    void saveBaseline() { tree_.saveBaseline(); }
    void restoreBaseline();

    // Runs a write outside any open transaction as a transaction of its own.
    template <class F>
    void asTransaction(F&& work) {
        std::size_t depth = beginTransaction();
        try {
            work();
        } catch (...) {
            closeTransaction(depth, false);
            throw;
        }
        closeTransaction(depth, true);
    }

    // A write joins the open transaction, or is a transaction of its own when none is open.
    template <class F>
    void change(F&& work) {
        if (transactionDepth() > 0) {
            work();
        } else {
            asTransaction(work);
        }
    }

private:
    void deliver();
    void restoreGroup(Group& live, const Group& saved);

    SettingsTree tree_;
    UndoLog undo_;
    ObserverRegistry observers_;
    Dispatcher dispatcher_{observers_};
    ConstraintSet constraints_;
};

} // namespace kvcore::detail
