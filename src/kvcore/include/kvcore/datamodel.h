// The data model of one printer product: the concrete FeatureServices, built from a product
// catalogue.
//
// Settings: every catalogue feature is a setting of the current settings (23002) and of the
// integrated source data (23004), except the features that only live inside list items. Group
// members exist both at the root and inside each group that lists them ("186 in 1" and
// "186 in 197" are two settings).
//
// Constraints: the catalogue's and those data sources add while integrating. A change
// re-evaluates only the constraints that read the changed feature (including DisableCondition
// tests of it); what they disable or hide reaches observers as capability changes (23004, 22002),
// and a current option value they block is replaced (see constraintmkiidefinition.h).
//
// Events: 21002 (OK) and 21004 (Apply) make the current settings the saved state; 21003 (Cancel)
// puts the current settings back to the saved state, as an ordinary change that observers are told
// of, followed by one change of kind 22010 on feature 2, reported in both 23002 and 23004. The data model does this
// before it hands the event to the observers registered for it. The saved state starts as the settings once the data
// sources are attached.
#pragma once

#include "kvcore/datasource.h"
#include "kvcore/featureservices.h"
#include "kvcore/productcatalogue.h"
#include "kvcore/productstringloader.h"
#include "kvcore/sourcedataintegratorinterfaces.h"

#include <memory>
#include <vector>

namespace kvcore {

class DataModel;

namespace detail {
class Engine;
Engine& EngineOf(DataModel& model);
} // namespace detail

class DataModel : public FeatureServices, private SourceDataIntegratorInterfaces {
public:
    // Throws when the catalogue's groups nest into themselves.
    explicit DataModel(ProductCatalogue catalogue, ProductStringLoader strings = {});
    ~DataModel() override;
    DataModel(const DataModel&) = delete;
    DataModel& operator=(const DataModel&) = delete;

    // FeatureServices
    ListOfFeaturesRef GetCurrentSettings() override;
    ListOfFeaturesRef GetListOfFeatures(const FeatureIdWithContext& feature) override;
    bool IsFeaturePresent(const FeatureIdWithContext& feature) override;
    std::unique_ptr<CapabilitiesNode> GetCapabilities(const FeatureIdWithContext& feature) override;
    FeatureId GetFeatureIdByName(const CKString& name) const override;
    void NotifyEvent(const EventNotification& event) override;
    TransactionRef CreateTransaction() override;
    void PrepareForDisplay() override;
    SpecialPagesServices& GetSpecialPagesServices() override { return specialPages_; }

    // DataModelObserverInterfaces
    void RegisterFeatureObserver(IObserver& observer, SettingsInstanceId instance, const FeatureIdWithContext& feature,
                                 DataModelIds::ObserverPriorityEnum priority) override;
    void RegisterFeatureObserver(IObserver& observer, SettingsInstanceId instance, const FeatureIdWithContext& feature,
                                 DataModelIds::ObserverPriorityEnum priority, FeatureChangeId kind) override;
    void UnregisterFeatureObserver(IObserver& observer, SettingsInstanceId instance,
                                   const FeatureIdWithContext& feature) override;
    void RegisterFeatureObserverInAnyContext(IObserver& observer, SettingsInstanceId instance, FeatureId feature,
                                             DataModelIds::ObserverPriorityEnum priority) override;
    void RegisterFeatureObserverInAnyContext(IObserver& observer, SettingsInstanceId instance, FeatureId feature,
                                             DataModelIds::ObserverPriorityEnum priority,
                                             FeatureChangeId kind) override;
    void UnregisterFeatureObserverInAnyContext(IObserver& observer, SettingsInstanceId instance,
                                               FeatureId feature) override;
    void RegisterEventObserver(IObserver& observer, EventId event,
                               DataModelIds::ObserverPriorityEnum priority) override;
    void UnregisterEventObserver(IObserver& observer, EventId event) override;
    void UnregisterObserver(IObserver& observer) override;

    // Runs the data-source protocol over the sources (and the ones they provide), in the order
    // datasource.h gives; integration runs in one transaction. Afterwards the settings are the
    // saved state. The sources must stay alive until DetachDataSources.
    void AttachDataSources(std::vector<DataSource*> sources);
    // UnregisterForCurrentSettingsChanges of every attached source, in reverse order.
    void DetachDataSources();
    // Every attached source's ExportSettings that answers true, under namespace ids 1, 2, ...
    AttributeBytesRawList ExportSettings();

    // The integrated source data (23004).
    ListOfFeaturesRef GetIntegratedSettings() override;
    const ProductCatalogue& GetCatalogue() const { return catalogue_; }
    const ProductStringLoader& GetStrings() const { return strings_; }

    // What OK / Apply and Cancel do to the settings.
    void SaveSettings();
    void DiscardChanges();

private:
    friend detail::Engine& detail::EngineOf(DataModel& model);

    // SourceDataIntegratorInterfaces
    void AddConstraint(const ConstraintMkIIDefinition& constraint) override;
    FeatureServices& GetFeatureServices() override { return *this; }
    void SetFeatureCapability(const FeatureIdWithContext& feature, bool disabled, bool hidden) override;
    void SetValueCapability(const FeatureIdWithContext& feature, int value, bool disabled, bool hidden) override;

    ProductCatalogue catalogue_;
    ProductStringLoader strings_;
    std::unique_ptr<detail::Engine> engine_;
    std::vector<DataSource*> sources_;
    SpecialPagesServices specialPages_;
};

} // namespace kvcore
