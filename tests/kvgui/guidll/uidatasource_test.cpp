// The UI data source against a real data model: every registration fires, the UI constraint
// groups and defaults of each flavour and model apply, 2369 follows its table, and nothing is
// left registered once the data source is gone.
#include "guidll/uidatasource.h"
#include "productvariant.h"

#include "kvcore/datamodel.h"
#include "kvcore/featurechangenotification.h"
#include "kvcore/notificationbundle.h"
#include "kvcore/productloader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace DataModelIds;

// One change the data source was told of: the settings instance, the kind of change and the
// setting's path.
struct Seen {
    int instance;
    int kind;
    FeatureIdWithContext path;
};

// Records every change the data source is told of, then lets it apply its rules.
class RecordingDataSource : public UIDataSource {
public:
    using UIDataSource::UIDataSource;
    // Only bundles are recorded. The reference dynamic_cast throws std::bad_cast if a bundle holds
    // anything but feature changes.
    void ProcessNotification(const INotification& notification, unsigned int param) override {
        if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
                const auto& change = dynamic_cast<const FeatureChangeNotification&>(it.GetNext());
                seen.push_back({change.GetSettingsInstanceId().GetSettingsEnum(),
                                change.GetFeatureChangeId().GetFeatureChangeEnum(), change.GetSettingIdWithContext()});
            }
        }
        // Passing every notification on keeps the data source's own rules running, so recording
        // does not change what the model ends up with.
        UIDataSource::ProcessNotification(notification, param);
    }
    // This is a linear search over every recorded change. The path is compared only by
    // GetSetting(), so the two triggers writing 193 under different parents both look for 193.
    bool saw(int instance, int kind, int feature) const {
        for (const Seen& s : seen) {
            if (s.instance == instance && s.kind == kind && s.path.GetSetting() == feature) {
                return true;
            }
        }
        return false;
    }
    std::vector<Seen> seen;
};

// Second values for features that have one, so that their values can change.
const std::vector<std::pair<std::string, std::string>> kMoreValues = {
    {"value = 40310 Standard \"Standard\"", "value = 40310 Standard \"Standard\"\nvalue = 40398 Extended \"Extended\""},
    {"value = 7364 External \"External Server\"",
     "value = 7364 External \"External Server\"\nvalue = 7365 Hybrid \"Hybrid\""},
    {"value = 40306 Printer \"Printer\"", "value = 40306 Printer \"Printer\"\nvalue = 40396 Device \"Device\""},
    {"value = 40309 Standard \"Standard\"", "value = 40309 Standard \"Standard\"\nvalue = 40397 Large \"Large\""},
};

// The caller's edits are applied first and kMoreValues after them. Because each edit throws when
// its text is missing, the demo features.ini must contain every kMoreValues target.
kvcore::ProductData Variant(int flavour, const std::string& model,
                            std::vector<std::pair<std::string, std::string>> edits = {}) {
    edits.insert(edits.end(), kMoreValues.begin(), kMoreValues.end());
    return kvtest::MakeDemoVariant(flavour, model, edits);
}

// `name` labels a failed expectation, and `make` performs the change on the model that should
// raise the expected notification.
struct Trigger {
    const char* name;
    int instance;
    int kind;
    int feature; // the changed setting's own feature
    std::function<void(kvcore::DataModel&)> make;
};

// The default-changed triggers pass true for asDefault and the value-changed ones pass false.
void setIntegrated(kvcore::DataModel& model, std::initializer_list<int> path, int value, bool asDefault) {
    model.GetIntegratedSettings()
        .GetOptionFeature(FeatureIdWithContext(path))
        .SetValue(ValueId(value), true, asDefault);
}

void setCurrent(kvcore::DataModel& model, std::initializer_list<int> path, int value) {
    model.GetCurrentSettings().GetOptionFeature(FeatureIdWithContext(path)).SetValue(ValueId(value));
}

// This trigger writes nothing: a Cancel event is expected to arrive as settings-replaced for
// feature 2 in the integrated data.
const Trigger kSettingsReplaced2 = {"22010 of 2 in 23004", kIntegratedSourceData, kSettingsReplaced, 2,
                                    [](kvcore::DataModel& m) { m.NotifyEvent(EventNotification(kEventCancel)); }};
const Trigger kTraySetup = {"22003 of 191 in 23004", kIntegratedSourceData, kValueChanged, 191,
                            [](kvcore::DataModel& m) { setIntegrated(m, {191}, 40308, false); }};
