/*
 * Tests data-model transactions: rollback restoring every value and constraint state, one
 * notification bundle per observer on commit, what a rollback reports to observers, and the rule
 * that transactions close innermost first. The fixture's fingerprint joins the serialized settings
 * with each option capability's disabled, hidden and message state and the disabled mark of each
 * value. randomWrite makes one random write of nine kinds. Comparing fingerprints before and after
 * a rolled-back run of random writes shows whether anything was left behind.
 */
#include "testcatalogue.h"

#include "kvcore/datamodelexception.h"
#include "kvcore/jobsettingsfile.h"

#include <gtest/gtest.h>

#include <random>

using namespace kvtest;

namespace {

class Transactions : public ::testing::Test {
protected:
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    kvcore::DataModel model{catalogue, makeStrings(catalogue)};
    ListOfFeaturesRef settings = model.GetCurrentSettings();

    // Values, marks and lists, plus the state of every option value.
    std::string fingerprint() {
        std::string print = kvcore::JobSettingsFile::Serialize(model);
        for (int feature : {kJobType, kDuplex, kFold, kStaple}) {
            // All four features are options, so the dynamic_cast to OptionCapability below is
            // expected to succeed for each of them.
            auto capability = model.GetCapabilities(FeatureId(feature));
            const InterpretedState& state = capability->GetInterpretedState();
            // D, H, the message text and a d per disabled value record what the constraints did,
            // so a rollback that leaves a constraint effect behind changes the string.
            print += std::to_string(feature) + (state.IsDisabled() ? "D" : "") + (state.IsHidden() ? "H" : "") +
                     state.GetCbrBtnMsg().ToUtf8();
            auto* options = dynamic_cast<OptionCapability*>(capability.get());
            for (int i = 0; i < options->GetNumberOfValues(); ++i) {
                print += std::to_string(options->GetOptionWithState(i).GetValueId().GetValueEnum()) +
                         (options->GetOptionWithState(i).GetInterpretedState().IsDisabled() ? "d," : ",");
            }
        }
        return print;
    }

    void randomWrite(std::mt19937& random) {
        // pick(n) gives 0 to n-1 from the shared engine, so the whole sequence of writes is fixed
        // by the seed.
        auto pick = [&](int n) { return static_cast<int>(random() % n); };
        ListOfValuesRef phrases = settings.GetListOfValues(FeatureId(kPhrases));
        ListOfValuesRef items = model.GetListOfFeatures(FeatureId(kMailbox)).GetListOfValues(FeatureId(kMailboxItems));
        // Cases 0 to 5 write root settings, 6 and 7 change the Phrases list or delete a mailbox
        // item, and 8 adds a mailbox item with colour 7002.
        switch (pick(9)) {
        case 0:
            settings.GetOptionFeature(FeatureId(kJobType)).SetValue(ValueId(std::array{7890, 7891, 7903}[pick(3)]));
            break;
        // 5420 + pick(3) covers the three Duplex values 5420 to 5422, and Fold likewise covers
        // 6101 to 6103.
        case 1: settings.GetOptionFeature(FeatureId(kDuplex)).SetValue(ValueId(5420 + pick(3))); break;
        case 2: settings.GetOptionFeature(FeatureId(kFold)).SetValue(ValueId(6101 + pick(3))); break;
        case 3: settings.GetBooleanFeature(FeatureId(kBooklet)).SetValue(pick(2) == 1); break;
        case 4: settings.GetStringFeature(FeatureId(kJobName)).SetValue(CKString(std::to_wstring(pick(1000)))); break;
        // Changes only Staple's specified mark and leaves its value alone.
        case 5: settings.GetOptionFeature(FeatureId(kStaple)).SetIsSpecified(pick(2) == 1); break;
        case 6: phrases.CreateStringFeature().SetValue(L"p" + std::to_wstring(pick(50))); break;
        case 7:
            // Swapping needs two phrases; otherwise a random mailbox item is deleted if there is
            // one, so this case may do nothing.
            if (phrases.GetNumItems() > 1) {
                phrases.SwapItems(0, phrases.GetNumItems() - 1);
            } else if (items.GetNumItems() > 0) {
                items.DeleteItem(pick(items.GetNumItems()));
            }
            break;
        case 8:
            // CreateItem's result is passed to GetItem to reach the new item's colour.
            items.GetItem(items.CreateItem()).GetOptionFeature(FeatureId(kItemColor)).SetValue(ValueId(7002));
            break;
        }
    }
};

TEST_F(Transactions, RandomWritesRolledBackLeaveEverythingAsBefore) {
    // A fixed seed makes every run perform the same writes, so a failing round can be replayed.
    std::mt19937 random(20261213);
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 5; ++i) {
            randomWrite(random); // committed history, so every round starts elsewhere
        }
        const std::string before = fingerprint();
        TransactionRef outer = model.CreateTransaction();
        for (int i = 0; i < 30; ++i) {
            // At i = 5, 15 and 25 an inner transaction wraps two writes.
            if (i % 10 == 5) {
                TransactionRef inner = model.CreateTransaction();
                randomWrite(random);
                randomWrite(random);
                inner.Close(random() % 2 == 0); // committed or not, the outer rollback undoes it
                continue;
            }
            randomWrite(random);
        }
        outer.Close(false);
        // Rolling back the outer transaction must undo every write of the round, including the
        // committed inner ones, for the fingerprints to match.
        ASSERT_EQ(fingerprint(), before) << "round " << round;
    }
}

