/*
 * Checks the typed references into a DataModel built from the test catalogue: reading defaults and
 * writing each kind of setting, refusing absent, mistyped or invalid features, addressing group
 * members and list items through context paths, editing lists, setting options by display text,
 * the specified mark, capabilities and lookup by name. Every test starts from a fresh catalogue,
 * model and root settings reference made by the fixture.
 */
#include "testcatalogue.h"

#include "kvcore/datamodelexception.h"
#include "kvcore/listofvaluesref.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

class References : public ::testing::Test {
protected:
    // Members are built in declaration order, so the catalogue must come before the model made
    // from it, and the model before the settings taken from it.
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    kvcore::DataModel model{catalogue, makeStrings(catalogue)};
    ListOfFeaturesRef settings = model.GetCurrentSettings();
};

TEST_F(References, EveryKindReadsItsDefaultAndKeepsWhatIsWritten) {
    ValueId duplex;
    ASSERT_TRUE(settings.GetOptionFeature(FeatureId(kDuplex)).GetValue(duplex));
    EXPECT_EQ(duplex.GetValueEnum(), 5420);
    EXPECT_EQ(duplex.GetDisplayString(), L"OneSided text");
    EXPECT_EQ(duplex.GetAsCpssString(), L"OneSided");

    settings.GetOptionFeature(FeatureId(kDuplex)).SetValue(ValueId(5422));
    settings.GetBooleanFeature(FeatureId(kBooklet)).SetValue(true);
    settings.GetIntegerFeature(FeatureId(kCopies)).SetValue(12);
    settings.GetStringFeature(FeatureId(kJobName)).SetValue(L"Report");
    const unsigned char secret[] = {1, 2, 0, 255};
    settings.GetBytesFeature(FeatureId(kPasscode)).SetValue(ByteBuffer(secret, sizeof secret));
    settings.GetDimensionFeature(FeatureId(kWidth)).SetValue(Dimension(8.5, Dimension::kInches));
    settings.GetRangeFeature(FeatureId(kPages)).SetValue(3, 7);

    ASSERT_TRUE(settings.GetOptionFeature(FeatureId(kDuplex)).GetValue(duplex));
    EXPECT_EQ(duplex.GetValueEnum(), 5422);
    bool booklet = false;
    ASSERT_TRUE(settings.GetBooleanFeature(FeatureId(kBooklet)).GetValue(booklet));
    EXPECT_TRUE(booklet);
    int copies = 0;
    ASSERT_TRUE(settings.GetIntegerFeature(FeatureId(kCopies)).GetValue(copies));
    EXPECT_EQ(copies, 12);
    CKString name;
    ASSERT_TRUE(settings.GetStringFeature(FeatureId(kJobName)).GetValue(name));
    EXPECT_EQ(name, L"Report");
    ByteBuffer bytes;
    ASSERT_TRUE(settings.GetBytesFeature(FeatureId(kPasscode)).GetValue(bytes));
    EXPECT_EQ(std::vector<unsigned char>(bytes.bytes().begin(), bytes.bytes().end()),
              std::vector<unsigned char>(std::begin(secret), std::end(secret)));
    Dimension width;
    ASSERT_TRUE(settings.GetDimensionFeature(FeatureId(kWidth)).GetValue(width));
    // Set in inches but read back in millimetres: 8.5 × 25.4 = 215.9.
    EXPECT_EQ(width.GetUnits(), Dimension::kMillimeters);
    EXPECT_NEAR(width.GetValue(), 215.9, 0.001);
    long long from = 0, to = 0;
    ASSERT_TRUE(settings.GetRangeFeature(FeatureId(kPages)).GetValue(from, to));
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(3LL, 7LL));
}

