// The colour-access PIN rules (features 55, 576 and 577).
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIColorAccessPinHandler : public DataSource, public TrackedObserver {
public:
    UIColorAccessPinHandler();
    ~UIColorAccessPinHandler() override;
    UIColorAccessPinHandler(const UIColorAccessPinHandler&) = delete;
    UIColorAccessPinHandler& operator=(const UIColorAccessPinHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIColorAccessPinHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIColorAccessPinHandler"};
    FeatureServices* services_ = nullptr;
};
