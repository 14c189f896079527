/*
 * A public model over a detail::Engine: it hands out refs to the current or integrated settings,
 * resolves features for presence and capabilities, forwards observer registration while tracking
 * observers, and runs data-source attachment, events, baselines and constraints. Changes to
 * settings and constraints run inside engine_->change. Attaching sources integrates their data,
 * connects them to the current settings and saves the result as the baseline; OK and Apply save
 * the baseline again, and Cancel restores it.
 */
#include "kvcore/datamodel.h"

#include "engine.h"
#include "kvcore/datamodelexception.h"

namespace kvcore {

namespace {
constexpr int kWholeSettingsFeature = 2; // where a replacement of all settings is reported
}

DataModel::DataModel(ProductCatalogue catalogue, ProductStringLoader strings)
    : catalogue_(std::move(catalogue)), strings_(std::move(strings)) {
    // The engine gets the catalogue and a callback that looks up text through this model's string
    // loader.
    engine_ = std::make_unique<detail::Engine>(catalogue_, [this](int id) { return strings_.GetString(id); });
}

// Observers still tracked are forgotten before the engine and its observer lists are destroyed.
DataModel::~DataModel() { ForgetTrackedObservers(); }

detail::Engine& detail::EngineOf(DataModel& model) { return *model.engine_; }

// A default FeatureIdWithContext refers to the top level of the settings instance.
ListOfFeaturesRef DataModel::GetCurrentSettings() {
    return {engine_.get(), DataModelIds::kCurrentSettings, FeatureIdWithContext()};
}

ListOfFeaturesRef DataModel::GetIntegratedSettings() {
    return {engine_.get(), DataModelIds::kIntegratedSourceData, FeatureIdWithContext()};
}

ListOfFeaturesRef DataModel::GetListOfFeatures(const FeatureIdWithContext& feature) {
    return {engine_.get(), DataModelIds::kCurrentSettings, feature};
}

bool DataModel::IsFeaturePresent(const FeatureIdWithContext& feature) {
    return engine_->resolve(DataModelIds::kCurrentSettings, feature) != nullptr;
}

std::unique_ptr<CapabilitiesNode> DataModel::GetCapabilities(const FeatureIdWithContext& feature) {
    detail::Setting* setting = engine_->resolve(DataModelIds::kCurrentSettings, feature);
    return setting ? engine_->capabilities(*setting) : nullptr;
}

FeatureId DataModel::GetFeatureIdByName(const CKString& name) const {
    const int feature = engine_->tree().featureByName(name.ToUtf8());
    // A name the tree does not know gives 0, which becomes a default FeatureId.
    return feature == 0 ? FeatureId() : FeatureId(feature);
}

void DataModel::NotifyEvent(const EventNotification& event) {
    switch (event.GetEventId().GetEventEnum()) {
    // Saving or discarding happens before the event is delivered, so observers of OK, Apply or
    // Cancel see the saved or restored settings.
    case DataModelIds::kEventOk:
    case DataModelIds::kEventApply: SaveSettings(); break;
    case DataModelIds::kEventCancel: DiscardChanges(); break;
    default: break;
    }
    engine_->deliverEvent(event);
}

TransactionRef DataModel::CreateTransaction() { return TransactionRef(*engine_); }

void DataModel::PrepareForDisplay() {
    // Re-evaluates every constraint so capabilities reflect all settings, including ones changed
    // without propagation.
    engine_->change([&] { engine_->constraints().evaluateAll(); });
}

void DataModel::RegisterFeatureObserver(IObserver& observer, SettingsInstanceId instance,
                                        const FeatureIdWithContext& feature,
                                        DataModelIds::ObserverPriorityEnum priority) {
    engine_->registerFeature(observer, instance.GetSettingsEnum(), feature, priority, 0);
    // Every registration tracks the observer, so the destructor can forget it even if it is never
    // unregistered.
    Track(observer);
}

void DataModel::RegisterFeatureObserver(IObserver& observer, SettingsInstanceId instance,
                                        const FeatureIdWithContext& feature,
                                        DataModelIds::ObserverPriorityEnum priority, FeatureChangeId kind) {
    engine_->registerFeature(observer, instance.GetSettingsEnum(), feature, priority, kind.GetFeatureChangeEnum());
    Track(observer);
}

void DataModel::UnregisterFeatureObserver(IObserver& observer, SettingsInstanceId instance,
                                          const FeatureIdWithContext& feature) {
    // Removes only this registration; the observer stays tracked until UnregisterObserver.
    engine_->unregisterFeature(observer, instance.GetSettingsEnum(), feature);
}

void DataModel::RegisterFeatureObserverInAnyContext(IObserver& observer, SettingsInstanceId instance, FeatureId feature,
                                                    DataModelIds::ObserverPriorityEnum priority) {
    engine_->observers().addFeatureAnywhere(observer, instance.GetSettingsEnum(), feature.GetNumber(), priority, 0);
    Track(observer);
}

void DataModel::RegisterFeatureObserverInAnyContext(IObserver& observer, SettingsInstanceId instance, FeatureId feature,
                                                    DataModelIds::ObserverPriorityEnum priority, FeatureChangeId kind) {
    engine_->observers().addFeatureAnywhere(observer, instance.GetSettingsEnum(), feature.GetNumber(), priority,
                                            kind.GetFeatureChangeEnum());
    Track(observer);
}

void DataModel::UnregisterFeatureObserverInAnyContext(IObserver& observer, SettingsInstanceId instance,
                                                      FeatureId feature) {
    engine_->observers().removeFeatureAnywhere(observer, instance.GetSettingsEnum(), feature.GetNumber());
}

void DataModel::RegisterEventObserver(IObserver& observer, EventId event, DataModelIds::ObserverPriorityEnum priority) {
    engine_->observers().addEvent(observer, event.GetEventEnum(), priority);
    Track(observer);
}

void DataModel::UnregisterEventObserver(IObserver& observer, EventId event) {
    engine_->observers().removeEvent(observer, event.GetEventEnum());
}

void DataModel::UnregisterObserver(IObserver& observer) {
    // Untracks the observer and removes every feature, anywhere-feature and event registration it
    // holds.
    Untrack(observer);
    engine_->observers().removeAll(observer);
}

void DataModel::AttachDataSources(std::vector<DataSource*> sources) {
    for (std::size_t i = 0; i < sources.size(); ++i) { // providers may append further sources
        sources[i]->ProvideAdditionalDataSourceObjects(sources);
    }
    // Null entries are dropped before any source is registered or integrated.
    std::erase(sources, nullptr);
    // Sources are connected for integration changes only while integrating; afterwards they are
    // moved to current-settings changes.
    for (DataSource* source : sources) {
        source->RegisterForIntegrateSourceDataChanges(*this);
        source->SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(*this);
    }
    // All sources integrate inside one engine change rather than one change each.
    engine_->change([&] {
        for (DataSource* source : sources) {
            source->IntegrateSourceData(*this);
        }
    });
    for (DataSource* source : sources) {
        source->UnregisterForIntegrateSourceDataChanges(*this);
    }
    for (DataSource* source : sources) {
        source->RegisterForCurrentSettingsChanges(*this);
        source->SaveFeatureServicesReferenceForUpgradeHandling(*this);
    }
    // Sources update the current settings only after every source has integrated and been
    // connected for current-settings changes.
    for (DataSource* source : sources) {
        source->UpdateCurrentSettings(*this);
    }
    // Sources from later calls are added after earlier ones, which sets their namespace numbers in
    // ExportSettings.
    sources_.insert(sources_.end(), sources.begin(), sources.end());
    // The state after attachment becomes the baseline that a Cancel returns to.
    SaveSettings();
}

void DataModel::DetachDataSources() {
    // Disconnects sources in reverse order of attachment; the integrated data stays in the engine.
    for (auto source = sources_.rbegin(); source != sources_.rend(); ++source) {
        (*source)->UnregisterForCurrentSettingsChanges(*this);
    }
    sources_.clear();
}

AttributeBytesRawList DataModel::ExportSettings() {
    AttributeBytesRawList exported;
    int nameSpace = 0;
    for (DataSource* source : sources_) {
        // Namespace ids count up by attach order whether or not a source exports anything; with
        // three sources where the second returns false, the result holds the parts of ids 1 and 3.
        AttributeBytesNameSpacesId id{++nameSpace};
        AttributeBytesRawList part;
        if (source->ExportSettings(id, part)) {
            exported.insert(exported.end(), part.begin(), part.end());
        }
    }
    return exported;
}

void DataModel::SaveSettings() { engine_->saveBaseline(); }

void DataModel::DiscardChanges() {
    engine_->change([&] {
        engine_->restoreBaseline();
        // Both instances: the UI data source listens for it among the integrated-data changes.
        for (DataModelIds::SettingsEnum instance :
             {DataModelIds::kCurrentSettings, DataModelIds::kIntegratedSourceData}) {
            // Reported on feature kWholeSettingsFeature, since the whole tree was replaced rather
            // than single features.
            engine_->recordPathChange(instance, DataModelIds::kSettingsReplaced,
                                      FeatureIdWithContext(FeatureId(kWholeSettingsFeature)));
        }
    });
}

void DataModel::AddConstraint(const ConstraintMkIIDefinition& constraint) {
    // The constraint is compiled and evaluated inside a change.
    engine_->change([&] { engine_->addConstraint(constraint); });
}

void DataModel::SetFeatureCapability(const FeatureIdWithContext& feature, bool disabled, bool hidden) {
    // The feature is resolved in the current settings before the change starts, and the static
    // state is applied inside it.
    detail::Setting& setting = engine_->require(DataModelIds::kCurrentSettings, feature);
    engine_->change([&] { engine_->constraints().setStaticFeatureState(setting, disabled, hidden); });
}

void DataModel::SetValueCapability(const FeatureIdWithContext& feature, int value, bool disabled, bool hidden) {
    detail::Setting& setting = engine_->require(DataModelIds::kCurrentSettings, feature);
    engine_->change([&] { engine_->constraints().setStaticValueState(setting, value, disabled, hidden); });
}

} // namespace kvcore
