// The offset-stacking rules.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIOffsetHandler : public DataSource, public TrackedObserver {
public:
    UIOffsetHandler();
    ~UIOffsetHandler() override;
    UIOffsetHandler(const UIOffsetHandler&) = delete;
    UIOffsetHandler& operator=(const UIOffsetHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIOffsetHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIOffsetHandler"};
    FeatureServices* services_ = nullptr;
};
