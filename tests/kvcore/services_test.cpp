/*
 * Exercises three kvcore services with fixed inputs: page-range exceptions, the most-recently-used
 * list stored in a file, and paper sizes with their scaling and custom-size checks. The
 * special-pages test checks that each refused call leaves the stored ranges as they were. The MRU
 * test writes through one reader-writer and reads back through a second one on the same file. The
 * media tests combine the page-size dictionary with the Width dimension feature from the catalogue
 * that makeCatalogue builds.
 */
#include "testcatalogue.h"

#include "kvcore/mediahandler.h"
#include "kvcore/mrureaderwriter.h"
#include "kvcore/specialpagesservices.h"
#include "kvutil/simplefile.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kvtest;

namespace {

// Two AddExceptions calls, each passing 4 as the last argument, give two items holding three
// ranges between them; every refusal below is checked against that total of 3 staying put.
TEST(SpecialPages, StoresRangesAndRefusesBadOnesWithoutChangingAnything) {
    SpecialPagesServices pages;
    pages.AddExceptions({PageRange(1, 3), PageRange(7, 7)}, 4);
    pages.AddExceptions({PageRange(9, 12)}, 4);
    EXPECT_EQ(pages.GetExceptions().GetNumItems(), 2);
    EXPECT_EQ(pages.GetExceptions().GetTotalPageRanges(), 3);

    // From 5 is greater than To 2, the second refused call would raise the range total from 3 to
    // 5, and index 5 names no item.
    EXPECT_THROW(pages.AddExceptions({PageRange(5, 2)}, 4), ExceptionFromGreaterThanToRange);
    EXPECT_THROW(pages.AddExceptions({PageRange(20, 21), PageRange(30, 31)}, 4),
                 ExceptionMaximumSpecialPageItemsExceeded);
    EXPECT_THROW(pages.EditAndCreateExceptions(5, {PageRange(1, 1)}, 4), ExceptionInvalidArgument);
    EXPECT_EQ(pages.GetExceptions().GetTotalPageRanges(), 3);

    // Editing an item counts its new ranges instead of its old ones.
    pages.EditAndCreateExceptions(0, {PageRange(1, 1), PageRange(2, 2), PageRange(4, 4)}, 4);
    // After the edit the total is 4, because item 0 now has three ranges; deleting item 1, which
    // holds the single 9 to 12 range, brings it back to 3.
    EXPECT_EQ(pages.GetExceptions().GetItem(0).size(), 3u);
    pages.DeleteException(1);
    EXPECT_EQ(pages.GetExceptions().GetTotalPageRanges(), 3);

    // The insert-copy exclusion list is kept apart from the exception-copy one, so 2087 added here
    // is found by the first check and not by the second.
    pages.AddInsertFeaturesToExcludeFromUICopy({2053, 2087});
    EXPECT_TRUE(pages.IsExcludedFromInsertCopy(2087));
    EXPECT_FALSE(pages.IsExcludedFromExceptionCopy(2087));
}

TEST(MostRecentlyUsed, KeepsNewestFirstWithoutDuplicatesAcrossAFile) {
    // The path is built from the KV_HOME environment variable, which must be set; the first Read
    // must find no entries, so the file must not hold entries from an earlier run.
    const auto file = std::filesystem::path(std::getenv("KV_HOME")) / "recent.txt";
    MRUReaderWriter recent(file, 3);
    recent.Read();
    EXPECT_TRUE(recent.GetEntries().empty());
    // With capacity 3, a repeated name moves to the front instead of being added twice, and the
    // oldest name drops off: one, then two one, then three two one, then two three one, then four
    // two three.
    for (const wchar_t* name : {L"one", L"two", L"three", L"two", L"four"}) {
        recent.Add(name);
    }
    // Whitespace-only and multi-line names return false and never enter the list, as the reloaded
    // entries show.
    EXPECT_FALSE(recent.Add(L"   "));
    EXPECT_FALSE(recent.Add(L"line\nbreak"));
    recent.Write();

    // A second reader-writer on the same file reads back the same newest-first order, so Write
    // followed by Read keeps the order.
    MRUReaderWriter again(file, 3);
    again.Read();
    EXPECT_EQ(again.GetEntries(), (std::vector<CKString>{L"four", L"two", L"three"}));
}

TEST(Media, PaperSizesScalingAndCustomSizes) {
    PageSizeDictionary sizes;
    MediaHandler media(sizes);
    // GetPageSize returns an optional: the A4 value gives a size shown in millimetres, while a
    // bare ValueId(1) gives none.
    const auto a4 = media.GetPageSize(ValueId(6430, L"A4 text", "a4"));
    const auto letter = sizes.Find("Letter");
    ASSERT_TRUE(a4 && letter);
    EXPECT_EQ(a4->GetDisplayUnits(), Dimension::kMillimeters);
    EXPECT_EQ(letter->GetType(), PageSize::kUs);
    EXPECT_FALSE(media.GetPageSize(ValueId(1)).has_value());
    // The first argument is the page being fitted and the second is the paper: A3 onto A4 is about
    // 0.707 and A4's 297 mm onto Letter's 279.4 mm is about 0.94, giving 70 and 94, so the
    // percentage is truncated, not rounded.
    EXPECT_EQ(MediaHandler::CalculateAutoScale(*sizes.Find("A3"), *a4), 70);
    EXPECT_EQ(MediaHandler::CalculateAutoScale(*a4, *letter), 94);

    kvcore::ProductCatalogue catalogue = makeCatalogue();
    kvcore::DataModel model(catalogue);
    DimensionFeatureRef width = model.GetDimensionFeature(FeatureId(kWidth));
    // Width ranges from 100 to 320 mm with a default of 210, so the default is valid and 400 mm is
    // not.
    EXPECT_TRUE(MediaHandler::IsCustomSizeValid(width, width));
    width.SetValue(Dimension(400, Dimension::kMillimeters));
    EXPECT_FALSE(MediaHandler::IsCustomSizeValid(width, width));
    // Normalising clamps 400 mm to the 320 maximum and returns true; a second call finds the value
    // in range and returns false.
    EXPECT_TRUE(MediaHandler::NormalizeDimensionFeatureIfOutOfRange(width));
    Dimension value;
    width.GetValue(value);
    EXPECT_DOUBLE_EQ(value.GetValue(Dimension::kMillimeters), 320);
    EXPECT_FALSE(MediaHandler::NormalizeDimensionFeatureIfOutOfRange(width));
}

// Among these values only 7165 and 9605 are true; each of their neighbours one above and one below
// is checked so that an off-by-one bound fails the test.
TEST(Media, OnlyTheTrayMediaValuesAreTrayMediaTypes) {
    // Neighbours and the tray-name values around 7165 must not count.
    const std::pair<int, bool> cases[] = {{7165, true},  {9605, true},  {7164, false}, {7166, false},
                                          {9604, false}, {9606, false}, {7151, false}, {5001, false}};
    for (auto [value, expected] : cases) {
        EXPECT_EQ(MediaHandler::IsTrayMediaType(ValueId(value)), expected) << value;
    }
}

} // namespace
