// `kvgui color` run as a user runs it.
#include "hosttesting.h"

#include "colorcommand.h"
#include "colorlibrary/cp_natlang.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <initializer_list>
#include <string>

using namespace hosttest;
using kvhost::ImageFormat;
using kvhost::ImageReader;
using kvhost::ImageWriter;
using kvhost::RgbImage;
namespace fs = std::filesystem;

namespace {

struct Result {
    int status;
    std::string output; // standard output and standard error together
};

// Wraps the argument in single quotes for the shell and turns each embedded quote into '\''
// (close, escaped quote, reopen), so it's becomes 'it'\''s' and no character is interpreted by the
// shell.
std::string quoted(const std::string& argument) {
    std::string q = "'";
    for (char c : argument) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Runs the program through the shell and collects everything it prints; status is the exit code,
// or -1 when the process did not exit normally.
Result kvgui(std::initializer_list<std::string> arguments) {
    std::string command = quoted(KVGUI_PROGRAM);
    for (const std::string& a : arguments) {
        command += " " + quoted(a);
    }
    // Sends standard error into the same pipe, so error messages land in output together with
    // normal output.
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Result result{-1, {}};
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        result.output += buffer;
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class ColorCommand : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratchFolder();
        png_ = folder_ / "in.png";
        jpeg_ = folder_ / "in.jpg";
        RgbImage jpegPicture = testPicture(48, 32);
        // Adds exactly one marker to the JPEG so the metadata test can check that the output
        // carries the same single marker with identical data.
        jpegPicture.markers.push_back({0xE1, {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8}});
        writeBytes(png_, ImageWriter::encode(testPicture(37, 150, true), ImageFormat::Png));
        writeBytes(jpeg_, ImageWriter::encode(jpegPicture, ImageFormat::Jpeg));
    }

    std::string path(const char* name) const { return (folder_ / name).string(); }
    // Names are sorted so tests can compare against a fixed list whatever order the directory
    // iterator yields.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_, png_, jpeg_;
};

TEST_F(ColorCommand, AdjustsAPngAsTheLibraryDoesAndKeepsSizeAndAlpha) {
    const std::vector<std::uint8_t> before = readBytes(png_);
    const Result r = kvgui({"color", png_.string(), path("out.png"), "--phrase", "make reds a lot more vivid",
                            "--phrase", "grays more warm"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readBytes(png_), before) << "the input is never touched";

    RgbImage expected = ImageReader().decode(before);
    // Each plane pointer starts at the R, G or B byte of the interleaved buffer; passing the same
    // array as source and destination adjusts expected in place, giving the bytes one
    // single-threaded library call produces for the whole 37 by 150 picture.
    unsigned char* planes[3] = {expected.rgb.data(), expected.rgb.data() + 1, expected.rgb.data() + 2};
    const char* phrases[] = {"make reds a lot more vivid", "grays more warm", nullptr};
    cp_adjust_image(planes, planes, 3, 37L * 150, 37, 0, nullptr, nullptr, phrases);

    const RgbImage out = ImageReader().readFile(path("out.png"));
    EXPECT_EQ(out.width, 37);
    EXPECT_EQ(out.height, 150);
    // Guards against a vacuous match: the phrases must really change the pixels, or the equality
    // with expected below would prove nothing.
    EXPECT_NE(out.rgb, ImageReader().decode(before).rgb);
    EXPECT_EQ(out.rgb, expected.rgb) << "stripes on several threads give the same bytes as one call";
    EXPECT_EQ(out.alpha, expected.alpha);
}

TEST_F(ColorCommand, AdjustsAJpegAndKeepsItsMetadata) {
    const Result r = kvgui({"color", jpeg_.string(), path("out.jpeg"), "--phrase", "colors a lot more lighter",
                            "--curve", "0,1,0,0,0,1,0,0,0,1,0,1,1,1,0,1,1,1,0", "--sliders", "0.1,0,0,0,0,0"});
    ASSERT_EQ(r.status, 0) << r.output;
    const RgbImage in = ImageReader().readFile(jpeg_.string());
    const RgbImage out = ImageReader().readFile(path("out.jpeg"));
    EXPECT_EQ(out.width, in.width);
    EXPECT_EQ(out.height, in.height);
    // Summing every channel byte is a coarse brightness measure; the lighter phrase plus the first
    // slider must raise it.
    long sumIn = 0, sumOut = 0;
    for (std::size_t i = 0; i < in.rgb.size(); ++i) {
        sumIn += in.rgb[i];
        sumOut += out.rgb[i];
    }
    EXPECT_GT(sumOut, sumIn) << "lighter";
    ASSERT_EQ(out.markers.size(), 1u);
    EXPECT_EQ(out.markers[0].data, in.markers[0].data);
}

TEST_F(ColorCommand, ReadsPhrasesFromAFileAndConvertsFormats) {
    writeBytes(path("phrases.txt"), std::vector<std::uint8_t>{});
    {
        std::ofstream phrases(path("phrases.txt"));
        // The file mixes a comment line, an empty line, a CRLF line ending and a whitespace-only
        // line; the run must still succeed, so all of these are accepted.
        phrases << "# warm it up\n\nmake reds a lot more red\r\n   \nblues less blue\n";
    }
    const Result r = kvgui({"color", png_.string(), path("out.jpg"), "--phrases", path("phrases.txt")});
    ASSERT_EQ(r.status, 0) << r.output;
    // The .jpg extension picks the output format, so a PNG input is written as JPEG with its width
    // kept.
    EXPECT_EQ(ImageReader().readFile(path("out.jpg")).width, 37);
}

TEST_F(ColorCommand, ExplainsHowAPhraseIsRead) {
    const Result good = kvgui({"color", "--explain", "Make all colors except skintones slightly less saturated"});
    EXPECT_EQ(good.status, 0);
    EXPECT_NE(good.output.find("adjective:  non\n"), std::string::npos) << good.output;
    EXPECT_NE(good.output.find("color:      skintone colors\n"), std::string::npos);
    EXPECT_NE(good.output.find("magnitude:  slightly less\n"), std::string::npos);
    EXPECT_NE(good.output.find("adjustment: colorful\n"), std::string::npos);
    // The expected weight is matched as printed, to four decimals.
    EXPECT_NE(good.output.find("weight:     -0.0243\n"), std::string::npos);

    const struct {
        const char* phrase;
        const char* says;
    } bad[] = {
        {"MAKE reds more red", "expected colours to change (such as \"reds\", \"skin tones\", \"colors\") at \"MAKE"},
        {"make reds lighter", "expected how much (such as \"more\", \"a little less\", \"completely\") at \"lighter\""},
        {"reds more lighterish",
         "expected what to change (such as \"vivid\", \"lighter\", \"warm\") at \"lighterish\""},
        {"reds more", "expected what to change (such as \"vivid\", \"lighter\", \"warm\") at the end of the phrase"},
        {"   ", "the phrase is empty"},
    };
    // Every rejected phrase exits with status 1 and names what was expected and where reading
    // stopped.
    for (const auto& c : bad) {
        const Result r = kvgui({"color", "--explain", c.phrase});
        EXPECT_EQ(r.status, 1) << c.phrase;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST_F(ColorCommand, PhraseNotUnderstoodStopsUnlessSkipped) {
    // Without --skip-invalid one bad phrase aborts the whole run before any output file is
    // written.
    const Result stopped = kvgui({"color", png_.string(), path("out.png"), "--phrase", "make reds lighter"});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.output,
              "kvgui color: phrase \"make reds lighter\" not understood: expected how much (such as \"more\", \"a "
              "little less\", \"completely\") at \"lighter\"\n");
    EXPECT_FALSE(fs::exists(path("out.png")));

    // With --skip-invalid the bad phrase is reported and dropped, and the remaining valid phrase
    // is still applied.
    const Result skipped = kvgui({"color", png_.string(), path("out.png"), "--phrase", "make reds lighter", "--phrase",
                                  "reds more lighter", "--skip-invalid"});
    EXPECT_EQ(skipped.status, 0);
    EXPECT_NE(skipped.output.find("skipping \"make reds lighter\""), std::string::npos);
    EXPECT_TRUE(fs::exists(path("out.png")));
}

// Usage mistakes exit with 2 and failures while reading or writing exit with 1; each case must
// print exactly one line starting with the command prefix.
TEST_F(ColorCommand, BadInputGivesOneLineAndNoOutput) {
    writeBytes(path("truncated.png"), [&] {
        std::vector<std::uint8_t> bytes = readBytes(png_);
        bytes.resize(bytes.size() / 2);
        return bytes;
    }());
    writeBytes(path("text.png"), {'h', 'e', 'l', 'l', 'o'});
    // Preloaded so the checks after the loop can show that no failing case overwrote or removed an
    // existing output.
    writeBytes(path("out.png"), {1, 2, 3}); // an earlier result must survive a failed run
    const std::string in = png_.string();
    const std::string out = path("out.png");
    const struct {
        std::initializer_list<std::string> arguments;
        int status;
        std::string says;
    } cases[] = {
        {{"color", in, out, "--bogus"}, 2, "unknown option '--bogus'"},
        {{"color", in}, 2, "needs an input and an output picture"},
        {{"color", in, out, "--phrase"}, 2, "--phrase needs a value"},
        {{"color", in, out, "--curve", "1,2,3"}, 2, "--curve needs 19 comma-separated numbers, not 3"},
        {{"color", in, out, "--sliders", "0,0,0,x,0,0"}, 2, "--sliders: 'x' is not a number"},
        {{"color", in, out, "--sliders", "0,0,0,1e99,0,0"}, 2, "--sliders: '1e99' is out of range"},
        {{"color", in, out, "--sliders", "0,0,0,-1e39,0,0"}, 2, "--sliders: '-1e39' is out of range"},
        {{"color", in, out, "--sliders", "0,0,0,nan,0,0"}, 2, "--sliders: 'nan' is not a number"},
        {{"color", in, out, "--sliders=0,0"}, 2, "--sliders needs 6 comma-separated numbers, not 2"},
        {{"color", in, out, "--skip-invalid=yes"}, 2, "--skip-invalid takes no value"},
        {{"color", in, out, "--bogus=1"}, 2, "unknown option '--bogus'"},
        {{"color", in, out, "--sliders", "0,0,,0,0,0"}, 2, "--sliders: '' is not a number"},
        {{"color", in, path("out.gif")}, 2, "cannot tell the output format"},
        {{"color", path("missing.png"), out}, 1, "cannot open"},
        {{"color", path("truncated.png"), out}, 1, "unreadable PNG"},
        {{"color", path("text.png"), out}, 1, "not a PNG or JPEG picture"},
        {{"color", in, out, "--phrases", path("missing.txt")}, 1, "cannot open phrase file"},
        {{"color", in, out, "--phrases", folder_.string()}, 1, "phrase file '" + folder_.string() + "' is a folder"},
        {{"color", in, out, "--phrases", "/dev/zero"}, 1, "phrase file '/dev/zero': line 1 is longer than 1024 bytes"},
        {{"color", folder_.string(), out}, 1, "picture '" + folder_.string() + "' is a folder, not a file"},
        {{"color", in, in, "--phrase", "reds more red"}, 1, "would replace the input"},
        {{"color", in, (folder_ / "no-such-folder" / "out.png").string()}, 1, "cannot create"},
    };
    // Taken before the loop so the input can be compared byte for byte once every case has run.
    const std::vector<std::uint8_t> input = readBytes(png_);
    for (const auto& c : cases) {
        const Result r = kvgui(c.arguments);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_EQ(r.output.rfind("kvgui color: ", 0), 0u) << r.output;
    }
    // Besides the input and the earlier output staying intact, the folder listing shows no
    // temporary file left over from the failed writes.
    EXPECT_EQ(readBytes(png_), input);
    EXPECT_EQ(readBytes(out), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(files(), (std::vector<std::string>{"in.jpg", "in.png", "out.png", "text.png", "truncated.png"}))
        << "no temporary file is left behind";
}

TEST_F(ColorCommand, OptionsTakeTheirValueAfterAnEqualsSignToo) {
    // A curve whose first value starts with '-' tests that a negative number is read as a value,
    // not as an option.
    const std::string curve = "-0.01,1,0,0,0,1,0,0,0,1,0,1,1,1,0,1,1,1,0";
    const Result spaced = kvgui({"color", png_.string(), path("spaced.png"), "--phrase", "reds a lot more vivid",
                                 "--curve", curve, "--sliders", "-0.5,0,0,0,0,1e-45"});
    ASSERT_EQ(spaced.status, 0) << spaced.output;
    const Result attached = kvgui({"color", png_.string(), path("attached.png"), "--phrase=reds a lot more vivid",
                                   "--curve=" + curve, "--sliders=-0.5,0,0,0,0,1e-45", "--skip-invalid"});
    ASSERT_EQ(attached.status, 0) << attached.output;
    // Both runs must give identical files, so --name=value and --name value are read the same way,
    // and --skip-invalid changes nothing when every phrase is valid.
    EXPECT_EQ(readBytes(path("attached.png")), readBytes(path("spaced.png")));
    // The value after '=' starts with '-' yet is taken as the phrase; status 1 means it reached
    // the phrase reader instead of failing as an unknown option with status 2.
    EXPECT_EQ(kvgui({"color", "--explain=-reds more red"}).status, 1) << "a value may start with '-'";
}

TEST_F(ColorCommand, MessagesEscapeControlCharactersAndCutLongQuotes) {
    // The phrase carries escape sequences and bell characters a terminal would act on, plus a CR
    // LF and a fake prefix that could pose as a second message line.
    const std::string hostile = "\x1b]0;owned\x07\x1b[2Jreds more red\r\nkvgui color: done";
    const Result r = kvgui({"color", png_.string(), path("out.png"), "--phrase", hostile});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\x07'), std::string::npos) << r.output;
    // The expected text shows the escaping form: each control byte is written as a backslash
    // escape such as \x1B, \x07, \r or \n inside the quotes.
    EXPECT_NE(r.output.find("\"\\x1B]0;owned\\x07\\x1B[2Jreds more red\\r\\nkvgui color: done\""), std::string::npos)
        << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;

    // About 100000 bytes long, so any message quoting it in full would far exceed the 1000-byte
    // limit checked below.
    const std::string longPhrase = "reds more " + std::string(100000, 'x');
    for (const auto& arguments : {std::vector<std::string>{"--phrase", longPhrase},
                                  std::vector<std::string>{"--phrase", longPhrase, "--skip-invalid"},
                                  std::vector<std::string>{"--bogus" + longPhrase}}) {
        std::string command = quoted(KVGUI_PROGRAM) + " color " + quoted(png_.string()) + " " + quoted(path("o.png"));
        for (const std::string& a : arguments) {
            command += " " + quoted(a);
        }
        // The redirection order matters: standard error is pointed at the pipe first, then
        // standard output is discarded, so only error messages are captured.
        FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
        std::string output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        pclose(pipe);
        // The quoted text must be cut and marked with an ellipsis, both for a phrase that fails
        // and for an unknown option name carrying the long text.
        EXPECT_LT(output.size(), 1000u) << output.substr(0, 300);
        EXPECT_NE(output.find("..."), std::string::npos) << output.substr(0, 300);
    }
    EXPECT_NE(kvgui({"color", "--explain", "\x1b[31mreds"}).output.find("\"\\x1B[31mreds\""), std::string::npos);
}

TEST_F(ColorCommand, AFullDiskNamesTheOutputNotItsTemporaryFile) {
    // A file size limit of 1 KiB makes every larger write fail as a full disk does.
    const std::string command = "trap '' XFSZ; ulimit -f 1; " + quoted(KVGUI_PROGRAM) + " color " +
                                quoted(png_.string()) + " " + quoted(path("out.png")) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    EXPECT_NE(pclose(pipe), 0);
    // The message must name the requested output path and give the system error text.
    EXPECT_EQ(output, "kvgui color: cannot write '" + path("out.png") + "': File too large\n");
    // Only the two inputs remain, so the partial temporary file is removed after the failed write.
    EXPECT_EQ(files(), (std::vector<std::string>{"in.jpg", "in.png"}));
}

TEST_F(ColorCommand, HelpListsTheCommand) {
    // The top-level help lists the command; the command's own help exits with 0 and lists its
    // options.
    EXPECT_NE(kvgui({"--help"}).output.find("color IN OUT"), std::string::npos);
    const Result help = kvgui({"color", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--skip-invalid"), std::string::npos);
}

} // namespace
