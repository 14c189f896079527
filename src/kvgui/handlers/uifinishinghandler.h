// Finishing capability integration and the rules between the finishing features.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/productdata.h"
#include "kvcore/trackedobserver.h"

class UIFinishingHandler : public DataSource, public TrackedObserver {
public:
    explicit UIFinishingHandler(kvcore::ProductData& product);
    ~UIFinishingHandler() override;
    UIFinishingHandler(const UIFinishingHandler&) = delete;
    UIFinishingHandler& operator=(const UIFinishingHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIFinishingHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }
    kvcore::ProductData& getProduct() const { return product_; }

private:
    UILifecycleNote note_{"UIFinishingHandler"};
    FeatureServices* services_ = nullptr;
    kvcore::ProductData& product_;
};
