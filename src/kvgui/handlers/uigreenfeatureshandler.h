// The green-feature rules and their integrated defaults.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIGreenFeaturesHandler : public DataSource, public TrackedObserver {
public:
    UIGreenFeaturesHandler();
    ~UIGreenFeaturesHandler() override;
    UIGreenFeaturesHandler(const UIGreenFeaturesHandler&) = delete;
    UIGreenFeaturesHandler& operator=(const UIGreenFeaturesHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIGreenFeaturesHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIGreenFeaturesHandler"};
    FeatureServices* services_ = nullptr;
};
