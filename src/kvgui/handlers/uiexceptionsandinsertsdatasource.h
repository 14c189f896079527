// The exception and insert pages of the job and the features they copy.
// A feature handler: a data source the host hands to the data model, and an observer of the
// features it watches; everything it registered is removed when it dies.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/productdata.h"
#include "kvcore/trackedobserver.h"

class UIExceptionsAndInsertsDataSource : public DataSource, public TrackedObserver {
public:
    explicit UIExceptionsAndInsertsDataSource(kvcore::ProductData& product);
    ~UIExceptionsAndInsertsDataSource() override;
    UIExceptionsAndInsertsDataSource(const UIExceptionsAndInsertsDataSource&) = delete;
    UIExceptionsAndInsertsDataSource& operator=(const UIExceptionsAndInsertsDataSource&) = delete;

    void UpdateCurrentSettings(FeatureServices& services) override { services_ = &services; }
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIExceptionsAndInsertsDataSource"); }

    FeatureServices* getFeatureServices() const { return services_; }
    kvcore::ProductData& getProduct() const { return product_; }

private:
    UILifecycleNote note_{"UIExceptionsAndInsertsDataSource"};
    FeatureServices* services_ = nullptr;
    kvcore::ProductData& product_;
};
