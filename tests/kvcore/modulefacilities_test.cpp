// What the module's pages, handlers and summaries rely on beyond plain settings: read-only and
// cleared capability states, feature kinds by number, registrations in every context, the Cancel
// announcement in both settings instances, the shared special-pages service, and the demo
// printer's lengths and facts.
#include "testcatalogue.h"

#include "kvcore/dimensionfeatureref.h"
#include "kvcore/productloader.h"
#include "kvcore/rangeofdimensioncapability.h"
#include "kvcore/trackedobserver.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Each test gets a data model built from a catalogue extended with a read-only feature and a
// clearing constraint, plus the current-settings reference used to write values.
class ModuleFacilities : public ::testing::Test {
protected:
    // Returns the test catalogue with kPages marked read-only and one Clear constraint on kFold
    // that holds while kJobType equals 7903; messageId 100 names the message the fold state
    // reports while the rule holds.
    static kvcore::ProductCatalogue extendedCatalogue() {
        kvcore::ProductCatalogue catalogue = makeCatalogue();
        for (kvcore::FeatureDefinition& def : catalogue.features) {
            if (def.id == kPages) {
                def.readOnly = true;
            }
        }
        // A one-sided stored job leaves the fold control cleared.
        kvcore::ConstraintDefinition clear;
        clear.name = "stored-fold";
        clear.targetPath = {kFold};
        clear.effect = kvcore::ConstraintEffect::Clear;
        clear.messageId = 100;
        clear.anyOf = {{kvcore::ConditionTerm{{kJobType}, kvcore::Comparison::Equal, {7903}}}};
        catalogue.constraints.push_back(clear);
        return catalogue;
    }

    kvcore::ProductCatalogue catalogue = extendedCatalogue();
    kvcore::DataModel model{catalogue, makeStrings(catalogue)};
    ListOfFeaturesRef settings = model.GetCurrentSettings();

    // Fetches the capabilities again on each call, so the state reflects the settings at that
    // moment.
    InterpretedState stateOf(int feature) { return model.GetCapabilities(FeatureId(feature))->GetInterpretedState(); }
};

TEST_F(ModuleFacilities, ReadOnlyIsACapabilityStateOfItsOwn) {
    EXPECT_TRUE(stateOf(kPages).IsReadOnly());
    EXPECT_FALSE(stateOf(kPages).IsDisabled()); // shown normally, only not changeable
    EXPECT_FALSE(stateOf(kCopies).IsReadOnly());
}

TEST_F(ModuleFacilities, AClearRuleDisablesAndClearsWhileItHolds) {
    Recorder recorder;
    // Capability changes are announced in the integrated source data instance, so the recorder
    // registers there rather than in current settings.
    model.RegisterFeatureObserver(recorder, DataModelIds::kIntegratedSourceData, FeatureId(kFold),
                                  DataModelIds::kPriorityMolecule);
    EXPECT_FALSE(stateOf(kFold).IsCleared());
    // Job type 7903 makes the constraint's only condition true.
    settings.GetOptionFeature(FeatureId(kJobType)).SetValue(ValueId(7903));
    EXPECT_TRUE(stateOf(kFold).IsDisabled());
    EXPECT_TRUE(stateOf(kFold).IsCleared());
    EXPECT_EQ(stateOf(kFold).GetCbrBtnMsg(), CKString(L"Folding needs one-sided printing"));
    EXPECT_TRUE(recorder.saw(kFold, DataModelIds::kIntegratedSourceData, DataModelIds::kCapabilitiesChanged));
    // Any other job type ends the rule, and fold returns to enabled and not cleared.
    settings.GetOptionFeature(FeatureId(kJobType)).SetValue(ValueId(7890));
    EXPECT_FALSE(stateOf(kFold).IsDisabled());
    EXPECT_FALSE(stateOf(kFold).IsCleared());
}

// Each row names a feature and the kind number its reference reports; every one is read through
// GetOptionFeature, so the kind comes from the feature itself, not from the accessor used. An
// unknown feature reports 0.
TEST_F(ModuleFacilities, ReferencesReportTheirFeatureKindByNumber) {
    const struct {
        FeatureIdWithContext feature;
        int kind;
    } cases[] = {
        {FeatureId(kDuplex), 3},
        {FeatureId(kCopies), 4},
        {FeatureId(kBooklet), 5},
        {FeatureId(kJobName), 6},
        {FeatureId(kPasscode), 7},
        {FeatureId(kPages), 8},
        {FeatureId(kWidth), 10},
        {FeatureId(kOutputGroup), 1},
        {FeatureIdWithContext{kMailbox, kMailboxItems}, 2},
        {FeatureIdWithContext{kMailbox, kMailboxItems, kItemColor}, 3},
        {FeatureId(999), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feature.ToString());
        EXPECT_EQ(settings.GetOptionFeature(c.feature).GetFeatureKind(), c.kind);
    }
    // Pins the DataModelIds constants to the same numbers, so code comparing kinds against either
    // stays consistent.
    EXPECT_EQ(DataModelIds::kKindOption, 3);
    EXPECT_EQ(DataModelIds::kKindInteger, 4);
    EXPECT_EQ(DataModelIds::kKindString, 6);
    EXPECT_EQ(DataModelIds::kKindDimension, 10);
}

