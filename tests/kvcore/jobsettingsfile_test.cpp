/*
 * Checks that job settings survive a save to disk and a load into another data model, that a text
 * document with lines that cannot be applied is still applied line by line with each problem
 * reported, and that a document without a usable version line throws and changes nothing. The
 * fixture builds a catalogue and data model from the shared test helpers, and changeEverything
 * gives every kind of setting a non-default value before a round trip.
 */
#include "testcatalogue.h"

#include "kvcore/datamodelexception.h"
#include "kvcore/jobsettingsfile.h"
#include "kvutil/simplefile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace kvtest;
using kvcore::JobSettingsFile;

namespace {

class JobSettings : public ::testing::Test {
protected:
    kvcore::ProductCatalogue catalogue = makeCatalogue();
    kvcore::DataModel model{catalogue, makeStrings(catalogue)};
    ListOfFeaturesRef settings = model.GetCurrentSettings();
    // KV_HOME must be set in the environment; the settings files go in its jobsettings folder,
    // which SetUp creates.
    std::filesystem::path folder = std::filesystem::path(std::getenv("KV_HOME")) / "jobsettings";

    void SetUp() override { std::filesystem::create_directories(folder); }

    // Covers each feature kind the file format must write: option, unspecified flag, option given
    // by a display string with a quote and newline, string with a tab, backslash and non-ASCII
    // letter, bytes including 0 and 0xff, range, dimension in inches, an option under a context
    // path, a list item, and option and string list entries.
    void changeEverything() {
        settings.GetOptionFeature(FeatureId(kJobType)).SetValue(ValueId(7891));
        settings.GetOptionFeature(FeatureId(kStaple)).SetIsSpecified(false);
        settings.GetOptionFeature(FeatureId(kPaper)).SetValue(ValueId::FromDisplayString(L"Letterhead \"90g\"\n"));
        settings.GetStringFeature(FeatureId(kJobName)).SetValue(L"Tab\tand \\ slash é");
        const unsigned char secret[] = {0, 0x7f, 0xff};
        settings.GetBytesFeature(FeatureId(kPasscode)).SetValue(ByteBuffer(secret, 3));
        settings.GetRangeFeature(FeatureId(kPages)).SetValue(2, 9);
        settings.GetDimensionFeature(FeatureId(kWidth)).SetValue(Dimension(11, Dimension::kInches));
        settings.GetOptionFeature(FeatureIdWithContext(FeatureId(kOutputGroup)).PushFeature(FeatureId(kOutput)))
            .SetValue(ValueId(5952));
        // Reached through the model's list of features for kMailbox rather than through settings.
        ListOfValuesRef items = model.GetListOfFeatures(FeatureId(kMailbox)).GetListOfValues(FeatureId(kMailboxItems));
        items.GetItem(items.CreateItem()).GetOptionFeature(FeatureId(kItemColor)).SetValue(ValueId(7002));
        ListOfValuesRef codes = settings.GetListOfValues(FeatureId(kCodes));
        codes.CreateOptionFeature().SetValue(ValueId(10329));
        settings.GetListOfValues(FeatureId(kPhrases)).CreateStringFeature().SetValue(L"more vivid");
    }
};

TEST_F(JobSettings, SaveAndLoadGiveBackTheSameSettings) {
    changeEverything();
    const std::filesystem::path file = folder / "job.settings";
    JobSettingsFile::Save(model, file);

    kvcore::DataModel other(catalogue, makeStrings(catalogue));
    Recorder recorder;
    // Counts bundles reaching JobType in the loading model; the later check of exactly one means
    // Load delivers that change as a single bundle.
    other.RegisterFeatureObserver(recorder, DataModelIds::kCurrentSettings, FeatureId(kJobType),
                                  DataModelIds::kPriorityHandler);
    const kvcore::JobSettingsLoadReport report = JobSettingsFile::Load(other, file);
    EXPECT_TRUE(report.IsComplete()) << report.problems.front();
    // Comparing the serialized text checks every setting at once, the escaped strings and bytes
    // included.
    EXPECT_EQ(JobSettingsFile::Serialize(other), JobSettingsFile::Serialize(model));
    EXPECT_EQ(recorder.bundles.size(), 1u);
    // Only the saved file may remain in the folder, so Save must leave no temporary file behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "job.settings") << "left behind";
    }
}

TEST_F(JobSettings, LinesThatCannotBeAppliedAreReportedAndTheRestIsLoaded) {
    struct Case {
        const char* line;
        const char* problem;
    };
    const Case cases[] = {
        {"Colour = Vivid", "unknown feature 'Colour'"},
        {"Duplex = Sideways", "feature 'Duplex' has no value 'Sideways'"},
        {"Copies = many", "bad value 'many' for 'Copies'"},
        {"JobName = \"unterminated", "bad value"},
        {"Passcode = 0xzz", "bad value"},
        {"Mailbox/MailboxItems[5]/ItemColor = Mono", "no setting 'Mailbox/MailboxItems[5]/ItemColor'"},
        {"Duplex LongEdge", "expected <feature> = <value>"},
        {"Duplex = @11070 \"custom\"", "feature 'Duplex' has no value 11070"},
    };
    std::string content = "version 1\nCopies = 5\n";
    for (const Case& c : cases) {
        content += std::string(c.line) + "\n";
    }
    // Placed after all the bad lines to show that applying continues past them.
    content += "Booklet = true\n";

    const kvcore::JobSettingsLoadReport report = JobSettingsFile::Apply(model, content);
    ASSERT_EQ(report.problems.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NE(report.problems[i].find("line " + std::to_string(i + 3) + ": "), std::string::npos)
            << report.problems[i];
        EXPECT_NE(report.problems[i].find(cases[i].problem), std::string::npos) << report.problems[i];
    }
    int copies = 0;
    bool booklet = false;
    settings.GetIntegerFeature(FeatureId(kCopies)).GetValue(copies);
    settings.GetBooleanFeature(FeatureId(kBooklet)).GetValue(booklet);
    EXPECT_EQ(copies, 5);
    EXPECT_TRUE(booklet);
}

TEST_F(JobSettings, FilesWithoutAUsableVersionChangeNothing) {
    const std::string before = JobSettingsFile::Serialize(model);
    // An empty document, one with no version line, an unsupported version number and a non-numeric
    // one; the Copies = 5 lines must not be applied when the version check throws.
    for (const char* content : {"", "Copies = 5\n", "version 2\nCopies = 5\n", "version x\n"}) {
        EXPECT_THROW(JobSettingsFile::Apply(model, content), ExceptionJobSettingsFile) << content;
    }
    EXPECT_EQ(JobSettingsFile::Serialize(model), before);
    // A file that cannot be read throws ExceptionFileIo rather than ExceptionJobSettingsFile.
    EXPECT_THROW(JobSettingsFile::Load(model, folder / "missing.settings"), ExceptionFileIo);
}

} // namespace
