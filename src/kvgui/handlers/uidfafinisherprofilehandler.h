// The finisher-profile rules of third-party finishers.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIEventProcessor;

class UIDFAFinisherProfileHandler : public DataSource, public TrackedObserver {
public:
    UIDFAFinisherProfileHandler();
    ~UIDFAFinisherProfileHandler() override;
    UIDFAFinisherProfileHandler(const UIDFAFinisherProfileHandler&) = delete;
    UIDFAFinisherProfileHandler& operator=(const UIDFAFinisherProfileHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIDFAFinisherProfileHandler"); }
    void setEventProcessor(UIEventProcessor* eventProcessor) { eventProcessor_ = eventProcessor; }

    FeatureServices* getFeatureServices() const { return services_; }
    UIEventProcessor* getEventProcessor() const { return eventProcessor_; }

private:
    UILifecycleNote note_{"UIDFAFinisherProfileHandler"};
    FeatureServices* services_ = nullptr;
    UIEventProcessor* eventProcessor_ = nullptr;
};