const Trigger kCorrectionDefault = {"22007 of 143 in 23004", kIntegratedSourceData, kDefaultChanged, 143,
                                    [](kvcore::DataModel& m) { setIntegrated(m, {143}, 40133, true); }};
// The expected feature is 146, the last element of the four-step path that is written.
const Trigger kFinisherDefault = {"22007 of 984/987/209 in 23004", kIntegratedSourceData, kDefaultChanged, 146,
                                  [](kvcore::DataModel& m) {
                                      setIntegrated(m, {984, 987, 209, 146}, 40084, true);
                                  }};

// These are run one by one against a single fixture model, so changes made by earlier triggers
// remain in place for later ones.
std::vector<Trigger> integratedTriggers() {
    return {
        kSettingsReplaced2,
        {"22003 of 36 in 23004", kIntegratedSourceData, kValueChanged, 36,
         [](kvcore::DataModel& m) { setIntegrated(m, {36}, 7891, false); }},
        kTraySetup,
        {"22003 of 673 in 23004", kIntegratedSourceData, kValueChanged, 673,
         [](kvcore::DataModel& m) { setIntegrated(m, {673}, 40398, false); }},
        {"22007 of 597 in 23004", kIntegratedSourceData, kDefaultChanged, 597,
         [](kvcore::DataModel& m) { setIntegrated(m, {597}, 40396, true); }},
        {"22007 of 201 in 23004", kIntegratedSourceData, kDefaultChanged, 201,
         [](kvcore::DataModel& m) { setIntegrated(m, {201}, 40397, true); }},
        kCorrectionDefault,
        {"22007 of 202/203 in 23004", kIntegratedSourceData, kDefaultChanged, 66,
         [](kvcore::DataModel& m) {
             setIntegrated(m, {202, 203, 66}, 40243, true);
         }},
        {"22007 of 926/239 in 23004", kIntegratedSourceData, kDefaultChanged, 239,
         [](kvcore::DataModel& m) {
             setIntegrated(m, {926, 239}, 7621, true);
         }},
        kFinisherDefault,
    };
}

// The first four are the integrated triggers again: the test expects them to arrive after
// RegisterForCurrentSettingsChanges alone.
std::vector<Trigger> currentTriggers() {
    return {
        kSettingsReplaced2,
        kTraySetup,
        kCorrectionDefault,
        kFinisherDefault,
        {"22003 of (193, 210), in the job's paper", kCurrentSettings, kValueChanged, 193,
         [](kvcore::DataModel& m) {
             // The same feature, 193, is written under two different first path elements, 477 and
             // 197, to show both contexts are watched.
             setCurrent(m, {477, 210, 193}, 7153);
         }},
        {"22003 of (193, 210), in the front cover", kCurrentSettings, kValueChanged, 193,
         [](kvcore::DataModel& m) {
             setCurrent(m, {197, 210, 193}, 7154);
         }},
        {"22003 of (175, 210, 477)", kCurrentSettings, kValueChanged, 175,
         [](kvcore::DataModel& m) {
             setCurrent(m, {477, 210, 175}, 6879);
         }},
        {"22003 of 936", kCurrentSettings, kValueChanged, 936,
         [](kvcore::DataModel& m) { setCurrent(m, {936}, 40312); }},
        {"22003 of (419, 420)", kCurrentSettings, kValueChanged, 419,
         [](kvcore::DataModel& m) {
             setCurrent(m, {420, 419}, 40021);
         }},
        {"285", kCurrentSettings, kValueChanged, 285, [](kvcore::DataModel& m) { setCurrent(m, {285}, 8433); }},
        {"231", kCurrentSettings, kValueChanged, 231, [](kvcore::DataModel& m) { setCurrent(m, {231}, 7364); }},
        {"233", kCurrentSettings, kValueChanged, 233, [](kvcore::DataModel& m) { setCurrent(m, {233}, 7421); }},
    };
}

// product is declared before model on purpose: members are initialised in declaration order, and
// model is built from product's catalogue.
class UIDataSourceTest : public ::testing::Test {
protected:
    kvcore::ProductData product = Variant(8430, "KC55");
    std::unique_ptr<kvcore::DataModel> model = std::make_unique<kvcore::DataModel>(product.GetCatalogue());
};

// Each slot's registrations alone, each proven by changing the feature and seeing it arrive.
TEST_F(UIDataSourceTest, EveryIntegratedRegistrationFires) {
    // A fresh source per trigger means a pass can only come from that source's own registrations.
    for (const Trigger& trigger : integratedTriggers()) {
        RecordingDataSource source(nullptr, product);
        source.RegisterForIntegrateSourceDataChanges(*model);
        trigger.make(*model);
        EXPECT_TRUE(source.saw(trigger.instance, trigger.kind, trigger.feature)) << trigger.name;
    }
}

