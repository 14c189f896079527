// The booklet trim-width capabilities.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIBookletTrimWidthCapabilitiesHandler : public TrackedObserver, public DataSource {
public:
    UIBookletTrimWidthCapabilitiesHandler();
    ~UIBookletTrimWidthCapabilitiesHandler() override;
    UIBookletTrimWidthCapabilitiesHandler(const UIBookletTrimWidthCapabilitiesHandler&) = delete;
    UIBookletTrimWidthCapabilitiesHandler& operator=(const UIBookletTrimWidthCapabilitiesHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override {
        return CKString(L"UIBookletTrimWidthCapabilitiesHandler");
    }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIBookletTrimWidthCapabilitiesHandler"};
    FeatureServices* services_ = nullptr;
};
