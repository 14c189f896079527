// Registration of observers: for one feature (in one settings instance, optionally for one kind of
// change) or for one event. Registering a feature that the product lacks is allowed and simply
// never fires. A registration on a group or a list also covers every setting below it.
//
// Settings instance 23001 receives both value changes (23002) and capability changes (23004) of
// the feature; 23002 and 23004 receive only changes of their own instance.
#pragma once

#include "kvcore/eventid.h"
#include "kvcore/featurechangeid.h"
#include "kvcore/featureidwithcontext.h"
#include "kvcore/settingsinstanceid.h"

class IObserver;

class DataModelObserverInterfaces {
public:
    virtual ~DataModelObserverInterfaces() = default;

    virtual void RegisterFeatureObserver(IObserver& observer, SettingsInstanceId instance,
                                         const FeatureIdWithContext& feature,
                                         DataModelIds::ObserverPriorityEnum priority) = 0;
    virtual void RegisterFeatureObserver(IObserver& observer, SettingsInstanceId instance,
                                         const FeatureIdWithContext& feature,
                                         DataModelIds::ObserverPriorityEnum priority, FeatureChangeId kind) = 0;
    // Removes every registration of the observer for that feature in that instance.
    virtual void UnregisterFeatureObserver(IObserver& observer, SettingsInstanceId instance,
                                           const FeatureIdWithContext& feature) = 0;
    virtual void RegisterEventObserver(IObserver& observer, EventId event,
                                       DataModelIds::ObserverPriorityEnum priority) = 0;
    virtual void UnregisterEventObserver(IObserver& observer, EventId event) = 0;
    // Removes everything the observer registered (call it before destroying an observer).
    virtual void UnregisterObserver(IObserver& observer) = 0;

protected:
    DataModelObserverInterfaces() = default;
};
