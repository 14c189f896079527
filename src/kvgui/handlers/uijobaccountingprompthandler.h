// The job-accounting prompt rules between 240 and the list 1006.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UIJobAccountingPromptHandler : public DataSource, public TrackedObserver {
public:
    UIJobAccountingPromptHandler();
    ~UIJobAccountingPromptHandler() override;
    UIJobAccountingPromptHandler(const UIJobAccountingPromptHandler&) = delete;
    UIJobAccountingPromptHandler& operator=(const UIJobAccountingPromptHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIJobAccountingPromptHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIJobAccountingPromptHandler"};
    FeatureServices* services_ = nullptr;
};
