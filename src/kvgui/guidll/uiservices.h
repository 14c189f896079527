// Services every page of one showing shares: the dialog-unit conversion of the current window,
// and the help file of the product.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/featureservices.h"
#include "kvcore/productdata.h"
#include "kvutil/dialogconversion.h"

class UIServices {
public:
    UIServices();
    virtual ~UIServices();
    UIServices(const UIServices& other);
    UIServices& operator=(const UIServices& other);

    DialogConversion& getDialogConversion() { return dialogConversion_; }
    const DialogConversion& getDialogConversion() const { return dialogConversion_; }

    // The help-file location: the current value of string feature 696 (empty when absent).
    static CKString GetHelpFile(FeatureServices& services, kvcore::ProductData& product);

private:
    UILifecycleNote note_{"UIServices"};
    DialogConversion dialogConversion_;
};
