// The clear-coat options.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIClearCoatHandler : public DataSource, public TrackedObserver {
public:
    UIClearCoatHandler();
    ~UIClearCoatHandler() override;
    UIClearCoatHandler(const UIClearCoatHandler&) = delete;
    UIClearCoatHandler& operator=(const UIClearCoatHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIClearCoatHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIClearCoatHandler"};
    FeatureServices* services_ = nullptr;
};
