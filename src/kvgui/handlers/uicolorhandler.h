// The colour rules between colour mode, adjustments and profiles.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/productdata.h"
#include "kvcore/trackedobserver.h"

class UIColorHandler : public DataSource, public TrackedObserver {
public:
    explicit UIColorHandler(kvcore::ProductData& product);
    ~UIColorHandler() override;
    UIColorHandler(const UIColorHandler&) = delete;
    UIColorHandler& operator=(const UIColorHandler&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIColorHandler"); }

    FeatureServices* getFeatureServices() const { return services_; }
    kvcore::ProductData& getProduct() const { return product_; }

private:
    UILifecycleNote note_{"UIColorHandler"};
    FeatureServices* services_ = nullptr;
    kvcore::ProductData& product_;
};
