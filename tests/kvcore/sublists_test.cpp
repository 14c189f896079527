/*
 * Checks feature sub-lists: the OutputGroup list of features holds its own Output (186), separate
 * from the root Output with the same number. The grouped Output can be reached through a
 * FeatureIdWithContext path from the current settings or through GetListOfFeatures. The fixture
 * builds a model from the test catalogue and its strings, and groupedOutput reads the grouped
 * value back. The tests cover membership, writes that reach observers once a transaction commits,
 * and the rollback of nested transactions.
 */
#include "testcatalogue.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

class SubLists : public ::testing::Test {
protected:
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    kvcore::DataModel model{catalogue, makeStrings(catalogue)};
    // The group id comes first and Output is pushed onto it, so this path names the Output inside
    // the group rather than the root one.
    const FeatureIdWithContext outputInGroup =
        FeatureIdWithContext(FeatureId(kOutputGroup)).PushFeature(FeatureId(kOutput));

    int groupedOutput() {
        ValueId value;
        // If GetValue fails, the test records a failure but still returns the enum of a
        // default-constructed ValueId.
        EXPECT_TRUE(model.GetCurrentSettings().GetOptionFeature(outputInGroup).GetValue(value));
        return value.GetValueEnum();
    }
};

TEST_F(SubLists, HoldOnlyTheGroupsMembers) {
    ListOfFeaturesRef group = model.GetListOfFeatures(FeatureId(kOutputGroup));
    EXPECT_TRUE(group.IsValid());
    // A list obtained from the model belongs to the current settings instance.
    EXPECT_EQ(group.GetSettingsInstanceId(), DataModelIds::kCurrentSettings);
    EXPECT_TRUE(group.IsFeaturePresent(FeatureId(kOutput)));
    // A root feature that the group does not list is not reachable through it.
    EXPECT_FALSE(group.IsFeaturePresent(FeatureId(kDuplex)));
    ValueId value;
    // Reading a non-member through the group fails rather than falling through to the root Duplex.
    EXPECT_FALSE(group.GetOptionFeature(FeatureId(kDuplex)).GetValue(value));
    // Only a list of features has a sub-list.
    EXPECT_FALSE(model.GetListOfFeatures(FeatureId(kDuplex)).IsValid());
    // An id that is not in the catalogue also gives an invalid list.
    EXPECT_FALSE(model.GetListOfFeatures(FeatureId(9999)).IsValid());
}

TEST_F(SubLists, WritesReachTheCurrentSettingsAndItsObservers) {
    Recorder recorder;
    model.RegisterFeatureObserver(recorder, DataModelIds::kCurrentSettings, outputInGroup,
                                  DataModelIds::kPriorityMolecule);
    // The recorder is registered for the grouped path, and the write made through
    // GetListOfFeatures reaches it when this transaction commits.
    TransactionRef transaction = model.CreateTransaction();
    model.GetListOfFeatures(FeatureId(kOutputGroup)).GetOptionFeature(FeatureId(kOutput)).SetValue(ValueId(5952));
    transaction.Close(true);
    EXPECT_EQ(groupedOutput(), 5952);
    EXPECT_FALSE(recorder.all().empty());
    // The root setting of the same number is a different setting.
    ValueId root;
    ASSERT_TRUE(model.GetCurrentSettings().GetOptionFeature(FeatureId(kOutput)).GetValue(root));
    // The root Output keeps its catalogue default of 5950, while the grouped one became 5952.
    EXPECT_EQ(root.GetValueEnum(), 5950);
    // The recorder is a local that the fixture's model outlives, so it is unregistered before it
    // is destroyed.
    model.UnregisterObserver(recorder);
}

TEST_F(SubLists, RollBackWithTheDialogsTransaction) {
    // The first pass rolls back, so the second pass starts from the same value as the first and
    // then commits.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        const int before = groupedOutput();
        TransactionRef dialog = model.CreateTransaction();
        ListOfFeaturesRef group = model.GetListOfFeatures(FeatureId(kOutputGroup));
        // Picks a value that differs from the current one so that the write is a real change:
        // 5951, or 5953 when 5951 is already set.
        const int chosen = before == 5951 ? 5953 : 5951;
        group.GetOptionFeature(FeatureId(kOutput)).SetValue(ValueId(chosen));
        {
            // A nested bracket inside the dialog commits into it, not past it.
            TransactionRef inner = model.CreateTransaction();
            group.GetOptionFeature(FeatureId(kOutput)).SetIsSpecified(false);
            inner.Close(true);
        }
        dialog.Close(commit);
        // On rollback both the value and the specified mark return to their earlier state; on
        // commit the dialog keeps the chosen value and the mark cleared by the inner transaction,
        // so IsSpecified is false exactly when commit is true.
        EXPECT_EQ(groupedOutput(), commit ? chosen : before);
        EXPECT_EQ(model.GetCurrentSettings().GetOptionFeature(outputInGroup).IsSpecified(), !commit);
    }
}

} // namespace
