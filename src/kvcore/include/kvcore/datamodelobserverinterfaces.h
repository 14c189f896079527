// Registration of observers: for one feature (in one settings instance, optionally for one kind of
// change) or for one event. Registering a feature that the product lacks is allowed and simply
// never fires. A registration on a group or a list also covers every setting below it.
//
// Settings instance 23001 receives both value changes (23002) and capability changes (23004) of
// the feature; 23002 and 23004 receive only changes of their own instance.
//
// Observers deriving from TrackedObserver are linked to the implementation they register with, so
// that whichever dies first, nothing dangles: the observer's destructor removes its registrations,
// and the implementation's destructor makes the observer forget it. Implementations call Track on
// every registration, Untrack in UnregisterObserver and ForgetTrackedObservers first thing in their
// destructor.
#pragma once

#include "kvcore/eventid.h"
#include "kvcore/featurechangeid.h"
#include "kvcore/featureidwithcontext.h"
#include "kvcore/settingsinstanceid.h"

#include <unordered_set>

class IObserver;
class TrackedObserver;

class DataModelObserverInterfaces {
public:
    virtual ~DataModelObserverInterfaces();
    DataModelObserverInterfaces(const DataModelObserverInterfaces&) = delete;
    DataModelObserverInterfaces& operator=(const DataModelObserverInterfaces&) = delete;

    virtual void RegisterFeatureObserver(IObserver& observer, SettingsInstanceId instance,
                                         const FeatureIdWithContext& feature,
                                         DataModelIds::ObserverPriorityEnum priority) = 0;
    virtual void RegisterFeatureObserver(IObserver& observer, SettingsInstanceId instance,
                                         const FeatureIdWithContext& feature,
                                         DataModelIds::ObserverPriorityEnum priority, FeatureChangeId kind) = 0;
    // Removes every registration of the observer for that feature in that instance.
    virtual void UnregisterFeatureObserver(IObserver& observer, SettingsInstanceId instance,
                                           const FeatureIdWithContext& feature) = 0;
    // The feature in every context it occurs in: at the root, inside every group and inside every
    // item of every list (186 in 1, in 197, in 198, in 332[3] ...). For rules that act wherever
    // the feature is, instead of one registration per context.
    virtual void RegisterFeatureObserverInAnyContext(IObserver& observer, SettingsInstanceId instance,
                                                     FeatureId feature,
                                                     DataModelIds::ObserverPriorityEnum priority) = 0;
    virtual void RegisterFeatureObserverInAnyContext(IObserver& observer, SettingsInstanceId instance,
                                                     FeatureId feature, DataModelIds::ObserverPriorityEnum priority,
                                                     FeatureChangeId kind) = 0;
    virtual void UnregisterFeatureObserverInAnyContext(IObserver& observer, SettingsInstanceId instance,
                                                       FeatureId feature) = 0;
    virtual void RegisterEventObserver(IObserver& observer, EventId event,
                                       DataModelIds::ObserverPriorityEnum priority) = 0;
    virtual void UnregisterEventObserver(IObserver& observer, EventId event) = 0;
    // Removes everything the observer registered (call it before destroying an observer).
    virtual void UnregisterObserver(IObserver& observer) = 0;

protected:
    DataModelObserverInterfaces() = default;

    // Links a TrackedObserver to this registry (other observers are ignored); repeated calls are
    // harmless.
    void Track(IObserver& observer);
    void Untrack(IObserver& observer);
    void ForgetTrackedObservers();

private:
    friend class TrackedObserver;
    void Link(TrackedObserver& observer);
    void Unlink(TrackedObserver& observer);

    std::unordered_set<TrackedObserver*> tracked_;
};