TEST_F(References, AbsentOrMistypedFeaturesAreRefused) {
    ValueId value;
    EXPECT_FALSE(model.IsFeaturePresent(FeatureId(9999)));
    // Reading an absent feature just returns false, while writing it throws; a feature of another
    // kind behaves the same way with its own exception.
    EXPECT_FALSE(settings.GetOptionFeature(FeatureId(9999)).GetValue(value));
    EXPECT_THROW(settings.GetOptionFeature(FeatureId(9999)).SetValue(ValueId(5420)), ExceptionFeatureNotSupported);
    EXPECT_FALSE(settings.GetOptionFeature(FeatureId(kCopies)).GetValue(value));
    EXPECT_THROW(settings.GetOptionFeature(FeatureId(kCopies)).SetValue(ValueId(5420)), ExceptionWrongFeatureKind);
    // 6101 is not one of Duplex's values, so the write is refused.
    EXPECT_THROW(settings.GetOptionFeature(FeatureId(kDuplex)).SetValue(ValueId(6101)), ExceptionInvalidFeatureValue);
    // Item features exist only inside their list's items, not at the root.
    EXPECT_FALSE(model.IsFeaturePresent(FeatureId(kItemPasscode)));
    EXPECT_TRUE(model.IsFeaturePresent(FeatureIdWithContext{kMailbox, kMailboxItems, kItemPasscode}));
    // Naming item id 1 explicitly gives a path that does not resolve, unlike the path above that
    // has no item id.
    EXPECT_FALSE(model.IsFeaturePresent(FeatureIdWithContext{kMailbox}
                                            .PushFeature(FeatureId(kMailboxItems), ListOfValuesItemId(1))
                                            .PushFeature(FeatureId(kItemPasscode))));
}

TEST_F(References, GroupMembersAreSettingsOfTheirOwn) {
    const FeatureIdWithContext inGroup = FeatureIdWithContext(FeatureId(kOutputGroup)).PushFeature(FeatureId(kOutput));
    // Writing through the group path changes only the copy inside the group; the root Output keeps
    // its default, 5950.
    settings.GetOptionFeature(inGroup).SetValue(ValueId(5953));
    ValueId root, grouped;
    ASSERT_TRUE(settings.GetOptionFeature(FeatureId(kOutput)).GetValue(root));
    ASSERT_TRUE(
        model.GetListOfFeatures(FeatureId(kOutputGroup)).GetOptionFeature(FeatureId(kOutput)).GetValue(grouped));
    EXPECT_EQ(root.GetValueEnum(), 5950);
    EXPECT_EQ(grouped.GetValueEnum(), 5953);
    // The root context 1 adds nothing to a path.
    EXPECT_EQ(FeatureIdWithContext(FeatureId(1)).PushFeature(FeatureId(kOutput)),
              FeatureIdWithContext(FeatureId(kOutput)));
}

TEST_F(References, ListsCreateDeleteAndSwapItems) {
    ListOfValuesRef phrases = settings.GetListOfValues(FeatureId(kPhrases));
    // Each CreateStringFeature call appends a new item holding a string.
    for (const wchar_t* text : {L"a", L"b", L"c"}) {
        phrases.CreateStringFeature().SetValue(text);
    }
    // a, b, c becomes c, b, a after the swap and c, a after deleting index 1, so index 2 no longer
    // exists below.
    phrases.SwapItems(0, 2);
    phrases.DeleteItem(1);
    ASSERT_EQ(phrases.GetNumItems(), 2);
    CKString first, second;
    phrases.GetStringFeature(0).GetValue(first);
    phrases.GetStringFeature(1).GetValue(second);
    EXPECT_EQ(first, L"c");
    EXPECT_EQ(second, L"a");
    EXPECT_THROW(phrases.DeleteItem(2), ExceptionInvalidArgument);
    EXPECT_THROW(phrases.SwapItems(0, -1), ExceptionInvalidArgument);

    ListOfValuesRef items = model.GetListOfFeatures(FeatureId(kMailbox)).GetListOfValues(FeatureId(kMailboxItems));
    ASSERT_EQ(items.GetNumItems(), 1);
    // The returned number serves as the item id in the path below.
    const int added = items.CreateItem();
    items.GetItem(added).GetOptionFeature(FeatureId(kItemColor)).SetValue(ValueId(7002));
    ValueId color;
    ASSERT_TRUE(settings
                    .GetOptionFeature(FeatureIdWithContext{kMailbox}
                                          .PushFeature(FeatureId(kMailboxItems), ListOfValuesItemId(added))
                                          .PushFeature(FeatureId(kItemColor)))
                    .GetValue(color));
    EXPECT_EQ(color.GetValueEnum(), 7002);
    // Without an item id a path means the first item.
    ASSERT_TRUE(settings.GetOptionFeature(FeatureIdWithContext{kMailbox, kMailboxItems, kItemColor}).GetValue(color));
    // 7001 is the first item's own colour, untouched by the write to the added item.
    EXPECT_EQ(color.GetValueEnum(), 7001);
}

