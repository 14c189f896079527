// The delayed-printing rules (features 2324 to 2327).
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIDelayHandler : public DataSource, public TrackedObserver {
public:
    UIDelayHandler();
    ~UIDelayHandler() override;
    UIDelayHandler(const UIDelayHandler&) = delete;
    UIDelayHandler& operator=(const UIDelayHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIDelayHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIDelayHandler"};
    FeatureServices* services_ = nullptr;
};
