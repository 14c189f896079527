// Tray mapping between the driver's trays and the device's.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIEventProcessor;

class UITrayMappingHandler : public DataSource, public TrackedObserver {
public:
    explicit UITrayMappingHandler(void* driverHandle);
    ~UITrayMappingHandler() override;
    UITrayMappingHandler(const UITrayMappingHandler&) = delete;
    UITrayMappingHandler& operator=(const UITrayMappingHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UITrayMappingHandler"); }
    void setEventProcessor(UIEventProcessor* eventProcessor) { eventProcessor_ = eventProcessor; }

    FeatureServices* getFeatureServices() const { return services_; }
    void* getDriverHandle() const { return driverHandle_; }
    UIEventProcessor* getEventProcessor() const { return eventProcessor_; }

private:
    UILifecycleNote note_{"UITrayMappingHandler"};
    FeatureServices* services_ = nullptr;
    void* driverHandle_;
    UIEventProcessor* eventProcessor_ = nullptr;
};