TEST_F(References, OptionsAreSetByDisplayTextAndAcceptUserDefinedValuesOnlyWhereAllowed) {
    OptionFeatureRef duplex = settings.GetOptionFeature(FeatureId(kDuplex));
    // The display text LongEdge text maps back to value 5421; text that matches no Duplex value is
    // refused.
    duplex.SetValue(ValueId::FromDisplayString(L"LongEdge text"));
    ValueId value;
    duplex.GetValue(value);
    EXPECT_EQ(value.GetValueEnum(), 5421);
    EXPECT_THROW(duplex.SetValue(ValueId::FromDisplayString(L"Sideways")), ExceptionInvalidFeatureValue);

    OptionFeatureRef paper = settings.GetOptionFeature(FeatureId(kPaper));
    // Paper accepts text that no value has, storing it under a new number at or above
    // kFirstUserDefinedValue together with that text.
    paper.SetValue(ValueId::FromDisplayString(L"Letterhead 90g"));
    paper.GetValue(value);
    EXPECT_GE(value.GetValueEnum(), DataModelIds::kFirstUserDefinedValue);
    EXPECT_EQ(value.GetDisplayString(), L"Letterhead 90g");

    // A known value keeps its number even when it carries a different display text.
    ValueId named(7301);
    named.ChangeAssociatedDisplayString(L"Tray 2: heavy");
    paper.SetValue(named);
    paper.GetValue(value);
    EXPECT_EQ(value.GetValueEnum(), 7301);
}

TEST_F(References, SpecifiedMarkIsKeptPerSetting) {
    OptionFeatureRef staple = settings.GetOptionFeature(FeatureId(kStaple));
    EXPECT_TRUE(staple.IsSpecified());
    staple.SetIsSpecified(false, false);
    EXPECT_FALSE(staple.IsSpecified());
    staple.SetValue(ValueId(6002), false);
    EXPECT_FALSE(staple.IsSpecified()); // writing without the mark leaves it alone
    // Only a write that asks for the mark sets it again.
    staple.SetValue(ValueId(6002), true);
    EXPECT_TRUE(staple.IsSpecified());
}

TEST_F(References, CapabilitiesDescribeEachKind) {
    auto staple = settings.GetOptionFeature(FeatureId(kStaple)).GetOptionCapabilities();
    ASSERT_TRUE(staple);
    // Three values, indexed 0 to 2, so index 3 is out of range.
    EXPECT_EQ(staple->GetNumberOfValues(), 3);
    EXPECT_EQ(staple->GetOptionWithState(2).GetOptionDisplayString(), L"Dual text");
    EXPECT_EQ(staple->GetInterpretedState().GetInfoBtnMsg(), L"Stapling needs the finisher");
    EXPECT_THROW(staple->GetOptionWithState(3), ExceptionInvalidArgument);
    EXPECT_FALSE(staple->SupportsUserDefinedValues());

    auto copies = settings.GetIntegerFeature(FeatureId(kCopies)).GetRangeCapabilities();
    long long low = 0, high = 0;
    // Both the capabilities and the call must succeed before the limits 1 and 999 are read.
    ASSERT_TRUE(copies && copies->GetLargestAndSmallestRangeValues(low, high));
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(1LL, 999LL));

    auto name = settings.GetStringFeature(FeatureId(kJobName)).GetStringCapabilities();
    ASSERT_TRUE(name);
    EXPECT_EQ(name->GetMaxCharacters(), 20);
    EXPECT_TRUE(name->Accepts(L"Quarterly 3"));
    // The semicolon is refused, while letters, digits and a space pass within the 20-character
    // limit.
    EXPECT_FALSE(name->Accepts(L"semi;colon"));

    auto width = settings.GetDimensionFeature(FeatureId(kWidth)).GetRangeOfDimensionCapabilities();
    ASSERT_TRUE(width);
    Dimension minimum, maximum;
    width->GetRangeValues(minimum, maximum);
    EXPECT_DOUBLE_EQ(maximum.GetValue(Dimension::kMillimeters), 320);

    // A feature the model lacks has no capabilities, and asking for them does not throw.
    EXPECT_EQ(model.GetCapabilities(FeatureId(9999)), nullptr);
}

TEST_F(References, FeaturesAreFoundByName) {
    EXPECT_EQ(model.GetFeatureIdByName(L"Duplex").GetNumber(), kDuplex);
    // An unknown name gives the root feature's number instead of an error, so callers compare the
    // result against kRootFeature.
    EXPECT_EQ(model.GetFeatureIdByName(L"NoSuchFeature").GetNumber(), DataModelIds::kRootFeature);
}

} // namespace
