/*
 * Checks how the data model delivers feature and event notifications to observers: call order by
 * priority and registration, filtering by settings instance and change kind, writes made inside a
 * notification, unregistering during delivery, list registrations and runaway notification loops.
 * The fixture builds a fresh model per test; watch registers a Recorder on a feature in current
 * settings, and setCopies writes the Copies integer that most tests use as the trigger.
 */
#include "testcatalogue.h"

#include "kvcore/datamodelexception.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

class Observers : public ::testing::Test {
protected:
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    kvcore::DataModel model{catalogue, makeStrings(catalogue)};
    ListOfFeaturesRef settings = model.GetCurrentSettings();

    // Priority defaults to kPriorityHandler, which AreCalledByPriorityThenRegistrationOrder shows
    // is delivered first.
    void watch(Recorder& recorder, int feature,
               DataModelIds::ObserverPriorityEnum priority = DataModelIds::kPriorityHandler) {
        model.RegisterFeatureObserver(recorder, DataModelIds::kCurrentSettings, FeatureId(feature), priority);
    }
    void setCopies(int copies) { settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(copies); }
};

// Handlers run before molecules and molecules before pages; the two handler-priority recorders
// keep the order they were registered in.
TEST_F(Observers, AreCalledByPriorityThenRegistrationOrder) {
    std::vector<std::string> order;
    Recorder page("page", &order), molecule("molecule", &order), handler("handler", &order), second("second", &order);
    watch(page, kCopies, DataModelIds::kPriorityPage);
    watch(molecule, kCopies, DataModelIds::kPriorityMolecule);
    watch(handler, kCopies, DataModelIds::kPriorityHandler);
    watch(second, kCopies, DataModelIds::kPriorityHandler);
    setCopies(2);
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "second", "molecule", "page"}));
}

// Each row registers on kFold with an instance and an optional kind filter, then checks whether it
// saw fold's value change in current settings and its capability change in integrated source data.
// kRegisterCurrentSettings covers both instances; a kSpecifiedChanged filter sees neither kind.
TEST_F(Observers, RegistrationsFilterByInstanceAndKind) {
    struct Case {
        DataModelIds::SettingsEnum instance;
        int kind; // 0: any
        bool seesValue;
        bool seesCapability;
    };
    const Case cases[] = {
        {DataModelIds::kRegisterCurrentSettings, 0, true, true},
        {DataModelIds::kCurrentSettings, 0, true, false},
        {DataModelIds::kIntegratedSourceData, 0, false, true},
        {DataModelIds::kRegisterCurrentSettings, DataModelIds::kCapabilitiesChanged, false, true},
        {DataModelIds::kCurrentSettings, DataModelIds::kSpecifiedChanged, false, false},
    };
    for (const Case& c : cases) {
        // A fresh model per row keeps registrations from earlier rows out of the results.
        kvcore::DataModel fresh(catalogue, makeStrings(catalogue));
        Recorder recorder;
        if (c.kind == 0) {
            fresh.RegisterFeatureObserver(recorder, c.instance, FeatureId(kFold), DataModelIds::kPriorityMolecule);
        } else {
            fresh.RegisterFeatureObserver(recorder, c.instance, FeatureId(kFold), DataModelIds::kPriorityMolecule,
                                          static_cast<DataModelIds::FeatureChangeEnum>(c.kind));
        }
        fresh.GetCurrentSettings().GetOptionFeature(FeatureId(kFold)).SetValue(ValueId(6102));
        fresh.GetCurrentSettings().GetOptionFeature(FeatureId(kDuplex)).SetValue(ValueId(5421)); // constrains fold
        SCOPED_TRACE(testing::Message() << "instance " << c.instance << " kind " << c.kind);
        EXPECT_EQ(recorder.saw(kFold, DataModelIds::kCurrentSettings, DataModelIds::kValueChanged), c.seesValue);
        EXPECT_EQ(recorder.saw(kFold, DataModelIds::kIntegratedSourceData, DataModelIds::kCapabilitiesChanged),
                  c.seesCapability);
    }
}

