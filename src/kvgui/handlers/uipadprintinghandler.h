// The pad-printing rule.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIPadPrintingHandler : public DataSource, public TrackedObserver {
public:
    UIPadPrintingHandler();
    ~UIPadPrintingHandler() override;
    UIPadPrintingHandler(const UIPadPrintingHandler&) = delete;
    UIPadPrintingHandler& operator=(const UIPadPrintingHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIPadPrintingHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIPadPrintingHandler"};
    FeatureServices* services_ = nullptr;
};
