// The image-shift rules between two-sided printing (46) and image shift (431). Owned by
// the UI data source, which makes a new one whenever it is given a FeatureServices.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/featureservices.h"
#include "kvcore/trackedobserver.h"

class UIImageShiftHandler : public TrackedObserver {
public:
    explicit UIImageShiftHandler(FeatureServices& services);
    ~UIImageShiftHandler() override;
    UIImageShiftHandler(const UIImageShiftHandler&) = delete;
    UIImageShiftHandler& operator=(const UIImageShiftHandler&) = delete;

    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIImageShiftHandler"); }

    FeatureServices& getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIImageShiftHandler"};
    FeatureServices& services_;
};
