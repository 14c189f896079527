// The base of every observer the module owns (handlers, the UI data source, pages, molecules,
// pop-ups): an IObserver that cannot dangle. When it is destroyed, every registration it holds
// with any data model is removed, so nothing the data model keeps points at a dead observer.
//
// What is tracked: every registration of this observer with a data model, however it was made:
// through the helpers below (Observe, ObserveEvent) or directly through
// DataModelObserverInterfaces::RegisterFeatureObserver / RegisterEventObserver, as handlers do in
// their DataSource slots (`observers.RegisterFeatureObserver(*this, ...)`). A data model that dies
// first is forgotten, so the destructor never touches it.
//
// Use:
//   class UIOffsetHandler : public DataSource, public TrackedObserver { ... };   // handler
//   class UIComboBoxMolecule : public UIMolecule { ... };  // UIMolecule derives TrackedObserver
//   Observe(services, SettingsInstanceId(23001), feature, DataModelIds::kPriorityMolecule);
//   StopObservingAll();  // optional: the destructor does it anyway
//
// Within a delivery, an observer unregistered (or destroyed) by another observer receives nothing
// more, not even the rest of the bundle being delivered (see iobserver.h).
//
// Derived classes whose destructors can still cause notifications (writing features while tearing
// down) should call StopObservingAll() first: during the derived destructor this object is no
// longer the derived type, and the base destructor runs only after it.
//
// A copy starts with no registrations: registrations belong to the object that made them.
// Single-threaded, like the data model: use it on the thread that owns the data model.
#pragma once

#include "kvcore/datamodelids.h"
#include "kvcore/eventid.h"
#include "kvcore/featurechangeid.h"
#include "kvcore/featureidwithcontext.h"
#include "kvcore/iobserver.h"
#include "kvcore/settingsinstanceid.h"

#include <vector>

class DataModelObserverInterfaces;

class TrackedObserver : public IObserver {
public:
    ~TrackedObserver() override;

    // Removes every registration this observer holds with every data model.
    void StopObservingAll();
    // Whether it holds registrations with that data model (made through any path).
    bool IsObserving(const DataModelObserverInterfaces& observers) const;

protected:
    TrackedObserver() = default;
    TrackedObserver(const TrackedObserver&) : IObserver() {}
    TrackedObserver& operator=(const TrackedObserver&) { return *this; }

    void Observe(DataModelObserverInterfaces& observers, SettingsInstanceId instance,
                 const FeatureIdWithContext& feature, DataModelIds::ObserverPriorityEnum priority);
    void Observe(DataModelObserverInterfaces& observers, SettingsInstanceId instance,
                 const FeatureIdWithContext& feature, DataModelIds::ObserverPriorityEnum priority,
                 FeatureChangeId kind);
    void ObserveInAnyContext(DataModelObserverInterfaces& observers, SettingsInstanceId instance, FeatureId feature,
                             DataModelIds::ObserverPriorityEnum priority);
    void ObserveEvent(DataModelObserverInterfaces& observers, EventId event,
                      DataModelIds::ObserverPriorityEnum priority);
    void StopObserving(DataModelObserverInterfaces& observers, SettingsInstanceId instance,
                       const FeatureIdWithContext& feature);
    void StopObservingEvent(DataModelObserverInterfaces& observers, EventId event);

private:
    friend class DataModelObserverInterfaces;
    // The data models this observer may be registered with; kept by DataModelObserverInterfaces.
    std::vector<DataModelObserverInterfaces*> registries_;
};
