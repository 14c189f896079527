/*
 * Tests the protocol the data model follows with its data sources. TracingSource logs every call
 * into a shared trace and acts like a typical handler: it hands over one extra source, changes
 * capabilities, integrated settings and defaults during integration, watches copies in the current
 * settings, and exports one entry per source. The tests check the call order on attach and detach,
 * what integration changes in capabilities, integrated data and saved defaults, and that Apply
 * sets the point Cancel returns to.
 */
#include "testcatalogue.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

class DataSources : public ::testing::Test {
protected:
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    kvcore::DataModel model{catalogue, makeStrings(catalogue)};
    ListOfFeaturesRef settings = model.GetCurrentSettings();
};

// Writes down every call the data model makes, and does what a typical handler does in each.
class TracingSource : public DataSource, public IObserver {
public:
    // The trace is held by reference and must outlive the source.
    TracingSource(std::string name, std::vector<std::string>& trace) : name_(std::move(name)), trace_(trace) {}

    DataSource* extra = nullptr;
    FeatureServices* services = nullptr;
    int notifications = 0;

    // Hands over the extra source at most once; std::exchange clears the pointer, so a later call
    // adds nothing.
    void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& sources) override {
        note("provide");
        if (extra) {
            sources.push_back(std::exchange(extra, nullptr));
        }
    }
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) override { note("register-integrated"); }
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrator) override {
        note("integrate");
        // Removes staple value 6003 from the capabilities.
        integrator.SetValueCapability(FeatureId(kStaple), 6003, false, true); // no dual stapler
        // Written to the integrated settings, not to the current ones.
        integrator.GetIntegratedSettings().GetOptionFeature(FeatureId(kFold)).SetValue(ValueId(6102));
        // Written through the feature services during integration, so copies = 2 becomes part of
        // the saved state.
        integrator.GetFeatureServices().GetIntegerFeature(FeatureId(kCopies)).SetValue(2, true, true);
    }
    void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) override {
        note("unregister-integrated");
    }
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) override {
        note("register-current");
        observers.RegisterFeatureObserver(*this, DataModelIds::kCurrentSettings, FeatureId(kCopies),
                                          DataModelIds::kPriorityHandler);
    }
    void UpdateCurrentSettings(FeatureServices& featureServices) override {
        note("update");
        // Keeps the pointer so the test can check which object the model passed.
        services = &featureServices;
    }
    void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) override {
        note("unregister-current");
        observers.UnregisterFeatureObserver(*this, DataModelIds::kCurrentSettings, FeatureId(kCopies));
    }
    bool ExportSettings(AttributeBytesNameSpacesId& id, AttributeBytesRawList& list) override {
        // One entry per source, named by the source and the name-space id.
        list.push_back({name_ + ":" + std::to_string(id.id), {1}});
        return true;
    }
    void ProcessNotification(const INotification&, unsigned int) override { ++notifications; }

private:
    void note(const std::string& step) { trace_.push_back(name_ + " " + step); }
    std::string name_;
    std::vector<std::string>& trace_;
};

TEST_F(DataSources, AreDrivenInProtocolOrder) {
    std::vector<std::string> trace;
    TracingSource first("a", trace), second("b", trace), provided("c", trace);
    first.extra = &provided;
    // The provided source c is appended after a and b, and then takes part in every later step.
    model.AttachDataSources({&first, &second});
    // Each step runs for every source before the next step begins, and the integration-time
    // registrations are undone before registering for current settings.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a provide", "b provide", "c provide",                                     //
                                        "a register-integrated", "b register-integrated", "c register-integrated", //
                                        "a integrate", "b integrate", "c integrate",                               //
                                        "a unregister-integrated", "b unregister-integrated", "c unregister-integrated",
                                        "a register-current", "b register-current", "c register-current", //
                                        "a update", "b update", "c update"}));
    // The model passes itself as the feature services.
    EXPECT_EQ(first.services, &model);

    settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(7);
    // The first source's copies observer fired once for the one change.
    EXPECT_EQ(first.notifications, 1);
    // Three entries, one each from a, b and c.
    EXPECT_EQ(model.ExportSettings().size(), 3u);
    trace.clear();
    model.DetachDataSources();
    // Detaching undoes only the current-settings registrations, in the reverse of the attach
    // order.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"c unregister-current", "b unregister-current", "a unregister-current"}));
    settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(8);
    // After detaching, changes no longer reach the observer.
    EXPECT_EQ(first.notifications, 1);
}