// The handler's write to JobName is delivered after the current round ends: the molecule first
// gets the Copies bundle, then a second bundle for JobName, with no nested call in between.
TEST_F(Observers, WritesDuringANotificationArriveAsANewRound) {
    std::vector<std::string> order;
    Recorder handler("handler", &order), molecule("molecule", &order);
    watch(handler, kCopies);
    watch(molecule, kCopies, DataModelIds::kPriorityMolecule);
    // The same recorder watches two features, so both rounds reach it.
    watch(molecule, kJobName, DataModelIds::kPriorityMolecule);
    handler.onNotify = [&](const INotification&) {
        // A handler keeps another feature in step; the data model must not re-enter the molecule.
        settings.GetStringFeature(FeatureId(kJobName)).SetValue(L"copies changed");
    };
    setCopies(3);
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "molecule", "molecule"}));
    ASSERT_EQ(molecule.bundles.size(), 2u);
    EXPECT_EQ(molecule.bundles[0][0].path.GetSetting(), kCopies);
    EXPECT_EQ(molecule.bundles[1][0].path.GetSetting(), kJobName);
}

// first removes every registration of victim before victim's lower priority is reached, so victim
// never hears even the first change; quitter drops only its Copies registration on its first call,
// so the second write reaches first alone.
TEST_F(Observers, UnregisteredDuringDeliveryHearNothingMore) {
    std::vector<std::string> order;
    Recorder first("first", &order), victim("victim", &order), quitter("quitter", &order);
    watch(first, kCopies);
    watch(quitter, kCopies);
    watch(victim, kCopies, DataModelIds::kPriorityMolecule);
    first.onNotify = [&](const INotification&) { model.UnregisterObserver(victim); };
    quitter.onNotify = [&](const INotification&) {
        model.UnregisterFeatureObserver(quitter, DataModelIds::kCurrentSettings, FeatureId(kCopies));
    };
    setCopies(4);
    setCopies(5);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "quitter", "first"}));
}

// One item creation gives two bundles: kItemsChanged for the list, then the new item's value
// change addressed to item index 0 of kCodes.
TEST_F(Observers, ARegistrationOnAListCoversItsItems) {
    Recorder recorder;
    watch(recorder, kCodes);
    ListOfValuesRef codes = settings.GetListOfValues(FeatureId(kCodes));
    codes.CreateOptionFeature().SetValue(ValueId(10328));
    ASSERT_EQ(recorder.bundles.size(), 2u);
    EXPECT_EQ(recorder.bundles[0][0].kind, DataModelIds::kItemsChanged);
    EXPECT_EQ(recorder.bundles[1][0].path.GetSetting(), kCodes);
    EXPECT_EQ(recorder.bundles[1][0].path.GetItemId().GetIndex(), 0);
}

// ping and pong write each other's feature on every call, with copies rising each time, so
// delivery never settles and ExceptionNotificationLoop propagates out of setCopies.
TEST_F(Observers, ObserversThatNeverSettleAreStopped) {
    Recorder ping, pong;
    watch(ping, kCopies);
    watch(pong, kJobName);
    int copies = 2;
    ping.onNotify = [&](const INotification&) {
        settings.GetStringFeature(FeatureId(kJobName)).SetValue(std::to_wstring(copies));
    };
    pong.onNotify = [&](const INotification&) { setCopies(++copies); };
    EXPECT_THROW(setCopies(2), ExceptionNotificationLoop);
    // Clearing ping breaks the cycle before the model is used again.
    ping.onNotify = nullptr;
    Recorder later;
    watch(later, kDuplex);
    settings.GetOptionFeature(FeatureId(kDuplex)).SetValue(ValueId(5421));
    EXPECT_EQ(later.bundles.size(), 1u); // the data model still works afterwards
}

// Event observers are matched on the event id: the two on 21115 are called in priority order and
// the one on 21010 never. The feature path carried by EventWithFeatureNotification is read back
// from early.eventFeatures.
TEST_F(Observers, EventsReachTheirObserversOnly) {
    std::vector<std::string> order;
    Recorder late("late", &order), early("early", &order), other("other", &order);
    model.RegisterEventObserver(late, EventId(21115), DataModelIds::kPriorityPage);
    model.RegisterEventObserver(early, EventId(21115), DataModelIds::kPriorityHandler);
    model.RegisterEventObserver(other, EventId(21010), DataModelIds::kPriorityPage);
    model.NotifyEvent(EventWithFeatureNotification(EventId(21115), FeatureIdWithContext{kMailbox, kMailboxItems}));
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
    ASSERT_EQ(early.eventFeatures.size(), 1u);
    EXPECT_EQ(early.eventFeatures[0], (FeatureIdWithContext{kMailbox, kMailboxItems}));
    // After unregistering, early keeps its single event while late also gets the second.
    model.UnregisterEventObserver(early, EventId(21115));
    model.NotifyEvent(EventNotification(EventId(21115)));
    EXPECT_EQ(early.events.size(), 1u);
    EXPECT_EQ(late.events.size(), 2u);
    EXPECT_TRUE(other.events.empty());
}

} // namespace