// anywhere registers for kOutput in any context; rootOnly uses the plain registration, which hears
// only the top-level kOutput.
TEST_F(ModuleFacilities, ARegistrationInAnyContextSeesTheFeatureEverywhere) {
    Recorder anywhere, rootOnly;
    model.RegisterFeatureObserverInAnyContext(anywhere, DataModelIds::kCurrentSettings, FeatureId(kOutput),
                                              DataModelIds::kPriorityHandler);
    model.RegisterFeatureObserver(rootOnly, DataModelIds::kCurrentSettings, FeatureId(kOutput),
                                  DataModelIds::kPriorityHandler);
    settings.GetOptionFeature(FeatureId(kOutput)).SetValue(ValueId(5951));
    settings.GetOptionFeature(FeatureIdWithContext{kOutputGroup, kOutput}).SetValue(ValueId(5952));
    settings.GetOptionFeature(FeatureIdWithContext{kMailbox, kMailboxItems, kItemColor}).SetValue(ValueId(7002));
    ASSERT_EQ(anywhere.bundles.size(), 2u); // not the item colour: another feature
    EXPECT_EQ(anywhere.bundles[0][0].path, FeatureIdWithContext(FeatureId(kOutput)));
    EXPECT_EQ(anywhere.bundles[1][0].path, (FeatureIdWithContext{kOutputGroup, kOutput}));
    // The plain registration hears only the first, top-level write.
    EXPECT_EQ(rootOnly.bundles.size(), 1u);

    // After unregistering in any context, the nested write reaches no one and the count stays at
    // 2.
    model.UnregisterFeatureObserverInAnyContext(anywhere, DataModelIds::kCurrentSettings, FeatureId(kOutput));
    settings.GetOptionFeature(FeatureIdWithContext{kOutputGroup, kOutput}).SetValue(ValueId(5953));
    EXPECT_EQ(anywhere.bundles.size(), 2u);
}

TEST_F(ModuleFacilities, AnyContextCoversListItemsAndKindFilters) {
    Recorder colours;
    // The any-context registration is filtered to kValueChanged, so only the first of the two
    // writes below is delivered.
    model.RegisterFeatureObserverInAnyContext(colours, DataModelIds::kCurrentSettings, FeatureId(kItemColor),
                                              DataModelIds::kPriorityHandler, DataModelIds::kValueChanged);
    ListOfValuesRef items = settings.GetListOfValues(FeatureIdWithContext{kMailbox, kMailboxItems});
    items.CreateItem();
    // The item id is set on the list step before the colour feature is pushed under it, giving the
    // colour of item 1 in the mailbox list.
    FeatureIdWithContext second{kMailbox, kMailboxItems};
    second.SetItem(ListOfValuesItemId(1));
    second.PushFeature(FeatureId(kItemColor));
    settings.GetOptionFeature(second).SetValue(ValueId(7002));
    settings.GetOptionFeature(second).SetIsSpecified(false); // kind 22004: filtered out
    ASSERT_EQ(colours.bundles.size(), 1u);
    EXPECT_EQ(colours.bundles[0][0].path, second);
}

// The handler registers through TrackedObserver and is destroyed at the end of the inner block;
// the write after the block has no expectation, so it checks only that delivery does not call into
// the destroyed handler.
TEST_F(ModuleFacilities, TrackedObserversRegisteredInAnyContextUnregisterOnDeath) {
    struct Handler : TrackedObserver {
        using TrackedObserver::ObserveInAnyContext;
        void ProcessNotification(const INotification&, unsigned int) override { ++calls; }
        int calls = 0;
    };
    {
        Handler handler;
        handler.ObserveInAnyContext(model, DataModelIds::kCurrentSettings, FeatureId(kOutput),
                                    DataModelIds::kPriorityHandler);
        settings.GetOptionFeature(FeatureIdWithContext{kOutputGroup, kOutput}).SetValue(ValueId(5951));
        EXPECT_EQ(handler.calls, 1);
    }
    settings.GetOptionFeature(FeatureIdWithContext{kOutputGroup, kOutput}).SetValue(ValueId(5952));
}

