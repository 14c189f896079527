// Observers that die while registered: nothing the data model holds may point at them afterwards.
// These tests are meant to run under AddressSanitizer, which turns a dangling call into a failure.
#include "testcatalogue.h"

#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kvtest;

namespace {

// A molecule-like observer: registers through the base's helpers and counts what it gets.
class Watcher : public TrackedObserver {
public:
    // order is borrowed, not owned, and must outlive the watcher when it is given.
    explicit Watcher(std::string name = {}, std::vector<std::string>* order = nullptr)
        : name_(std::move(name)), order_(order) {}

    using TrackedObserver::Observe;
    using TrackedObserver::ObserveEvent;
    using TrackedObserver::StopObserving;

    // The count and the order entry are recorded before onNotify runs, so a callback that destroys
    // others or writes settings sees this delivery already counted.
    void ProcessNotification(const INotification&, unsigned int) override {
        ++calls;
        if (order_) {
            order_->push_back(name_);
        }
        if (onNotify) {
            onNotify();
        }
    }

    int calls = 0;
    // A hook that runs inside delivery; the tests use it to destroy or unregister other observers
    // and to write settings while delivery is still going on.
    std::function<void()> onNotify;

private:
    std::string name_;
    std::vector<std::string>* order_;
};

// A handler as the module writes them: registers directly through the interfaces it is handed.
class Handler : public DataSource, public TrackedObserver {
public:
    // The model calls this on attach; it registers for Copies and for event 21115 directly on the
    // interfaces, not through TrackedObserver's helpers.
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) override {
        observers.RegisterFeatureObserver(*this, DataModelIds::kCurrentSettings, FeatureId(kCopies),
                                          DataModelIds::kPriorityHandler);
        observers.RegisterEventObserver(*this, EventId(21115), DataModelIds::kPriorityPage);
    }
    void ProcessNotification(const INotification&, unsigned int) override { ++calls; }
    int calls = 0;
};

// A page: owns its molecules, each registered for a feature of its own.
struct Page {
    // Destroying the Page destroys every watcher while each one is still registered.
    std::vector<std::unique_ptr<Watcher>> molecules;
    Page(kvcore::DataModel& model, std::initializer_list<int> features) {
        for (int feature : features) {
            molecules.push_back(std::make_unique<Watcher>());
            // Repeated features in the list give several watchers registered on the same feature.
            molecules.back()->Observe(model, DataModelIds::kRegisterCurrentSettings, FeatureId(feature),
                                      DataModelIds::kPriorityMolecule);
        }
    }
};

class TrackedObservers : public ::testing::Test {
protected:
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    kvcore::DataModel model{catalogue, makeStrings(catalogue)};
    // Taken once from the model and used for every write in the fixture.
    ListOfFeaturesRef settings = model.GetCurrentSettings();

    // Duplex becomes 5421 for odd copies and 5420 for even ones; the write and the event together
    // exercise both feature and event registrations on this model.
    void writeEverything(int copies) {
        settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(copies);
        settings.GetOptionFeature(FeatureId(kDuplex)).SetValue(ValueId(copies % 2 ? 5421 : 5420));
        settings.GetStringFeature(FeatureId(kJobName)).SetValue(L"job");
        model.NotifyEvent(EventNotification(EventId(21115)));
    }
};

TEST_F(TrackedObservers, DestroyedWhileRegisteredAreNeverCalled) {
    // survivor is declared outside the block so that it outlives every observer made inside it.
    Watcher survivor;
    survivor.Observe(model, DataModelIds::kCurrentSettings, FeatureId(kCopies), DataModelIds::kPriorityPage);
    {
        // Everything declared in this block is destroyed, still registered, at its closing brace.
        Watcher molecule;
        molecule.Observe(model, DataModelIds::kRegisterCurrentSettings, FeatureId(kCopies),
                         DataModelIds::kPriorityMolecule);
        // Also watches Fold's capability changes in kIntegratedSourceData, which the duplex-fold
        // constraint triggers.
        molecule.Observe(model, DataModelIds::kIntegratedSourceData, FeatureId(kFold), DataModelIds::kPriorityMolecule,
                         DataModelIds::kCapabilitiesChanged);
        molecule.ObserveEvent(model, EventId(21115), DataModelIds::kPriorityPage);
        Handler handler;
        model.AttachDataSources({&handler});
        model.DetachDataSources(); // leaves the event registration behind, as some handlers do
    }
    writeEverything(3); // duplex 5421 disables fold: a capability change the molecule watched
    // survivor watches only Copies, so the single Copies write gives one call, and the Duplex
    // write, the capability change and the event reach no destroyed observer.
    EXPECT_EQ(survivor.calls, 1);
}