TEST_F(UIDataSourceTest, EveryCurrentSettingsRegistrationFires) {
    for (const Trigger& trigger : currentTriggers()) {
        RecordingDataSource source(nullptr, product);
        source.RegisterForCurrentSettingsChanges(*model);
        trigger.make(*model);
        EXPECT_TRUE(source.saw(trigger.instance, trigger.kind, trigger.feature)) << trigger.name;
    }
}

TEST_F(UIDataSourceTest, UnregisteringRemovesEveryRegistrationOfBothSlots) {
    RecordingDataSource source(nullptr, product);
    source.RegisterForIntegrateSourceDataChanges(*model);
    source.RegisterForCurrentSettingsChanges(*model);
    // Only the current-settings unregister is called, yet nothing may arrive from either trigger
    // list.
    source.UnregisterForCurrentSettingsChanges(*model);
    for (const Trigger& trigger : integratedTriggers()) {
        trigger.make(*model);
    }
    for (const Trigger& trigger : currentTriggers()) {
        trigger.make(*model);
    }
    EXPECT_TRUE(source.seen.empty());
}

TEST_F(UIDataSourceTest, UnrelatedFeaturesDoNotReachIt) {
    RecordingDataSource source(nullptr, product);
    source.RegisterForIntegrateSourceDataChanges(*model);
    source.RegisterForCurrentSettingsChanges(*model);
    setCurrent(*model, {46}, 5421);
    // Feature 46 is watched in neither slot. Feature 36 reaches the source only when written in
    // the integrated data, not the current settings.
    setCurrent(*model, {36}, 7891); // 36 is watched in the integrated data only
    EXPECT_TRUE(source.seen.empty());
}

TEST_F(UIDataSourceTest, DataModelOutlivingTheSourceNeverCallsIt) {
    // The source is destroyed while still attached, so its destruction must leave the model
    // holding nothing that can call it.
    auto source = std::make_unique<UIDataSource>(nullptr, product);
    model->AttachDataSources({source.get()});
    source.reset();
    for (const Trigger& trigger : currentTriggers()) {
        trigger.make(*model); // ASan: no call reaches the dead data source
    }
}

TEST_F(UIDataSourceTest, SpecialPagesFeaturesAreExcludedFromCopying) {
    UIDataSource source(nullptr, product);
    model->AttachDataSources({&source});
    const SpecialPagesServices& pages = model->GetSpecialPagesServices();
    // Feature 2087 is in both lists, while 2129 and 2053 each appear in only one. The last two
    // checks show the two exclusion lists are kept apart.
    for (int feature : {2053, 2118, 2051, 2196, 2214, 435, 434, 436, 2087}) {
        EXPECT_TRUE(pages.IsExcludedFromInsertCopy(feature)) << feature;
    }
    for (int feature : {2129, 2171, 2130, 2172, 2173, 2063, 2064, 2131, 2184, 2328, 2087}) {
        EXPECT_TRUE(pages.IsExcludedFromExceptionCopy(feature)) << feature;
    }
    EXPECT_FALSE(pages.IsExcludedFromInsertCopy(2129));
    EXPECT_FALSE(pages.IsExcludedFromExceptionCopy(2053));
    // The model outlives this local source, so it is detached before the source leaves scope.
    model->DetachDataSources();
}

struct ConstraintCase {
    const char* name;
    int flavour;
    const char* model;
    std::vector<std::pair<FeatureIdWithContext, int>> settings; // written in order
    FeatureIdWithContext target;
    int value; // 0: the feature as a whole
    bool disabled;
};

