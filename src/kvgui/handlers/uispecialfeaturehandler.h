// The special features the driver integrates (666, 667, 2222, 2223, 2273, 2274).
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uienums.h"
#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIEventProcessor;

class UISpecialFeatureHandler : public DataSource, public TrackedObserver {
public:
    UISpecialFeatureHandler(void* driverHandle, Workflow workflow);
    ~UISpecialFeatureHandler() override;
    UISpecialFeatureHandler(const UISpecialFeatureHandler&) = delete;
    UISpecialFeatureHandler& operator=(const UISpecialFeatureHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UISpecialFeatureHandler"); }
    void setEventProcessor(UIEventProcessor* eventProcessor) { eventProcessor_ = eventProcessor; }

    FeatureServices* getFeatureServices() const { return services_; }
    void* getDriverHandle() const { return driverHandle_; }
    Workflow getWorkflow() const { return workflow_; }
    UIEventProcessor* getEventProcessor() const { return eventProcessor_; }

private:
    UILifecycleNote note_{"UISpecialFeatureHandler"};
    FeatureServices* services_ = nullptr;
    void* driverHandle_;
    Workflow workflow_;
    UIEventProcessor* eventProcessor_ = nullptr;
};
