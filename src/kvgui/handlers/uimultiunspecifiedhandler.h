// Copies menu choices into the first recipient list items and back. Owned by the UI data
// source, which makes a new one whenever it is given a FeatureServices.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/featureservices.h"
#include "kvcore/trackedobserver.h"

class UIMultiUnspecifiedHandler : public TrackedObserver {
public:
    explicit UIMultiUnspecifiedHandler(FeatureServices& services);
    ~UIMultiUnspecifiedHandler() override;
    UIMultiUnspecifiedHandler(const UIMultiUnspecifiedHandler&) = delete;
    UIMultiUnspecifiedHandler& operator=(const UIMultiUnspecifiedHandler&) = delete;

    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIMultiUnspecifiedHandler"); }

    FeatureServices& getFeatureServices() const { return services_; }

private:
    UILifecycleNote note_{"UIMultiUnspecifiedHandler"};
    FeatureServices& services_;
};
