// The most-recently-used values.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIMRUHandler : public DataSource, public TrackedObserver {
public:
    UIMRUHandler();
    ~UIMRUHandler() override;
    UIMRUHandler(const UIMRUHandler&) = delete;
    UIMRUHandler& operator=(const UIMRUHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIMRUHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIMRUHandler"};
    FeatureServices* services_ = nullptr;
};