TEST_F(TrackedObservers, APageDestroyedDuringDeliveryStopsAtOnce) {
    std::vector<std::string> order;
    // Copies appears twice, which gives two molecules on the same feature.
    auto page = std::make_unique<Page>(model, std::initializer_list<int>{kCopies, kJobName, kDuplex, kCopies});
    Watcher closer("closer", &order), after("after", &order);
    // closer is called for the Copies write; its callback destroys the page and writes JobName,
    // which reaches after in a later round of that same delivery.
    closer.Observe(model, DataModelIds::kCurrentSettings, FeatureId(kCopies), DataModelIds::kPriorityHandler);
    after.Observe(model, DataModelIds::kCurrentSettings, FeatureId(kJobName), DataModelIds::kPriorityPage);
    closer.onNotify = [&] {
        page.reset();                                                       // the page closes ...
        settings.GetStringFeature(FeatureId(kJobName)).SetValue(L"closed"); // ... and a rule writes on
    };
    settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(2);
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"closer", "after"}));
    closer.onNotify = nullptr;
    // With the page gone, another full set of writes and the event must not reach any of its freed
    // molecules.
    writeEverything(4);
}

TEST_F(TrackedObservers, UnregisteredByAnotherDuringDeliveryGetNothingMore) {
    struct Case {
        const char* what;
        bool destroy; // destroy the victim instead of unregistering it
        // The victim's priority is either the later molecule priority or the handler priority that
        // killer also uses.
        DataModelIds::ObserverPriorityEnum victimPriority;
    };
    const Case cases[] = {
        {"later priority, unregistered", false, DataModelIds::kPriorityMolecule},
        {"later priority, destroyed", true, DataModelIds::kPriorityMolecule},
        {"same priority, registered later, unregistered", false, DataModelIds::kPriorityHandler},
        {"same priority, registered later, destroyed", true, DataModelIds::kPriorityHandler},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own model so that no registration from one case carries over into
        // the next.
        kvcore::DataModel fresh(catalogue, makeStrings(catalogue));
        Watcher killer;
        auto victim = std::make_unique<Watcher>();
        int victimCalls = 0;
        // victimCalls lives outside the victim, so it can still be read once a destroyed victim is
        // gone.
        victim->onNotify = [&] { ++victimCalls; };
        // killer registers before the victim on both Copies and the event.
        killer.Observe(fresh, DataModelIds::kCurrentSettings, FeatureId(kCopies), DataModelIds::kPriorityHandler);
        killer.ObserveEvent(fresh, EventId(21115), DataModelIds::kPriorityHandler);
        victim->Observe(fresh, DataModelIds::kCurrentSettings, FeatureId(kCopies), c.victimPriority);
        victim->Observe(fresh, DataModelIds::kCurrentSettings, FeatureId(kJobName), c.victimPriority);
        victim->ObserveEvent(fresh, EventId(21115), c.victimPriority);
        killer.onNotify = [&] {
            // After a destroy the pointer is null and later calls return here; after an unregister
            // the callback runs again on the event, repeating StopObservingAll and the write.
            if (!victim) {
                return;
            }
            if (c.destroy) {
                victim.reset();
            } else {
                victim->StopObservingAll();
            }
            // A change made now is delivered in a later round of the same delivery.
            fresh.GetCurrentSettings().GetStringFeature(FeatureId(kJobName)).SetValue(L"late");
        };
        fresh.GetCurrentSettings().GetIntegerFeature(FeatureId(kCopies)).SetValue(5);
        // The victim is registered for Copies, JobName and the event, and none of these may reach
        // it after killer's callback has run.
        EXPECT_EQ(victimCalls, 0);
        fresh.NotifyEvent(EventNotification(EventId(21115)));
        EXPECT_EQ(victimCalls, 0);
    }
}