TEST_F(ModuleFacilities, CancelIsAnnouncedInBothSettingsInstances) {
    // For each instance a fresh model with one registration on feature 2, filtered to
    // kSettingsReplaced; after a change to Copies, Cancel must produce exactly one notification,
    // of that kind, tagged with the registered instance.
    for (DataModelIds::SettingsEnum instance : {DataModelIds::kCurrentSettings, DataModelIds::kIntegratedSourceData}) {
        SCOPED_TRACE(instance);
        kvcore::DataModel fresh(catalogue, makeStrings(catalogue));
        Recorder source;
        fresh.RegisterFeatureObserver(source, instance, FeatureId(2), DataModelIds::kPriorityMolecule,
                                      DataModelIds::kSettingsReplaced);
        fresh.GetCurrentSettings().GetIntegerFeature(FeatureId(kCopies)).SetValue(3);
        fresh.NotifyEvent(EventNotification(DataModelIds::kEventCancel));
        ASSERT_EQ(source.bundles.size(), 1u);
        ASSERT_EQ(source.bundles[0].size(), 1u);
        EXPECT_EQ(source.bundles[0][0].instance, instance);
        EXPECT_EQ(source.bundles[0][0].kind, DataModelIds::kSettingsReplaced);
    }
}

TEST_F(ModuleFacilities, SpecialPagesAreSharedThroughFeatureServices) {
    // DataModel is used through its FeatureServices base; both paths return the same service
    // object, so exclusions added through one are seen by the other.
    FeatureServices& services = model;
    services.GetSpecialPagesServices().AddInsertFeaturesToExcludeFromUICopy({434, 435, 436});
    EXPECT_EQ(&services.GetSpecialPagesServices(), &model.GetSpecialPagesServices());
    EXPECT_TRUE(model.GetSpecialPagesServices().IsExcludedFromInsertCopy(435));
    // The insert and exception exclusion lists are kept apart: 435 was added to the insert list
    // only.
    EXPECT_FALSE(model.GetSpecialPagesServices().IsExcludedFromExceptionCopy(435));
}

// The demo printer's lengths are in real units: image shift and custom sizes in tenths of a
// millimetre, trimming adjustments in points.
TEST(DemoProductLengths, AreInTheUnitsTheyAreMeantIn) {
    const kvcore::ProductData product = kvcore::LoadEmbeddedDemoProduct();
    // The model is built from the catalogue alone.
    kvcore::DataModel model(product.GetCatalogue());
    // Minimum, maximum and default of each length, all in millimetres.
    const struct {
        int feature;
        double minimumMm, maximumMm, defaultMm;
    } cases[] = {
        {95, -30.0, 30.0, 0.0},      // image shift, front, across
        {434, 89.0, 432.0, 215.9},   // custom width
        {435, 139.0, 1260.0, 279.4}, // custom length
        {1035, -9.878, 9.878, 0.0},  // trimming adjustment, 28 points
    };
    // Worked numbers: 28 points is 28 / 72 inch, times 25.4 gives about 9.878 mm; 215.9 mm is 8.5
    // inches and 279.4 mm is 11 inches. The tolerance is 0.001 mm.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feature);
        auto capability = model.GetCapabilities(FeatureId(c.feature));
        // The capability must be a range of dimensions; ASSERT_NE stops the case before range is
        // used if the cast fails.
        const auto* range = dynamic_cast<const RangeOfDimensionCapability*>(capability.get());
        ASSERT_NE(range, nullptr);
        Dimension minimum, maximum;
        range->GetRangeValues(minimum, maximum);
        EXPECT_NEAR(minimum.GetValue(Dimension::kMillimeters), c.minimumMm, 0.001);
        EXPECT_NEAR(maximum.GetValue(Dimension::kMillimeters), c.maximumMm, 0.001);
        Dimension value;
        // GetValue must succeed, so each of these features has a default.
        ASSERT_TRUE(model.GetDimensionFeature(FeatureId(c.feature)).GetValue(value));
        EXPECT_NEAR(value.GetValue(Dimension::kMillimeters), c.defaultMm, 0.001);
    }
}

TEST(DemoProductFacts, GiveTheAboutBoxAndServerNames) {
    const kvcore::ProductData product = kvcore::LoadEmbeddedDemoProduct();
    EXPECT_EQ(product.GetProductVersion(), CKString(L"5.2.0"));
    EXPECT_EQ(product.GetCompanyName(), CKString(L"Korvan"));
    EXPECT_EQ(product.GetServerName(), CKString(L"localhost"));
}

} // namespace
