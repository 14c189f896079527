/*
 * Lets an observer and each observer registry it registers with hold a pointer to one another, so
 * whichever is destroyed first detaches itself. Every Observe call registers with the registry and
 * then links the pair. Link adds the registry to the observer's list only when the observer is
 * newly inserted into the registry's tracked set, so each pair appears once. A destroyed observer
 * unlinks from and unregisters with each registry, while a destroyed registry only erases itself
 * from its tracked observers' lists.
 */
#include "kvcore/trackedobserver.h"

#include "kvcore/datamodelobserverinterfaces.h"

#include <algorithm>

TrackedObserver::~TrackedObserver() { StopObservingAll(); }

void TrackedObserver::StopObservingAll() {
    // The loop ends because Unlink erases this registry from registries_ on each pass; taking the
    // last entry avoids shifting the rest.
    while (!registries_.empty()) {
        DataModelObserverInterfaces* observers = registries_.back();
        observers->Unlink(*this); // first: the registry need not look at a half-destroyed observer
        observers->UnregisterObserver(*this);
    }
}

void TrackedObserver::Observe(DataModelObserverInterfaces& observers, SettingsInstanceId instance,
                              const FeatureIdWithContext& feature, DataModelIds::ObserverPriorityEnum priority) {
    observers.RegisterFeatureObserver(*this, instance, feature, priority);
    observers.Link(*this);
}

void TrackedObserver::Observe(DataModelObserverInterfaces& observers, SettingsInstanceId instance,
                              const FeatureIdWithContext& feature, DataModelIds::ObserverPriorityEnum priority,
                              FeatureChangeId kind) {
    observers.RegisterFeatureObserver(*this, instance, feature, priority, kind);
    observers.Link(*this);
}

void TrackedObserver::ObserveInAnyContext(DataModelObserverInterfaces& observers, SettingsInstanceId instance,
                                          FeatureId feature, DataModelIds::ObserverPriorityEnum priority) {
    observers.RegisterFeatureObserverInAnyContext(*this, instance, feature, priority);
    observers.Link(*this);
}

void TrackedObserver::ObserveEvent(DataModelObserverInterfaces& observers, EventId event,
                                   DataModelIds::ObserverPriorityEnum priority) {
    observers.RegisterEventObserver(*this, event, priority);
    observers.Link(*this);
}

// Only this one registration is removed; the link stays, since the observer may still watch other
// features in that registry.
void TrackedObserver::StopObserving(DataModelObserverInterfaces& observers, SettingsInstanceId instance,
                                    const FeatureIdWithContext& feature) {
    observers.UnregisterFeatureObserver(*this, instance, feature);
}

void TrackedObserver::StopObservingEvent(DataModelObserverInterfaces& observers, EventId event) {
    observers.UnregisterEventObserver(*this, event);
}

// ---------------------------------------------------------------- the registry's side

DataModelObserverInterfaces::~DataModelObserverInterfaces() { ForgetTrackedObservers(); }

void DataModelObserverInterfaces::Track(IObserver& observer) {
    // Only TrackedObserver objects are linked; any other IObserver is ignored.
    if (auto* tracked = dynamic_cast<TrackedObserver*>(&observer)) {
        Link(*tracked);
    }
}

void DataModelObserverInterfaces::Untrack(IObserver& observer) {
    if (auto* tracked = dynamic_cast<TrackedObserver*>(&observer)) {
        Unlink(*tracked);
    }
}

void DataModelObserverInterfaces::ForgetTrackedObservers() {
    // The observers outlive this registry, so their lists must drop it, or StopObservingAll would
    // call into a destroyed object.
    for (TrackedObserver* observer : tracked_) {
        std::erase(observer->registries_, this);
    }
    tracked_.clear();
}

void DataModelObserverInterfaces::Link(TrackedObserver& observer) {
    if (tracked_.insert(&observer).second) {
        observer.registries_.push_back(this);
    }
}

void DataModelObserverInterfaces::Unlink(TrackedObserver& observer) {
    if (tracked_.erase(&observer) != 0) {
        std::erase(observer.registries_, this);
    }
}