TEST_F(TrackedObservers, EventObserverDestroyedByAnEarlierOneIsSkipped) {
    auto victim = std::make_unique<Watcher>();
    Watcher killer;
    killer.ObserveEvent(model, EventId(21115), DataModelIds::kPriorityHandler);
    victim->ObserveEvent(model, EventId(21115), DataModelIds::kPriorityPage);
    // killer destroys victim on its first notification; a single killer call and a null victim
    // show the event went out once without reaching the destroyed victim.
    killer.onNotify = [&] { victim.reset(); };
    model.NotifyEvent(EventNotification(EventId(21115)));
    EXPECT_EQ(killer.calls, 1);
    EXPECT_EQ(victim, nullptr);
}

TEST(TrackedObserverLifetime, OutlivingTheDataModelIsSafe) {
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    // Declared before the inner model, so the molecule and the handler outlive it and later
    // destruct with no model left.
    Watcher molecule;
    Handler handler;
    {
        kvcore::DataModel model(catalogue, makeStrings(catalogue));
        molecule.Observe(model, DataModelIds::kRegisterCurrentSettings, FeatureId(kCopies),
                         DataModelIds::kPriorityMolecule);
        // Attaching registers the handler, and the model then dies with both registrations still
        // in place.
        model.AttachDataSources({&handler});
    }
    // A second model: the observers register again and still unregister cleanly when they die.
    kvcore::DataModel next(catalogue, makeStrings(catalogue));
    // Only the molecule registers on the new model; the handler is never attached to it, so its
    // count stays 0.
    molecule.Observe(next, DataModelIds::kCurrentSettings, FeatureId(kCopies), DataModelIds::kPriorityMolecule);
    next.GetCurrentSettings().GetIntegerFeature(FeatureId(kCopies)).SetValue(9);
    EXPECT_EQ(molecule.calls, 1);
    EXPECT_EQ(handler.calls, 0);
}

TEST_F(TrackedObservers, ACopyHoldsNoRegistrations) {
    auto original = std::make_unique<Watcher>();
    original->Observe(model, DataModelIds::kCurrentSettings, FeatureId(kCopies), DataModelIds::kPriorityMolecule);
    // The copy starts with no registrations of its own, so once the original is destroyed, the
    // Copies write reaches nothing.
    Watcher copy(*original);
    original.reset();
    settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(6);
    EXPECT_EQ(copy.calls, 0);
}

TEST_F(TrackedObservers, ObservingOneModelLeavesAnotherAlone) {
    kvcore::DataModel other(catalogue, makeStrings(catalogue));
    Watcher both;
    both.Observe(model, DataModelIds::kCurrentSettings, FeatureId(kCopies), DataModelIds::kPriorityMolecule);
    both.Observe(other, DataModelIds::kCurrentSettings, FeatureId(kCopies), DataModelIds::kPriorityMolecule);
    // Removing the registration by model, instance and feature leaves the matching registration on
    // other in place.
    both.StopObserving(model, DataModelIds::kCurrentSettings, FeatureId(kCopies));
    settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(6);
    other.GetCurrentSettings().GetIntegerFeature(FeatureId(kCopies)).SetValue(6);
    // The write to model reaches nothing and the write to other reaches both, giving one call.
    EXPECT_EQ(both.calls, 1);
    // StopObservingAll also drops the registration still held on other.
    both.StopObservingAll();
    other.GetCurrentSettings().GetIntegerFeature(FeatureId(kCopies)).SetValue(7);
    EXPECT_EQ(both.calls, 1);
}

} // namespace
