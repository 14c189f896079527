// The LAN-fax confirmation-sheet rules.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/trackedobserver.h"

class UILANFaxConfirmationSheetHandler : public DataSource, public TrackedObserver {
public:
    UILANFaxConfirmationSheetHandler();
    ~UILANFaxConfirmationSheetHandler() override;
    UILANFaxConfirmationSheetHandler(const UILANFaxConfirmationSheetHandler&) = delete;
    UILANFaxConfirmationSheetHandler& operator=(const UILANFaxConfirmationSheetHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UILANFaxConfirmationSheetHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UILANFaxConfirmationSheetHandler"};
    FeatureServices* services_ = nullptr;
};