TEST(UIDataSourceConstraints, GroupsApplyByCommonFlavourAndModel) {
    // Rules the catalogue itself does not have, so only the data source can have added them.
    const ConstraintCase cases[] = {
        {"common, inside each paper item",
         8430,
         "KC55",
         {{FeatureIdWithContext({477, 210, 175}), 6881}},
         FeatureIdWithContext({477, 210, 193}),
         7151,
         true},
        {"common: no colour correction in black and white",
         8430,
         "KC55",
         {{FeatureIdWithContext({133}), 40901}},
         FeatureIdWithContext({143}),
         0,
         true},
        {"office: no folding on envelopes",
         8430,
         "KC55",
         {{FeatureIdWithContext({477, 210, 168}), 7491}},
         FeatureIdWithContext({323}),
         8040,
         true},
        {"enterprise lacks the fold group",
         8431,
         "KE41",
         {{FeatureIdWithContext({477, 210, 168}), 7491}},
         FeatureIdWithContext({323}),
         8040,
         false},
        {"enterprise model KE41: fax is not stapled",
         8431,
         "KE41",
         {{FeatureIdWithContext({36}), 7903}},
         FeatureIdWithContext({314}),
         8061,
         true},
        {"enterprise model KE55 staples fax",
         8431,
         "KE55",
         {{FeatureIdWithContext({36}), 7903}},
         FeatureIdWithContext({314}),
         8061,
         false},
        {"enterprise model KE55: secure jobs print now",
         8431,
         "KE55",
         {{FeatureIdWithContext({36}), 7891}},
         FeatureIdWithContext({827}),
         40253,
         true},
        {"office has no model groups",
         8430,
         "KE41",
         {{FeatureIdWithContext({36}), 7903}},
         FeatureIdWithContext({314}),
         8061,
         false},
    };
    // Each case builds its own product, model and source, so groups of one flavour or model cannot
    // leak into the next case.
    for (const ConstraintCase& c : cases) {
        kvcore::ProductData product = Variant(c.flavour, c.model);
        kvcore::DataModel model(product.GetCatalogue());
        UIDataSource source(nullptr, product);
        model.AttachDataSources({&source});
        for (const auto& [path, value] : c.settings) {
            model.GetCurrentSettings().GetOptionFeature(path).SetValue(ValueId(value));
        }
        // The whole-feature state is read from the capability node; otherwise the state of one
        // option of the feature is read.
        if (c.value == 0) { // the whole feature
            auto node = model.GetCapabilities(c.target);
            ASSERT_NE(node, nullptr) << c.name;
            EXPECT_EQ(node->GetInterpretedState().IsDisabled(), c.disabled) << c.name;
            // The source is detached before `continue` because it is destroyed at the end of this
            // loop pass.
            model.DetachDataSources();
            continue;
        }
        auto capability = model.GetCurrentSettings().GetOptionFeature(c.target).GetOptionCapabilities();
        ASSERT_NE(capability, nullptr) << c.name;
        const OptionWithState* option = capability->FindOption(c.value);
        ASSERT_NE(option, nullptr) << c.name;
        EXPECT_EQ(option->GetInterpretedState().IsDisabled(), c.disabled) << c.name;
        model.DetachDataSources();
    }
}

TEST(UIDataSourceConstraints, ProductDefaultsOfTheFlavourAreSet) {
    // The flavour 8433 defaults must already be in place right after attaching; no setting is
    // written first.
    kvcore::ProductData product = Variant(8433, "KP10");
    kvcore::DataModel model(product.GetCatalogue());
    UIDataSource source(nullptr, product);
    model.AttachDataSources({&source});
    ValueId offset;
    model.GetCurrentSettings().GetOptionFeature(FeatureId(148)).GetValue(offset);
    EXPECT_EQ(offset.GetValueEnum(), 40179);
    // A default: Cancel goes back to it.
    model.GetCurrentSettings().GetOptionFeature(FeatureId(148)).SetValue(ValueId(40178));
    // Cancel restores 40179 rather than leaving 40178, which shows 40179 was set as a default and
    // not only as a value.
    model.NotifyEvent(EventNotification(kEventCancel));
    model.GetCurrentSettings().GetOptionFeature(FeatureId(148)).GetValue(offset);
    EXPECT_EQ(offset.GetValueEnum(), 40179);
    model.DetachDataSources();
}

struct VariantRow {
    int flavour;
    const char* model;
    int controllerMode; // 231
    int serverKind;     // 233
    int expected;       // 2369
    std::vector<std::pair<std::string, std::string>> edits = {};
};

int productVariant(kvcore::DataModel& model) {
    ValueId value;
    model.GetCurrentSettings().GetOptionFeature(FeatureId(2369)).GetValue(value);
    return value.GetValueEnum();
}

