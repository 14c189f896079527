/*
 * Checks that ProductLoader turns a product's text files into a catalogue, and that it refuses
 * faulty products with an ExceptionProductFormat naming the file, line and field at fault. Most
 * tests start from the in-memory tiny product, edit one file's text or drop a file, and load it
 * through ProductFiles::FromMemory. Others write folders under KV_HOME or read the products tree
 * to test loading from disk, links, very long paths, the built-in demo copy and the compact
 * product. Limits are also tested: default item counts in nested lists, many option values and the
 * length of error messages.
 */
#include "kvcore/productformatexception.h"
#include "kvcore/productloader.h"
#include "kvutil/dimension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace kvcore {
namespace {

const std::filesystem::path kProducts = std::filesystem::path(__FILE__).parent_path() / "../../../products";

using FileMap = std::map<std::string, std::string, std::less<>>;

// The smallest product that uses every table: a flavour, an option with a string-table text,
// a list with a member, a string, an integer, a constraint through a path, and a mimic file.
FileMap tinyProduct() {
    return {
        {"product.ini", "[product]\n"
                        "model = Tiny\n"
                        "unique_id = TINY\n"
                        "controller_family = 8430 TinyController\n"
                        "flavour = 8430\n"
                        "[files]\n"
                        "6 = mimic.map\n"},
        {"features.ini", "[feature 285 Flavour]\n"
                         "kind = option\n"
                         "value = 8430 Office \"Office\"\n"
                         "default = Office\n"
                         "\n"
                         "[feature 46 Duplex]\n"
                         "kind = option\n"
                         "value = 5420 OneSided @100\n"
                         "value = 5421 LongEdge \"Long edge\"\n"
                         "default = OneSided\n"
                         "\n"
                         "[feature 210 Paper]\n"
                         "kind = list_of_features\n"
                         "members = 168\n"
                         "\n"
                         "[feature 168 Size]\n"
                         "kind = option\n"
                         "value = 6430 Letter \"Letter\"\n"
                         "default = Letter\n"
                         "\n"
                         "[feature 696 Help]\n"
                         "kind = string\n"
                         "max_chars = 10\n"
                         "\n"
                         "[feature 1056 Weight]\n"
                         "kind = integer\n"
                         "min = -2\n"
                         "max = 2\n"
                         "default = 0\n"
                         "\n"
                         "[feature 95 Shift]\n"
                         "kind = dimension\n"
                         "min = -300\n"
                         "max = 300\n"
                         "units = 6\n"
                         "default = 0\n"
                         "read_only = yes\n"},
        {"constraints.ini", "[constraint NoDuplexOnLetter]\n"
                            "target = Duplex\n"
                            "values = LongEdge\n"
                            "message = 100\n"
                            "when = Paper/Size = Letter\n"},
        {"strings/en-us.strings", "100 One-sided\n"},
        {"mimic.map", "[BASE_MIMIC]\nbase.png; Duplex=OneSided;\n"},
        {"images/base.png", "png"},
    };
}

ProductCatalogue loadFiles(FileMap files) {
    // Keys are paths relative to the product root, such as strings/en-us.strings, loaded straight
    // from memory with no directory behind them.
    return ProductLoader::LoadCatalogue(ProductFiles::FromMemory(std::move(files)));
}

// Linear search by feature number; returns null when the feature is absent so callers can assert
// before dereferencing.
const FeatureDefinition* findFeature(const ProductCatalogue& catalogue, int id) {
    const auto it = std::find_if(catalogue.features.begin(), catalogue.features.end(),
                                 [&](const FeatureDefinition& feature) { return feature.id == id; });
    return it == catalogue.features.end() ? nullptr : &*it;
}

TEST(ProductLoader, TinyProductLoadsEveryTable) {
    const ProductCatalogue catalogue = loadFiles(tinyProduct());
    // Seven sections in features.ini give seven features, with the list and its member counted
    // separately.
    ASSERT_EQ(catalogue.features.size(), 7u);
    const FeatureDefinition& duplex = *findFeature(catalogue, 46);
    // The default is written as the name OneSided and stored as its number 5420.
    EXPECT_EQ(duplex.defaultValue, 5420);
    // @100 refers to string-table entry 100, while a quoted text is kept as the display string
    // itself.
    EXPECT_EQ(duplex.values[0].displayStringId, 100);
    EXPECT_EQ(duplex.values[1].displayString, L"Long edge");
    // A feature's location is its section header line, not the line of any key.
    EXPECT_EQ(duplex.where.line, 6);
    EXPECT_EQ(findFeature(catalogue, 210)->memberFeatures, std::vector<int>{168});
    EXPECT_EQ(findFeature(catalogue, 1056)->minimum, -2);
    // read_only = yes sets readOnly; Weight, which has no such key, comes out not read-only.
    EXPECT_TRUE(findFeature(catalogue, 95)->readOnly);
    EXPECT_FALSE(findFeature(catalogue, 1056)->readOnly);
    EXPECT_EQ(findFeature(catalogue, 95)->dimensionUnits, Dimension::kTenthsOfMillimeter);

    ASSERT_EQ(catalogue.constraints.size(), 1u);
    const ConstraintDefinition& constraint = catalogue.constraints[0];
    // Names in constraints.ini resolve through features.ini: target Duplex becomes path {46},
    // LongEdge becomes value 5421, and Paper/Size walks list 210 down to its member 168.
    EXPECT_EQ(constraint.targetPath, std::vector<int>{46});
    EXPECT_EQ(constraint.targetValues, std::vector<int>{5421});
    ASSERT_EQ(constraint.anyOf.size(), 1u);
    EXPECT_EQ(constraint.anyOf[0][0].featurePath, (std::vector<int>{210, 168}));
    EXPECT_EQ(constraint.anyOf[0][0].values, std::vector<long long>{6430});
    // The flavour fact 8430 matches the default of feature 285, Office, which the
    // FlavourDisagreesWith285 case below relies on.
    EXPECT_EQ(catalogue.facts.uiFlavour, 8430);
}

TEST(ProductLoader, ConditionTermsReadEveryComparison) {
    FileMap files = tinyProduct();
    // Each when line is one alternative in anyOf, and & splits a line into terms, so three when
    // lines give three alternatives, the first and last with two terms each.
    files["constraints.ini"] = "[constraint Rule]\n"
                               "target = Paper/Size\n"
                               "effect = hide\n"
                               "when = Weight <= -1 & Duplex != OneSided LongEdge\n"
                               "when = Help specified\n"
                               "when = Paper/Size unspecified & Duplex = none\n";
    const ConstraintDefinition rule = loadFiles(files).constraints.at(0);
    EXPECT_EQ(rule.effect, ConstraintEffect::Hide);
    EXPECT_TRUE(rule.targetValues.empty());
    ASSERT_EQ(rule.anyOf.size(), 3u);
    ASSERT_EQ(rule.anyOf[0].size(), 2u);
    EXPECT_EQ(rule.anyOf[0][0].comparison, Comparison::LessOrEqual);
    EXPECT_EQ(rule.anyOf[0][0].values, std::vector<long long>{-1});
    EXPECT_EQ(rule.anyOf[0][1].comparison, Comparison::NotEqual);
    // A comparison may list several values: OneSided LongEdge becomes {5420, 5421}.
    EXPECT_EQ(rule.anyOf[0][1].values, (std::vector<long long>{5420, 5421}));
    EXPECT_EQ(rule.anyOf[1][0].comparison, Comparison::IsSpecified);
    EXPECT_TRUE(rule.anyOf[1][0].values.empty());
    EXPECT_EQ(rule.anyOf[2][0].comparison, Comparison::IsNotSpecified);
    // The word none is read as kNoValue rather than as a value name.
    EXPECT_EQ(rule.anyOf[2][1].values, std::vector<long long>{kNoValue});
}

// One faulty product per row: an edit to one file of the tiny product, and where the loader must
// report the fault.
struct BadProductCase {
    const char* name;
    const char* file; // the file changed
    const char* find; // text replaced in it (empty: the file is removed)
    const char* replace;
    const char* errorFile;
    int line;
    const char* field;
};

class BadProduct : public testing::TestWithParam<BadProductCase> {};

TEST_P(BadProduct, IsRefusedNamingFileLineAndField) {
    const BadProductCase& bad = GetParam();
    FileMap files = tinyProduct();
    if (std::string(bad.find).empty()) {
        files.erase(bad.file);
    } else {
        std::string& text = files.at(bad.file);
        // Only the first occurrence is replaced, and a find text that no longer appears fails the
        // case here instead of silently testing the unedited product.
        const std::size_t at = text.find(bad.find);
        ASSERT_NE(at, std::string::npos) << bad.find;
        text.replace(at, std::string(bad.find).size(), bad.replace);
    }
    try {
        loadFiles(files);
        // Reached only if loading did not throw; any exception other than ExceptionProductFormat
        // escapes and fails the test as well.
        FAIL() << "the product loaded";
    } catch (const ExceptionProductFormat& error) {
        EXPECT_EQ(error.GetProductFile(), bad.errorFile);
        EXPECT_EQ(error.GetProductLine(), bad.line);
        EXPECT_EQ(error.GetField(), bad.field);
        const std::string message = error.GetMessage().ToUtf8();
        // The message must name the file, the line as :N when there is one, and the field, so the
        // mistake can be found from the message alone.
        EXPECT_NE(message.find(bad.errorFile), std::string::npos) << message;
        if (bad.line > 0) {
            EXPECT_NE(message.find(":" + std::to_string(bad.line)), std::string::npos) << message;
        }
        EXPECT_NE(message.find(bad.field), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachClassOfMistake, BadProduct,
    testing::Values(
        BadProductCase{"UnknownKey", "features.ini", "max_chars = 10", "max_chars = 10\ncolour = red", "features.ini",
                       24, "colour"},
        BadProductCase{"KeyOfAnotherKind", "features.ini", "max_chars = 10", "members = 46", "features.ini", 23,
                       "members"},
        BadProductCase{"KeyGivenTwice", "features.ini", "max = 2", "max = 2\nmax = 1", "features.ini", 29, "max"},
        BadProductCase{"UnknownKind", "features.ini", "kind = integer", "kind = float", "features.ini", 26, "kind"},
        BadProductCase{"DuplicateFeatureNumber", "features.ini", "[feature 1056 Weight]", "[feature 46 Weight]",
                       "features.ini", 25, "feature"},
        BadProductCase{"DuplicateFeatureName", "features.ini", "[feature 1056 Weight]", "[feature 1056 Duplex]",
                       "features.ini", 25, "feature"},
        BadProductCase{"DuplicateValue", "features.ini", "5421 LongEdge", "5420 LongEdge", "features.ini", 9, "value"},
        BadProductCase{"DefaultNotAValue", "features.ini", "default = OneSided", "default = Sideways", "features.ini",
                       10, "default"},
        BadProductCase{"DefaultOutsideLimits", "features.ini", "default = 0", "default = 3", "features.ini", 29,
                       "default"},
        BadProductCase{"DefaultWithDisallowedCharacter", "features.ini", "max_chars = 10",
                       "max_chars = 10\nchars = \"abc\"\ndefault = \"ab!\"", "features.ini", 25, "default"},
        BadProductCase{"NumberOutOfRange", "features.ini", "max = 2", "max = 99999999999999", "features.ini", 28,
                       "max"},
        BadProductCase{"FeatureNumberTooLarge", "features.ini", "[feature 696 Help]", "[feature 70000 Help]",
                       "features.ini", 21, "feature"},
        BadProductCase{"NoValueIsReserved", "features.ini", "5421 LongEdge", "5001 LongEdge", "features.ini", 9,
                       "value"},
        BadProductCase{"ListNamesUnknownMember", "features.ini", "members = 168", "members = 168 999", "features.ini",
                       14, "members"},
        BadProductCase{"ListContainsItself", "features.ini", "members = 168", "members = 168 Paper", "features.ini", 12,
                       "members"},
        BadProductCase{"UnknownStringId", "features.ini", "@100", "@101", "features.ini", 8, "value"},
        BadProductCase{"BadUtf8", "features.ini", "Long edge", "Long \xff edge", "features.ini", 9, "text"},
        BadProductCase{"QuoteNotClosed", "features.ini", "\"Long edge\"", "\"Long edge", "features.ini", 9, "value"},
        BadProductCase{"EntryBeforeSection", "features.ini", "[feature 285 Flavour]",
                       "kind = option\n[feature 285 Flavour]", "features.ini", 1, "kind"},
        BadProductCase{"ConstraintUnknownFeature", "constraints.ini", "Paper/Size", "Paper/Colour", "constraints.ini",
                       5, "when"},
        BadProductCase{"ConstraintPathNotMember", "constraints.ini", "Paper/Size", "Paper/Duplex", "constraints.ini", 5,
                       "when"},
        BadProductCase{"ConstraintUnknownValue", "constraints.ini", "values = LongEdge", "values = ShortEdge",
                       "constraints.ini", 3, "values"},
        BadProductCase{"ConstraintBadComparison", "constraints.ini", "Size = Letter", "Size ~ Letter",
                       "constraints.ini", 5, "when"},
        BadProductCase{"ConstraintOrderingOnOption", "constraints.ini", "Size = Letter", "Size < Letter",
                       "constraints.ini", 5, "when"},
        BadProductCase{"ConstraintWithoutCondition", "constraints.ini", "when = Paper/Size = Letter\n", "",
                       "constraints.ini", 1, "when"},
        BadProductCase{"UnitsNotAUnitsNumber", "features.ini", "units = 6", "units = 11001", "features.ini", 35,
                       "units"},
        BadProductCase{"UnitsUndefined", "features.ini", "units = 6", "units = 0", "features.ini", 35, "units"},
        BadProductCase{"DimensionWithoutUnits", "features.ini", "units = 6\n", "", "features.ini", 31, "units"},
        BadProductCase{"ConstraintUnknownEffect", "constraints.ini", "values = LongEdge",
                       "values = LongEdge\neffect = grey", "constraints.ini", 4, "effect"},
        BadProductCase{"ConstraintUnknownMessage", "constraints.ini", "message = 100", "message = 7", "constraints.ini",
                       4, "message"},
        BadProductCase{"FactMissing", "product.ini", "model = Tiny\n", "", "product.ini", 1, "model"},
        BadProductCase{"BadUniqueId", "product.ini", "unique_id = TINY", "unique_id = tiny1", "product.ini", 3,
                       "unique_id"},
        BadProductCase{"FlavourDisagreesWith285", "product.ini", "flavour = 8430", "flavour = 8432", "product.ini", 5,
                       "flavour"},
        BadProductCase{"NamedFileMissing", "product.ini", "6 = mimic.map", "6 = gone.map", "product.ini", 7, "6"},
        BadProductCase{"NamedFileOutsideProduct", "product.ini", "6 = mimic.map", "6 = ../mimic.map", "product.ini", 7,
                       "6"},
        BadProductCase{"UnknownSection", "product.ini", "[files]", "[extras]", "product.ini", 6, "section"},
        BadProductCase{"FeaturesFileMissing", "features.ini", "", "", "features.ini", 0, ""},
        BadProductCase{"EnglishStringsMissing", "strings/en-us.strings", "", "", "strings/en-us.strings", 0, ""},
        BadProductCase{"StringTableBadEscape", "strings/en-us.strings", "One-sided", "One\\qsided",
                       "strings/en-us.strings", 1, "entry"},
        BadProductCase{"MimicImageMissing", "mimic.map", "base.png", "gone.png", "mimic.map", 2, "image"},
        BadProductCase{"MimicUnknownValue", "mimic.map", "Duplex=OneSided", "Duplex=Sideways", "mimic.map", 2,
                       "condition"},
        BadProductCase{"MimicUnknownSection", "mimic.map", "[BASE_MIMIC]", "[BASE]", "mimic.map", 1, "section"}),
    [](const testing::TestParamInfo<BadProductCase>& info) { return std::string(info.param.name); });

TEST(ProductLoader, MissingDirectoryIsRefusedNamingIt) {
    const std::filesystem::path missing = std::filesystem::path(std::getenv("KV_HOME")) / "no-such-product";
    try {
        // A directory that does not exist is reported with its full path as the product file,
        // since there is no file inside it to name.
        LoadProduct(missing);
        FAIL() << "a missing directory loaded";
    } catch (const ExceptionProductFormat& error) {
        EXPECT_EQ(error.GetProductFile(), missing.string());
    }
}

// The copy built into the library must be exactly the directory people edit.
TEST(DemoPrinter, BuiltInCopyMatchesTheDirectory) {
    const ProductFiles embedded = EmbeddedDemoProductFiles();
    const ProductFiles onDisk = ProductFiles::FromDirectory(kProducts / "demo");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kProducts / "demo")) {
        const std::string relative = entry.path().lexically_relative(kProducts / "demo").generic_string();
        // Markdown files and any hidden file or folder, at the top or deeper down, are skipped;
        // every other regular file must be built in with identical bytes.
        if (!entry.is_regular_file() || entry.path().extension() == ".md" || relative.find("/.") != std::string::npos ||
            relative.front() == '.') {
            continue;
        }
        ASSERT_TRUE(embedded.contains(relative)) << relative << " is not built in";
        EXPECT_EQ(embedded.read(relative), onDisk.read(relative)) << relative << " differs from the built-in copy";
    }
}

TEST(DemoPrinter, LoadsFromDiskAndBuiltInAlike) {
    const ProductData disk = LoadProduct(kProducts / "demo");
    const ProductData builtIn = LoadEmbeddedDemoProduct();
    const ProductCatalogue& a = disk.GetCatalogue();
    const ProductCatalogue& b = builtIn.GetCatalogue();
    ASSERT_EQ(a.features.size(), b.features.size());
    for (std::size_t i = 0; i < a.features.size(); ++i) {
        EXPECT_EQ(a.features[i].id, b.features[i].id);
        EXPECT_EQ(a.features[i].values.size(), b.features[i].values.size());
    }
    EXPECT_EQ(a.constraints.size(), b.constraints.size());
    // The built-in copy has no directory behind it, so its directory, strings folder and image
    // folder are empty paths, while the disk copy points into the products tree.
    EXPECT_TRUE(b.directory.empty());
    EXPECT_TRUE(b.stringsDirectory.empty());
    EXPECT_EQ(a.stringsDirectory, kProducts / "demo" / "strings");
    EXPECT_EQ(disk.GetImageFolder(), kProducts / "demo" / "images");
    EXPECT_TRUE(builtIn.GetImageFolder().empty());
}

TEST(DemoPrinter, HoldsTheFeaturesTheModuleNamesWithTheirKinds) {
    const ProductCatalogue catalogue = LoadEmbeddedDemoProduct().GetCatalogue();
    const std::pair<int, FeatureKind> expected[] = {
        {36, FeatureKind::Option},          {46, FeatureKind::Option},        {144, FeatureKind::Option},
        {2, FeatureKind::ListOfFeatures},   {192, FeatureKind::ListOfValues}, {210, FeatureKind::ListOfFeatures},
        {477, FeatureKind::ListOfValues},   {2087, FeatureKind::Option},      {133, FeatureKind::Option},
        {728, FeatureKind::ListOfValues},   {730, FeatureKind::String},       {2257, FeatureKind::Option},
        {926, FeatureKind::ListOfFeatures}, {638, FeatureKind::Bytes},        {640, FeatureKind::Bytes},
        {635, FeatureKind::Option},         {255, FeatureKind::Option},       {285, FeatureKind::Option},
        {696, FeatureKind::String},         {2057, FeatureKind::String},      {2070, FeatureKind::Boolean},
        {216, FeatureKind::Boolean},        {1056, FeatureKind::Integer},     {434, FeatureKind::Dimension},
        {60, FeatureKind::Range},           {2280, FeatureKind::Boolean},     {2156, FeatureKind::Bytes},
    };
    for (const auto& [id, kind] : expected) {
        const FeatureDefinition* feature = findFeature(catalogue, id);
        ASSERT_NE(feature, nullptr) << "feature " << id;
        EXPECT_EQ(feature->kind, kind) << "feature " << id;
    }
    EXPECT_EQ(findFeature(catalogue, 285)->defaultValue, 8430);
    EXPECT_EQ(findFeature(catalogue, 640)->where.file, "features.ini");
    // Paths through lists reach the paper item and the recipients' passcode.
    EXPECT_EQ(findFeature(catalogue, 477)->memberFeatures, std::vector<int>{210});
    const auto& paper = findFeature(catalogue, 210)->memberFeatures;
    EXPECT_NE(std::find(paper.begin(), paper.end(), 168), paper.end());
    // At least ten rather than an exact count, so constraints can be added to the demo without
    // changing this test.
    EXPECT_GE(catalogue.constraints.size(), 10u);
}

// Runs a load and returns the format error's message, or the word loaded when nothing was thrown,
// so a test can search the text either way.
std::string formatError(const std::function<void()>& load) {
    try {
        load();
    } catch (const ExceptionProductFormat& error) {
        return error.GetMessage().ToUtf8();
    }
    return "loaded";
}

// Lists of values whose default items hold lists with default items of their own.
TEST(ProductLoader, DefaultItemsThatMultiplyPastTheLimitAreRefusedAtTheirLine) {
    const std::string nested = "\n[feature 300 Outer]\nkind = list_of_values\nmembers = Middle\nitems = 1000\n"
                               "\n[feature 301 Middle]\nkind = list_of_values\nmembers = Inner\nitems = 1000\n"
                               "\n[feature 302 Inner]\nkind = list_of_values\nmembers = Weight\nitems = 1000\n";
    FileMap files = tinyProduct();
    files["features.ini"] += nested;
    try {
        loadFiles(files);
        FAIL() << "a product asking for 10^9 items loaded";
    } catch (const ExceptionProductFormat& error) {
        EXPECT_EQ(error.GetProductLine(), 47) << error.GetMessage().ToUtf8();
        EXPECT_EQ(error.GetField(), "items");
        EXPECT_NE(error.GetMessage().ToUtf8().find("list Middle holds more than 10000 items by default"),
                  std::string::npos)
            << error.GetMessage().ToUtf8();
    }

    // Wide instead of deep: one list of lists whose members each stay below the limit.
    files = tinyProduct();
    files["features.ini"] += "\n[feature 300 A]\nkind = list_of_values\nmembers = Weight\nitems = 1000\n"
                             "\n[feature 301 B]\nkind = list_of_values\nmembers = Weight\nitems = 1000\n"
                             "\n[feature 302 Both]\nkind = list_of_values\nmembers = A B\nitems = 5\n";
    EXPECT_NE(formatError([&] { loadFiles(files); }).find("features.ini:52: field 'items': list Both holds more"),
              std::string::npos);

    // Within the limit it loads, nested items and all.
    files = tinyProduct();
    // Outer's 100 items each hold Middle's 99, which stays within the limit; defaultItemCount
    // records only Outer's own 100.
    files["features.ini"] += "\n[feature 300 Outer]\nkind = list_of_values\nmembers = Middle\nitems = 100\n"
                             "\n[feature 301 Middle]\nkind = list_of_values\nmembers = Weight\nitems = 99\n";
    EXPECT_EQ(findFeature(loadFiles(files), 300)->defaultItemCount, 100);
}

TEST(ProductLoader, ManyOptionValuesAreCheckedForTwinsOnce) {
    std::string values;
    // Values 10000 to 59999, each with its own name, so none of them is a twin.
    for (int i = 0; i < 50000; ++i) {
        values += "value = " + std::to_string(10000 + i) + " V" + std::to_string(i) + " \"v\"\n";
    }
    FileMap files = tinyProduct();
    files["features.ini"] += "\n[feature 300 Many]\nkind = option\n" + values;
    EXPECT_EQ(findFeature(loadFiles(files), 300)->values.size(), 50000u);
    // Repeats the last number, 59999, which must be caught and named in the message.
    files["features.ini"] += "value = 59999 Twin \"t\"\n";
    EXPECT_NE(formatError([&] { loadFiles(files); }).find("value 59999 is defined twice in feature Many"),
              std::string::npos);
}

// A product folder on disk holding the tiny product.
std::filesystem::path writeProduct(const std::string& name, const FileMap& files) {
    // Removes any folder left from an earlier run first, so stale files cannot change what loads.
    const std::filesystem::path folder = std::filesystem::path(std::getenv("KV_HOME")) / name;
    std::filesystem::remove_all(folder);
    for (const auto& [relative, bytes] : files) {
        std::filesystem::create_directories((folder / relative).parent_path());
        // Binary mode writes the bytes exactly as given, with no newline translation on platforms
        // that do it.
        std::ofstream(folder / relative, std::ios::binary) << bytes;
    }
    return folder;
}

TEST(ProductLoader, LinksLeadingOutOfTheProductAreRefused) {
    FileMap files = tinyProduct();
    // Names a file for kind 7 that will be a link to a file outside the product folder.
    files["product.ini"] += "7 = stolen.txt\n";
    const std::filesystem::path outside = std::filesystem::path(std::getenv("KV_HOME")) / "secret.txt";
    std::ofstream(outside) << "not for the product";
    const std::filesystem::path product = writeProduct("linking-product", files);
    std::filesystem::create_symlink(outside, product / "stolen.txt");
    try {
        LoadProduct(product);
        FAIL() << "a link out of the product was followed";
    } catch (const ExceptionProductFormat& error) {
        // The error names the link by its path inside the product, not by the outside target.
        EXPECT_EQ(error.GetProductFile(), "stolen.txt");
        EXPECT_NE(error.GetMessage().ToUtf8().find("is a link to a file outside the product"), std::string::npos);
    }
    // A folder link that climbs out is refused the same way.
    std::filesystem::remove(product / "stolen.txt");
    std::filesystem::create_directory_symlink(outside.parent_path(), product / "up");
    // The link itself points inside, but through the folder link up it lands outside, so the
    // loader has to resolve the whole chain.
    std::filesystem::create_symlink("up/secret.txt", product / "stolen.txt");
    EXPECT_THROW(LoadProduct(product), ExceptionProductFormat);

    // Links that stay inside are fine.
    std::filesystem::remove(product / "stolen.txt");
    std::filesystem::remove(product / "up");
    // A link that stays in the product, here to mimic.map, is accepted and kind 7 is recorded
    // among the named files.
    std::filesystem::create_symlink("mimic.map", product / "stolen.txt");
    EXPECT_EQ(LoadProduct(product).GetCatalogue().facts.files.count(7), 1u);
}

TEST(ProductLoader, ErrorsAboutDeepFoldersStayOneShortLine) {
    // Forty-five folders of 99 letters each make a path of over 4,400 characters, which then ends
    // in a name holding an escape sequence and a bell character.
    std::filesystem::path deep = std::filesystem::path(std::getenv("KV_HOME")) / "products";
    for (int i = 0; i < 45; ++i) {
        deep /= std::string(99, static_cast<char>('a' + i % 26));
    }
    deep /= "printer\x1b]0;x\x07";
    const std::string message = formatError([&] { LoadProduct(deep); });
    // The message stays short however long the path is, and control characters appear as \x
    // escapes instead of reaching a terminal raw.
    EXPECT_LT(message.size(), 300u) << message;
    EXPECT_EQ(message.find('\x1b'), std::string::npos);
    EXPECT_NE(message.find("printer\\x1B]0;x\\x07: is not a product directory"), std::string::npos) << message;
}

TEST(CompactPrinter, LoadsWithItsOwnFlavour) {
    // The compact product's flavour 8432 also shows as the default of feature 285, and it defines
    // fewer features than the demo.
    const ProductData compact = LoadProduct(kProducts / "compact");
    EXPECT_EQ(compact.GetCatalogue().facts.uiFlavour, 8432);
    EXPECT_EQ(findFeature(compact.GetCatalogue(), 285)->defaultValue, 8432);
    EXPECT_LT(compact.GetCatalogue().features.size(), LoadEmbeddedDemoProduct().GetCatalogue().features.size());
}

} // namespace
} // namespace kvcore
