/*
 * Keeps the per-showing dialog conversion and reads the help-file location from feature data.
 */
#include "guidll/uiservices.h"

UIServices::UIServices() = default;
UIServices::~UIServices() = default;
// Only the dialog conversion is copied; note_ is built from its default initializer, so each copy
// gets its own note_.
UIServices::UIServices(const UIServices& other) : dialogConversion_(other.dialogConversion_) {}

UIServices& UIServices::operator=(const UIServices& other) {
    dialogConversion_ = other.dialogConversion_;
    return *this;
}

CKString UIServices::GetHelpFile(FeatureServices& services, kvcore::ProductData&) {
    constexpr int kHelpFile = 696;
    CKString location;
    if (services.IsFeaturePresent(FeatureId(kHelpFile))) {
        services.GetStringFeature(FeatureId(kHelpFile)).GetValue(location);
    }
    return location;
}