// Each row: set 231, then 233, through the current settings; the data source keeps 2369 in step.
TEST(UIDataSourceVariant, FollowsFlavourControllerModeAndServerKind) {
    // This edit changes items from 6 to 1 in the group listing 710, 854, 855 and 856. The two KM22
    // rows with 7364 and 7422 differ only by this edit and expect 10602 and 10601.
    const std::pair<std::string, std::string> oneTray = {"members = 710 854 855 856\nitems = 6",
                                                         "members = 710 854 855 856\nitems = 1"};
    const VariantRow rows[] = {
        {8430, "KC55", 7363, 7421, 10597}, {8430, "KC55", 7363, 7422, 10595},
        {8430, "KC55", 7364, 7421, 10633}, {8430, "KC55", 7364, 7422, 10634},
        {8430, "KC55", 7365, 7421, 10598}, {8430, "KC55", 7365, 7422, 10596},
        {8431, "KE41", 7363, 7421, 10597}, {8431, "KE41", 7363, 7422, 10599},
        {8431, "KP75", 7363, 7422, 11064}, {8431, "KE41", 7365, 7422, 10600},
        {8431, "KP75", 7365, 7422, 11066}, {8431, "KP75", 7365, 7421, 10598},
        {8433, "KP10", 7363, 7422, 10599}, {8433, "KP75", 7363, 7422, 11064},
        {8433, "KP75", 7365, 7422, 11066}, {8433, "KP75", 7364, 7422, 10634},
        {8434, "KG10", 7363, 7422, 10595}, {8434, "KP75", 7363, 7422, 10595},
        {8434, "KG10", 7365, 7422, 10596}, {8432, "KM22", 7363, 7421, 10603},
        {8432, "KM22", 7364, 7422, 10602}, {8432, "KM22", 7364, 7422, 10601, {oneTray}},
    };
    // Each row is checked twice: against the live data model and against the static
    // ProductVariantFor, which must agree.
    for (const VariantRow& row : rows) {
        const std::string name = std::to_string(row.flavour) + " " + row.model +
                                 " 231=" + std::to_string(row.controllerMode) +
                                 " 233=" + std::to_string(row.serverKind);
        kvcore::ProductData product = Variant(row.flavour, row.model, row.edits);
        kvcore::DataModel model(product.GetCatalogue());
        UIDataSource source(nullptr, product);
        model.AttachDataSources({&source});
        setCurrent(model, {231}, row.controllerMode);
        setCurrent(model, {233}, row.serverKind);
        EXPECT_EQ(productVariant(model), row.expected) << name;
        // The last argument is 5 for the unedited demo and 0 for the one-tray row.
        EXPECT_EQ(UIDataSource::ProductVariantFor(row.flavour, row.controllerMode, row.serverKind,
                                                  CKString(row.model).str(), row.edits.empty() ? 5 : 0),
                  row.expected)
            << name;
        model.DetachDataSources();
    }
}

// 2369 depends on 233 too: changing 233 alone must not leave it stale.
TEST(UIDataSourceVariant, ServerKindAloneUpdatesIt) {
    kvcore::ProductData product = Variant(8430, "KC55");
    kvcore::DataModel model(product.GetCatalogue());
    UIDataSource source(nullptr, product);
    model.AttachDataSources({&source});
    // These defaults give the same 10595 as the table row for 8430 KC55 with 7363 and 7422.
    EXPECT_EQ(productVariant(model), 10595); // 231 = 7363, 233 = 7422 by default
    setCurrent(model, {233}, 7421);
    EXPECT_EQ(productVariant(model), 10597);
    // After switching 285 to 8431, the 233 write brings 2369 to 10599, the table's value for
    // flavour 8431 with 7363 and 7422.
    setCurrent(model, {285}, 8431);
    setCurrent(model, {233}, 7422);
    EXPECT_EQ(productVariant(model), 10599);
    model.DetachDataSources();
}

TEST(UIDataSourceVariant, PasscodeStateFollowsThePasscode) {
    kvcore::ProductData product = Variant(8430, "KC55");
    kvcore::DataModel model(product.GetCatalogue());
    UIDataSource source(nullptr, product);
    model.AttachDataSources({&source});
    ValueId state;
    // With no passcode written to feature 638, the state reads 9788.
    model.GetCurrentSettings().GetOptionFeature(FeatureId(2292)).GetValue(state);
    EXPECT_EQ(state.GetValueEnum(), 9788);
    model.DetachDataSources();

    ByteBuffer passcode;
    passcode.appendAscii("1234");
    // The passcode is written while no source is attached, and a second source is attached
    // afterwards; that new source is expected to report 9787.
    model.GetCurrentSettings().GetBytesFeature(FeatureId(638)).SetValue(passcode);
    UIDataSource second(nullptr, product);
    model.AttachDataSources({&second});
    model.GetCurrentSettings().GetOptionFeature(FeatureId(2292)).GetValue(state);
    EXPECT_EQ(state.GetValueEnum(), 9787);
    model.DetachDataSources();
}

} // namespace
