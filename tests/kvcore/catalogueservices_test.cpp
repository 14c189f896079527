/*
 * Tests FinisherDatabase and NamedPaperServices over the test catalogue. A finishing group with a
 * reference to itself, an undefined member and a hidden value checks which features and values the
 * finisher reports; the default finishing feature checks the fallback and a catalogue without it.
 * The paper tests check that only offered, visible papers are listed with their display texts,
 * that lookup by name is exact, and that features which are not paper options give an empty list.
 */
#include "testcatalogue.h"

#include "kvcore/finisherdatabase.h"
#include "kvcore/namedpaperservices.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvtest;

namespace {

constexpr int kFinishingGroup = 900;

// A finishing group holding the stapler and the folder, itself (a loop) and a feature the
// product lacks; the stapler's dual staple is hidden.
kvcore::ProductCatalogue finishingCatalogue() {
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    catalogue.facts.finisherType = "Booklet finisher";
    kvcore::FeatureDefinition group;
    group.id = kFinishingGroup;
    group.name = "Finishing";
    group.kind = kvcore::FeatureKind::ListOfFeatures;
    // The group lists itself and an id that no feature has, so that loops and dangling members get
    // exercised.
    group.memberFeatures = {kStaple, kFold, kFinishingGroup, 9999};
    catalogue.features.push_back(group);
    for (kvcore::FeatureDefinition& feature : catalogue.features) {
        for (kvcore::ValueDefinition& value : feature.values) {
            // Hides value 6003 in every feature that has it and unhides all other values.
            value.hidden = value.id == 6003;
        }
    }
    return catalogue;
}

TEST(Finisher, AnswersFromTheFinishingFeaturesOnly) {
    const kvcore::ProductCatalogue catalogue = finishingCatalogue();
    const FinisherDatabase finisher(catalogue, {kFinishingGroup});
    EXPECT_EQ(finisher.GetFinisherType(), "Booklet finisher");
    // The undefined 9999 is dropped and the group keeps itself; the result is in a different order
    // from the member list.
    EXPECT_EQ(finisher.GetFinishingFeatures(), (std::vector<int>{kFold, kStaple, kFinishingGroup}));
    // The hidden 6003 is left out.
    EXPECT_EQ(finisher.GetSupportedValues(kStaple), (std::vector<int>{6001, 6002}));
    EXPECT_EQ(finisher.GetSupportedValues(kFold), (std::vector<int>{6101, 6102, 6103}));
    const struct {
        int feature, value;
        bool supported;
    } cases[] = {
        {kStaple, 6002, true},
        {kStaple, 6003, false},      // hidden
        {kFold, 6001, false},        // another feature's value
        {kDuplex, 5420, false},      // an option, but not a finishing one
        {kFinishingGroup, 0, false}, // a group has no values
        {9999, 0, false},            // listed but not defined
    };
    for (const auto& c : cases) {
        EXPECT_EQ(finisher.SupportsValue(c.feature, c.value), c.supported) << c.feature << "/" << c.value;
    }
    EXPECT_FALSE(finisher.SupportsFeature(9999));
}

TEST(Finisher, DefaultsToTheInstalledFinishingAndCopesWithoutIt) {
    kvcore::ProductCatalogue catalogue = finishingCatalogue();
    // With no groups given, the finisher uses the installed finishing feature.
    const FinisherDatabase finisher(catalogue);
    EXPECT_EQ(finisher.GetFinishingFeatures(), std::vector<int>{FinisherDatabase::kInstalledFinishing});
    EXPECT_TRUE(finisher.SupportsValue(kFold, 6102));

    // Without that feature and without a finisher type, every answer is empty rather than an
    // error.
    std::erase_if(catalogue.features, [](const auto& f) { return f.id == FinisherDatabase::kInstalledFinishing; });
    catalogue.facts.finisherType.clear();
    const FinisherDatabase none(catalogue);
    EXPECT_TRUE(none.GetFinishingFeatures().empty());
    EXPECT_TRUE(none.GetFinisherType().empty());
    EXPECT_TRUE(none.GetSupportedValues(kFold).empty());
}

TEST(NamedPapers, ListsOfferedPapersWithTheirTextsAndFindsThemByName) {
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    auto paper = std::ranges::find(catalogue.features, kPaper, &kvcore::FeatureDefinition::id);
    // Adds a paper whose last field is true; the test expects it to stay out of both the list and
    // the lookup by name.
    paper->values.push_back({7302, "Secret", 0, L"Secret text", true});
    const ProductStringLoader strings = makeStrings(catalogue);
    const NamedPaperServices papers(catalogue, strings, kPaper);

    // Only the two visible papers are listed, each with its display text from the string loader.
    ASSERT_EQ(papers.GetNamedPapers().size(), 2u);
    EXPECT_EQ(papers.GetNamedPapers()[1].value, 7301);
    EXPECT_EQ(papers.GetNamedPapers()[1].displayString, L"Heavy text");
    const auto plain = papers.FindByName("Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->value, 7300);
    EXPECT_EQ(plain->displayString, L"Plain text");
    // Lookup is by exact, case-sensitive name, so a lower-case name, the hidden paper and empty
    // text find nothing.
    for (const char* missing : {"plain", "Secret", ""}) {
        EXPECT_FALSE(papers.FindByName(missing)) << missing;
    }

    // Not an option, or not in the product: no papers rather than an error.
    for (int feature : {int{kCopies}, NamedPaperServices::kPaperSize}) {
        EXPECT_TRUE(NamedPaperServices(catalogue, strings, feature).GetNamedPapers().empty()) << feature;
    }
}

} // namespace
