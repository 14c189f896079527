/*
 * Checks what a loaded product answers: the built-in demo product's facts, information lookups,
 * job ticket attribute types, named files, pictures, string tables, printer and driver, and where
 * the compact product loaded from disk differs. Each fixture test reads a fresh copy through
 * LoadEmbeddedDemoProduct, while the compact test loads its directory by path.
 */
#include "kvcore/productloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvcore {
namespace {

// Resolved from this source file's folder, three levels up, so the tests find the products tree
// whatever the working directory is.
const std::filesystem::path kProducts = std::filesystem::path(__FILE__).parent_path() / "../../../products";

class DemoProductData : public testing::Test {
protected:
    const ProductData product = LoadEmbeddedDemoProduct();
};

TEST_F(DemoProductData, AnswersItsFacts) {
    EXPECT_EQ(product.GetModelName(), CKString(L"Korvan ColorPress C5500 MFP"));
    EXPECT_EQ(product.GetPrinterProductUniqueId(), CKString(L"KC55"));
    EXPECT_EQ(product.GetControllerFamily(1), 8431);
    EXPECT_EQ(product.GetControllerFamily(2), kNoValue);
    EXPECT_TRUE(product.SupportsDeviceAddressBook());
    EXPECT_TRUE(product.GetFinisherType());
    EXPECT_FALSE(product.IsKCPTSupported());
}

TEST_F(DemoProductData, AnswersInformationByNameAndNumber) {
    // Lookups by name and by number both give an empty string, not an error, for a key or number
    // the product lacks, such as 9999.
    EXPECT_TRUE(product.GetInfo("KBDS_SUPPORT").IsEmpty());
    EXPECT_EQ(product.GetInfo(14), CKString(L"color"));
    EXPECT_TRUE(product.GetInfo("NO_SUCH_KEY").IsEmpty());
    EXPECT_TRUE(product.GetInfo(9999).IsEmpty());
}

TEST_F(DemoProductData, AnswersJobTicketAttributeTypesOneByOne) {
    EXPECT_FALSE(product.GetPrintKcptAttributesType("full-support"));
    EXPECT_TRUE(product.GetPrintKcptAttributesType("covers-inserts-exceptions"));
    EXPECT_FALSE(product.GetPrintKcptAttributesType("covers-inserts-exceptions-jobordercount"));
}

TEST_F(DemoProductData, LoadsTheMimicMappingFileAsKindSix) {
    std::vector<unsigned char> bytes{1, 2, 3};
    ASSERT_TRUE(product.LoadFile(6, bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("[BASE_MIMIC]"), std::string::npos);

    // A kind with no file fails, and the buffer is emptied rather than left holding the mimic text
    // just read.
    EXPECT_FALSE(product.LoadFile(7, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(DemoProductData, LoadsPicturesOnlyFromItsPictureFolder) {
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(product.LoadImage("mfp_base.png", bytes));
    ASSERT_GE(bytes.size(), 8u);
    // A PNG file starts with one signature byte followed by the letters PNG, so bytes 1 to 3 show
    // that a real picture was read.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    // Parent steps, absolute paths, a climb hidden after a subfolder, an empty name and a missing
    // file all fail, and each must clear the buffer that still holds the earlier picture.
    for (const char* outside : {"../product.ini", "/etc/passwd", "images/../../product.ini", "", "missing.png"}) {
        EXPECT_FALSE(product.LoadImage(outside, bytes)) << outside;
        EXPECT_TRUE(bytes.empty()) << outside;
    }
}

TEST_F(DemoProductData, GivesTheStringTablesOfItsLanguages) {
    std::string text;
    ASSERT_TRUE(product.LoadStringTable("en-us", text));
    EXPECT_NE(text.find("9001"), std::string::npos);
    // Language names are refused when they climb out of the strings folder or name no table.
    EXPECT_FALSE(product.LoadStringTable("../product", text));
    EXPECT_FALSE(product.LoadStringTable("xx", text));

    const StringTable german = product.GetStringTable("de");
    ASSERT_NE(german.Find(4166), nullptr);
    EXPECT_EQ(*german.Find(4166), CKString(L"Brosch\u00fcre"));
    // A language the product lacks, or a name that is no language, gets the English table.
    for (const char* language : {"xx", "../product"}) {
        const StringTable fallback = product.GetStringTable(language);
        ASSERT_NE(fallback.Find(9001), nullptr) << language;
    }
}

TEST_F(DemoProductData, NamesItsPrinterAndDriver) {
    EXPECT_EQ(product.Printer().name, product.GetModelName());
    EXPECT_EQ(product.Printer().port, CKString(L"IP_127.0.0.1"));
    EXPECT_NE(product.GetAssociatedPrinterHandle(), nullptr);
    EXPECT_FALSE(product.PrintDriver().files.empty());

    const ProductData copy = product; // copies share the printer, so its handle stays the same
    EXPECT_EQ(copy.GetAssociatedPrinterHandle(), product.GetAssociatedPrinterHandle());
}

TEST(CompactProductData, DiffersWhereTheFlavourRulesLook) {
    const ProductData compact = LoadProduct(kProducts / "compact");
    EXPECT_EQ(compact.GetControllerFamily(1), 8432);
    EXPECT_EQ(compact.GetInfo(14), CKString(L"monochrome"));
    EXPECT_FALSE(compact.SupportsDeviceAddressBook());
    EXPECT_FALSE(compact.GetFinisherType());
    EXPECT_EQ(compact.GetImageFolder(), kProducts / "compact" / "images");
}

} // namespace
} // namespace kvcore