TEST_F(DataSources, IntegrationShapesCapabilitiesIntegratedDataAndDefaults) {
    std::vector<std::string> trace;
    TracingSource source("a", trace);
    model.AttachDataSources({&source});
    auto staple = settings.GetOptionFeature(FeatureId(kStaple)).GetOptionCapabilities();
    // With 6003 gone, two staple values are left.
    EXPECT_EQ(staple->GetNumberOfValues(), 2);
    EXPECT_EQ(staple->FindOption(6003), nullptr);
    ValueId integratedFold, currentFold;
    model.GetIntegratedSettings().GetOptionFeature(FeatureId(kFold)).GetValue(integratedFold);
    settings.GetOptionFeature(FeatureId(kFold)).GetValue(currentFold);
    EXPECT_EQ(integratedFold.GetValueEnum(), 6102);
    // The integrated fold value 6102 does not carry over into the current settings, which keep
    // 6101.
    EXPECT_EQ(currentFold.GetValueEnum(), 6101);
    // A default written during integration is part of the saved state that Cancel returns to.
    settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(30);
    // Cancel returns to the saved state, in which integration set copies to 2.
    model.NotifyEvent(EventNotification(DataModelIds::kEventCancel));
    int copies = 0;
    settings.GetIntegerFeature(FeatureId(kCopies)).GetValue(copies);
    EXPECT_EQ(copies, 2);
}

TEST_F(DataSources, OkAndApplySaveWhatCancelGoesBackTo) {
    Recorder page, molecule;
    model.RegisterEventObserver(page, DataModelIds::kEventCancel, DataModelIds::kPriorityPage);
    model.RegisterFeatureObserver(molecule, DataModelIds::kRegisterCurrentSettings, FeatureId(kDuplex),
                                  DataModelIds::kPriorityMolecule);
    ListOfValuesRef phrases = settings.GetListOfValues(FeatureId(kPhrases));
    settings.GetOptionFeature(FeatureId(kDuplex)).SetValue(ValueId(5421));
    phrases.CreateStringFeature().SetValue(L"kept");
    // Apply saves duplex 5421 and the phrase list with its single item.
    model.NotifyEvent(EventNotification(DataModelIds::kEventApply));

    settings.GetOptionFeature(FeatureId(kDuplex)).SetValue(ValueId(5422));
    phrases.CreateStringFeature().SetValue(L"dropped");
    // Drops earlier bundles so that the check below sees only what Cancel sends.
    molecule.bundles.clear();
    model.NotifyEvent(EventNotification(DataModelIds::kEventCancel));

    ValueId duplex;
    settings.GetOptionFeature(FeatureId(kDuplex)).GetValue(duplex);
    // Cancel restores the applied 5421, and the phrase added after Apply is gone.
    EXPECT_EQ(duplex.GetValueEnum(), 5421);
    ASSERT_EQ(phrases.GetNumItems(), 1);
    CKString text;
    phrases.GetStringFeature(0).GetValue(text);
    EXPECT_EQ(text, L"kept");
    // The duplex observer hears the value change that Cancel makes.
    EXPECT_TRUE(molecule.saw(kDuplex, DataModelIds::kCurrentSettings, DataModelIds::kValueChanged));
    // The page observer, registered only for Cancel, gets exactly that one event.
    EXPECT_EQ(page.events, std::vector<int>{DataModelIds::kEventCancel});
}

} // namespace
