// The data-model service the module is handed: the current settings, their capabilities,
// observers, events and transactions.
#pragma once

#include "kvcore/datamodelobserverinterfaces.h"
#include "kvcore/eventnotification.h"
#include "kvcore/listoffeaturesref.h"
#include "kvcore/listofvaluesref.h"
#include "kvcore/specialpagesservices.h"
#include "kvcore/transactionref.h"

#include <memory>

class FeatureServices : public DataModelObserverInterfaces {
public:
    // The current settings (instance 23002).
    virtual ListOfFeaturesRef GetCurrentSettings() = 0;
    // The settings of one group feature or list item, for a dialog that edits only them.
    virtual ListOfFeaturesRef GetListOfFeatures(const FeatureIdWithContext& feature) = 0;
    // False: the product lacks the feature; callers skip it.
    virtual bool IsFeaturePresent(const FeatureIdWithContext& feature) = 0;
    // The feature's capabilities now (OptionCapability, RangeCapability, ...); null when absent.
    virtual std::unique_ptr<CapabilitiesNode> GetCapabilities(const FeatureIdWithContext& feature) = 0;
    // Looks a feature up by its catalogue name; the root feature 1 when there is none.
    virtual FeatureId GetFeatureIdByName(const CKString& name) const = 0;

    // Delivers an EventNotification or EventWithFeatureNotification to its observers.
    virtual void NotifyEvent(const EventNotification& event) = 0;
    virtual TransactionRef CreateTransaction() = 0;
    // Called once before anything is shown: brings every capability up to date with the settings.
    virtual void PrepareForDisplay() = 0;
    // The exception and insert pages of the job, shared by everyone holding these services.
    virtual SpecialPagesServices& GetSpecialPagesServices() = 0;

    OptionFeatureRef GetOptionFeature(const FeatureIdWithContext& f) {
        return GetCurrentSettings().GetOptionFeature(f);
    }
    IntegerFeatureRef GetIntegerFeature(const FeatureIdWithContext& f) {
        return GetCurrentSettings().GetIntegerFeature(f);
    }
    StringFeatureRef GetStringFeature(const FeatureIdWithContext& f) {
        return GetCurrentSettings().GetStringFeature(f);
    }
    BooleanFeatureRef GetBooleanFeature(const FeatureIdWithContext& f) {
        return GetCurrentSettings().GetBooleanFeature(f);
    }
    DimensionFeatureRef GetDimensionFeature(const FeatureIdWithContext& f) {
        return GetCurrentSettings().GetDimensionFeature(f);
    }
    RangeFeatureRef GetRangeFeature(const FeatureIdWithContext& f) { return GetCurrentSettings().GetRangeFeature(f); }
    BytesFeatureRef GetBytesFeature(const FeatureIdWithContext& f) { return GetCurrentSettings().GetBytesFeature(f); }
    ListOfValuesRef GetListOfValues(const FeatureIdWithContext& f) { return GetCurrentSettings().GetListOfValues(f); }
};