TEST_F(Transactions, CommitDeliversOneBundlePerObserver) {
    Recorder recorder;
    // The same recorder is registered twice at the same priority, once for each feature.
    model.RegisterFeatureObserver(recorder, DataModelIds::kCurrentSettings, FeatureId(kDuplex),
                                  DataModelIds::kPriorityHandler);
    model.RegisterFeatureObserver(recorder, DataModelIds::kCurrentSettings, FeatureId(kCopies),
                                  DataModelIds::kPriorityHandler);
    TransactionRef transaction = model.CreateTransaction();
    settings.GetOptionFeature(FeatureId(kDuplex)).SetValue(ValueId(5421));
    settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(4);
    EXPECT_TRUE(recorder.bundles.empty()); // nothing before the commit
    transaction.Close(true);
    // Both changes arrive in one bundle, in the order they were written.
    ASSERT_EQ(recorder.bundles.size(), 1u);
    ASSERT_EQ(recorder.bundles[0].size(), 2u);
    EXPECT_EQ(recorder.bundles[0][0].path.GetSetting(), kDuplex);
    EXPECT_EQ(recorder.bundles[0][1].path.GetSetting(), kCopies);
}

TEST_F(Transactions, RollbackTellsObserversOnlyOfChangesTheyHadSeen) {
    Recorder recorder;
    model.RegisterFeatureObserver(recorder, DataModelIds::kCurrentSettings, FeatureId(kCopies),
                                  DataModelIds::kPriorityHandler);
    model.RegisterFeatureObserver(recorder, DataModelIds::kCurrentSettings, FeatureId(kJobName),
                                  DataModelIds::kPriorityHandler);
    TransactionRef dialog = model.CreateTransaction();
    {
        TransactionRef edit = model.CreateTransaction(); // one committed edit inside the dialog
        settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(9);
        edit.Close(true);
    }
    // The inner commit delivered the Copies change right away, while the dialog was still open.
    ASSERT_EQ(recorder.bundles.size(), 1u);
    settings.GetStringFeature(FeatureId(kJobName)).SetValue(L"unseen"); // never committed
    // The rollback reports Copies, which the observer had seen, and leaves out JobName, whose
    // change was never delivered.
    dialog.Close(false);

    ASSERT_EQ(recorder.bundles.size(), 2u);
    ASSERT_EQ(recorder.bundles[1].size(), 1u);
    EXPECT_EQ(recorder.bundles[1][0].path.GetSetting(), kCopies);
    int copies = 0;
    settings.GetIntegerFeature(FeatureId(kCopies)).GetValue(copies);
    // Copies returns to its catalogue default of 1.
    EXPECT_EQ(copies, 1);
}

TEST_F(Transactions, MustCloseInnermostFirstAndRollBackWhenAbandoned) {
    TransactionRef outer = model.CreateTransaction();
    TransactionRef inner = model.CreateTransaction();
    // Closing outer while inner is still open throws, and so does closing inner a second time.
    EXPECT_THROW(outer.Close(true), ExceptionTransactionOrder);
    inner.Close(true);
    EXPECT_THROW(inner.Close(true), ExceptionTransactionOrder);
    outer.Close(true);
    {
        // abandoned is destroyed unclosed at the brace, which rolls back the write of 50.
        TransactionRef abandoned = model.CreateTransaction();
        settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(50);
    }
    int copies = 0;
    settings.GetIntegerFeature(FeatureId(kCopies)).GetValue(copies);
    EXPECT_EQ(copies, 1);
}

} // namespace
