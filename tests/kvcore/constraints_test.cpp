/*
 * Tests how constraint rules act on the data model's current settings: disabling or hiding values
 * and whole features, moving a blocked current value and following the chain of rules that this
 * sets off, rolling such a chain back in a transaction, and rules added by a data source that
 * react to disabled features or apply within each list item. The fixture builds a model from the
 * test catalogue and offers helpers that read and set option values and fetch the interpreted
 * state of a single value.
 */
#include "testcatalogue.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

class Constraints : public ::testing::Test {
protected:
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    kvcore::DataModel model{catalogue, makeStrings(catalogue)};
    ListOfFeaturesRef settings = model.GetCurrentSettings();

    // Reads the current value of an option feature as its number.
    int value(const FeatureIdWithContext& feature) {
        ValueId id;
        settings.GetOptionFeature(feature).GetValue(id);
        return id.GetValueEnum();
    }
    void set(const FeatureIdWithContext& feature, int v) { settings.GetOptionFeature(feature).SetValue(ValueId(v)); }
    // Looks up one value in the feature's current option capabilities; a value missing from them
    // gets a default-built state, so callers never dereference null.
    InterpretedState valueState(int feature, int v) {
        auto capability = settings.GetOptionFeature(FeatureId(feature)).GetOptionCapabilities();
        const OptionWithState* option = capability->FindOption(v);
        return option ? option->GetInterpretedState() : InterpretedState(false, true, false, false, {}, {});
    }
};

TEST_F(Constraints, AHoldingConstraintDisablesValuesAndSaysWhy) {
    Recorder molecule;
    // Registered on the capabilities-registration channel, so it hears when fold's capabilities
    // change.
    model.RegisterFeatureObserver(molecule, DataModelIds::kRegisterCurrentSettings, FeatureId(kFold),
                                  DataModelIds::kPriorityMolecule);
    EXPECT_FALSE(valueState(kFold, 6102).IsDisabled());
    set(FeatureId(kDuplex), 5421);
    // With duplex at 5421, fold values 6102 and 6103 are disabled and carry the rule's message,
    // while 6101 stays enabled.
    EXPECT_TRUE(valueState(kFold, 6102).IsDisabled());
    EXPECT_TRUE(valueState(kFold, 6103).IsDisabled());
    EXPECT_FALSE(valueState(kFold, 6101).IsDisabled());
    EXPECT_EQ(valueState(kFold, 6102).GetCbrBtnMsg(), L"Folding needs one-sided printing");
    EXPECT_TRUE(molecule.saw(kFold, DataModelIds::kIntegratedSourceData, DataModelIds::kCapabilitiesChanged));
    set(FeatureId(kDuplex), 5420);
    EXPECT_FALSE(valueState(kFold, 6102).IsDisabled());
}

TEST_F(Constraints, ABlockedCurrentValueMovesAndChainsOn) {
    set(FeatureId(kFold), 6102);
    Recorder handler;
    model.RegisterFeatureObserver(handler, DataModelIds::kCurrentSettings, FeatureId(kFold),
                                  DataModelIds::kPriorityHandler);
    // Secure jobs disable one-sided duplex, so duplex moves to long edge, which disables C-fold.
    set(FeatureId(kJobType), 7891);
    // Duplex moves from 5420 to 5421, and that in turn moves fold from 6102 to 6101, the fold
    // value still enabled.
    EXPECT_EQ(value(FeatureId(kDuplex)), 5421);
    EXPECT_EQ(value(FeatureId(kFold)), 6101);
    EXPECT_TRUE(valueState(kDuplex, 5420).IsDisabled());
    // The handler on fold is told of a value change it did not make itself.
    EXPECT_TRUE(handler.saw(kFold, DataModelIds::kCurrentSettings, DataModelIds::kValueChanged));
}

TEST_F(Constraints, RollingBackAChainRestoresValuesAndCapabilities) {
    set(FeatureId(kFold), 6103);
    // Changes made after this belong to the transaction; closing it with false rolls them back.
    TransactionRef transaction = model.CreateTransaction();
    set(FeatureId(kJobType), 7891);
    transaction.Close(false);
    // The whole chain is undone: duplex returns to 5420, fold to 6103, and the values the chain
    // disabled are enabled again.
    EXPECT_EQ(value(FeatureId(kDuplex)), 5420);
    EXPECT_EQ(value(FeatureId(kFold)), 6103);
    EXPECT_FALSE(valueState(kDuplex, 5420).IsDisabled());
    EXPECT_FALSE(valueState(kFold, 6103).IsDisabled());
}

