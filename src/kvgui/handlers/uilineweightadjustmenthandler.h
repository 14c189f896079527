// Keeps the option and integer forms of the line-weight adjustment in step.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UILineWeightAdjustmentHandler : public DataSource, public TrackedObserver {
public:
    UILineWeightAdjustmentHandler();
    ~UILineWeightAdjustmentHandler() override;
    UILineWeightAdjustmentHandler(const UILineWeightAdjustmentHandler&) = delete;
    UILineWeightAdjustmentHandler& operator=(const UILineWeightAdjustmentHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UILineWeightAdjustmentHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UILineWeightAdjustmentHandler"};
    FeatureServices* services_ = nullptr;
};
