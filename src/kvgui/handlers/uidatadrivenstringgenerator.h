// Display strings and summaries that depend on the product and the current settings.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/featureservices.h"
#include "kvcore/productdata.h"
#include "kvcore/productstringloader.h"

class UIDataDrivenStringGenerator {
public:
    UIDataDrivenStringGenerator(FeatureServices& services, ProductStringLoader& strings, kvcore::ProductData& product);
    virtual ~UIDataDrivenStringGenerator();
    // Copying is deleted, so one generator never has a twin sharing the same three references.
    UIDataDrivenStringGenerator(const UIDataDrivenStringGenerator&) = delete;
    UIDataDrivenStringGenerator& operator=(const UIDataDrivenStringGenerator&) = delete;

    // These const getters still give non-const access to the referenced objects, the same ones
    // passed to the constructor.
    FeatureServices& getFeatureServices() const { return services_; }
    ProductStringLoader& getStringLoader() const { return strings_; }
    kvcore::ProductData& getProduct() const { return product_; }

private:
    // Declared first, so it is constructed before the reference members and destroyed after them.
    UILifecycleNote note_{"UIDataDrivenStringGenerator"};
    FeatureServices& services_;
    ProductStringLoader& strings_;
    kvcore::ProductData& product_;
};