TEST_F(Constraints, HidingAWholeFeatureKeepsItsValue) {
    set(FeatureId(kStaple), 6003);
    // Turning booklet on hides the whole staple feature.
    settings.GetBooleanFeature(FeatureId(kBooklet)).SetValue(true);
    const InterpretedState state = model.GetCapabilities(FeatureId(kStaple))->GetInterpretedState();
    EXPECT_TRUE(state.IsHidden());
    EXPECT_EQ(state.GetCbrBtnMsg(), L"Booklets are stapled by the booklet maker");
    // Hiding the feature leaves its current value as it was.
    EXPECT_EQ(value(FeatureId(kStaple)), 6003);
}

TEST_F(Constraints, DisabledFeaturesDriveFurtherRules) {
    // Added rules: stored jobs disable the whole job name; a disabled job name disables Z-fold and
    // clears the name's display.
    ConstraintMkIIOptions clearing;
    clearing.clear = true;
    clearing.messageId = 101;
    // First rule: job type 7903 disables the job name feature and clears its display, with message
    // 101; second rule: a disabled job name disables fold value 6103.
    std::vector<ConstraintMkIIDefinition> rules{
        {Condition(FeatureId(kJobType), DataModelIds::kEqual, 7903), DisableCondition(FeatureId(kJobName)), clearing},
        {DisableCondition(FeatureId(kJobName)), Condition(FeatureId(kFold), DataModelIds::kEqual, ValSet{6103})}};
    // A data source whose only work is to add the rules during integration; it reads them through
    // a pointer, which must stay valid while attaching.
    struct Adder : DataSource {
        std::vector<ConstraintMkIIDefinition>* rules;
        void IntegrateSourceData(SourceDataIntegratorInterfaces& integrator) override {
            for (const auto& rule : *rules) {
                integrator.AddConstraint(rule);
            }
        }
    } adder;
    adder.rules = &rules;
    model.AttachDataSources({&adder});

    set(FeatureId(kJobType), 7903);
    const InterpretedState name = model.GetCapabilities(FeatureId(kJobName))->GetInterpretedState();
    EXPECT_TRUE(name.IsDisabled());
    EXPECT_TRUE(name.IsCleared());
    // The second rule fires from the disabled state that the first one produced.
    EXPECT_TRUE(valueState(kFold, 6103).IsDisabled());
    set(FeatureId(kJobType), 7890);
    EXPECT_FALSE(valueState(kFold, 6103).IsDisabled());
}

TEST_F(Constraints, ContextRulesApplyInsideEachItem) {
    // Within each mailbox item: a mono item hides its own passcode.
    ConstraintMkIIOptions perItem;
    perItem.hide = true;
    // The context limits the rule to each item of the mailbox items list, so condition and effect
    // are matched within the same item.
    perItem.context = ContextSet(FeatureIdWithContext{kMailbox, kMailboxItems});
    struct Adder : DataSource {
        ConstraintMkIIOptions options;
        void IntegrateSourceData(SourceDataIntegratorInterfaces& integrator) override {
            integrator.AddConstraint({Condition(FeatureId(kItemColor), DataModelIds::kEqual, 7002),
                                      DisableCondition(FeatureId(kItemPasscode)), options});
        }
    } adder;
    adder.options = perItem;
    model.AttachDataSources({&adder});

    ListOfValuesRef items = model.GetListOfFeatures(FeatureId(kMailbox)).GetListOfValues(FeatureId(kMailboxItems));
    // Item 0 comes with the list, and CreateItem adds the item the test then addresses as 1.
    const int second = items.CreateItem();
    items.GetItem(second).GetOptionFeature(FeatureId(kItemColor)).SetValue(ValueId(7002));
    // Builds the path mailbox, then the given item of its items list, then that item's passcode,
    // and asks whether that passcode is hidden.
    auto passcodeHidden = [&](int item) {
        return model
            .GetCapabilities(FeatureIdWithContext{kMailbox}
                                 .PushFeature(FeatureId(kMailboxItems), ListOfValuesItemId(item))
                                 .PushFeature(FeatureId(kItemPasscode)))
            ->GetInterpretedState()
            .IsHidden();
    };
    EXPECT_FALSE(passcodeHidden(0));
    EXPECT_TRUE(passcodeHidden(1));
    // After the swap, the hidden state follows the mono item to position 0.
    items.SwapItems(0, 1);
    EXPECT_TRUE(passcodeHidden(0));
    EXPECT_FALSE(passcodeHidden(1));
}

} // namespace
