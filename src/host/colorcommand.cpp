/*
 * Implements the colour subcommand. parse turns the arguments into Options, reading phrase files
 * and number lists on the way. run then checks the output path and the phrases before decoding the
 * input, adjusts the picture stripe by stripe through the colour library, encodes it and replaces
 * the output file in one step. Usage mistakes surface as UsageError and exit with 2, other
 * failures with 1. adjust is public and independent of Options: it takes only the picture and
 * phrases that have already been filtered.
 */
#include "colorcommand.h"

#include "atomicfile.h"
#include "colorlibrary/cp_natlang.h"
#include "imageerror.h"
#include "imagereader.h"
#include "imagewriter.h"
#include "inputfile.h"
#include "kvutil/messagetext.h"
#include "phraseexplainer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace kvhost {

namespace {

// Exact counts that parseNumbers demands for --curve and --sliders.
constexpr std::size_t kCurveValues = 19;
constexpr std::size_t kSliderValues = 6;
// Rows per unit of work handed to a thread; a 1000-row picture makes 16 stripes, the last of 40
// rows.
constexpr int kStripeRows = 64;

// Phrases are a few words; a phrase file is a list of them.
constexpr std::size_t kMaxPhraseBytes = 1024;
constexpr std::size_t kMaxPhraseFileBytes = std::size_t{1} << 20;

// A message line never carries more than this of outside text, even when it quotes several parts.
constexpr std::size_t kMessageLimit = 4 * kvutil::kMessageQuoteLimit;

std::string quotedPhrase(const std::string& phrase) { return "\"" + kvutil::PrintableText(phrase) + "\""; }

// One command-line option, written "--name value" or "--name=value".
struct Option {
    std::string name;
    std::optional<std::string> attached; // the part after '='
};

// Only arguments that start with "--" and contain '=' are split, at the first '='. "--curve=1,2"
// gives the name "--curve" and the value "1,2", while "-h=x" stays whole and so becomes an unknown
// option.
Option splitOption(const std::string& argument) {
    const std::size_t equals = argument.find('=');
    if (argument.rfind("--", 0) != 0 || equals == std::string::npos) {
        return {argument, std::nullopt};
    }
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

// Takes the attached value if there is one; otherwise it consumes the next argument by advancing
// the caller's index, so parse's loop skips it.
std::string valueOf(const Option& option, const std::vector<std::string>& arguments, std::size_t& i) {
    if (option.attached) {
        return *option.attached;
    }
    if (i + 1 >= arguments.size()) {
        // parse turns invalid_argument into UsageError.
        throw std::invalid_argument(option.name + " needs a value");
    }
    return arguments[++i];
}

void noValue(const Option& option) {
    if (option.attached) {
        throw std::invalid_argument(option.name + " takes no value");
    }
}

// One stripe of rows through the colour library, in place.
void adjustRows(RgbImage& image, int firstRow, int rows, const char* const* phrases, const float* curve,
                const float* sliders) {
    // Start of the stripe in the interleaved RGB buffer, at 3 bytes per pixel with no row padding.
    unsigned char* base = image.rgb.data() + static_cast<std::size_t>(firstRow) * image.width * 3;
    // Input and output point at the same interleaved bytes, at the red, green and blue offsets.
    unsigned char* planes[3] = {base, base + 1, base + 2};
    cp_adjust_image(planes, planes, 3, static_cast<long>(rows) * image.width, image.width, 0, curve, sliders, phrases);
}

void showProgressUntil(const std::atomic<int>& rowsDone, int totalRows) {
    for (;;) {
        const int done = rowsDone.load();
        // 100LL keeps the product from overflowing int on tall pictures; 500 of 1000 rows prints "
        // 50%". The \r rewrites the same terminal line.
        std::fprintf(stderr, "\rkvgui color: %3d%%", static_cast<int>(100LL * done / totalRows));
        // Polls rather than waits, so the last report is always 100% followed by a newline.
        if (done >= totalRows) {
            std::fputs("\n", stderr);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace

const char* ColorCommand::usage() {
    return "usage: kvgui color IN OUT --phrase \"make reds a lot more vivid\" [--phrase ...] [--phrases "
           "FILE]\n"
           "                   [--curve F0,...,F18] [--sliders S0,...,S5] [--skip-invalid]\n"
           "       kvgui color --explain \"PHRASE\"\n"
           "\n"
           "Adjusts the colours of a PNG or JPEG picture by short English phrases of the form\n"
           "[make] [adjective] colours magnitude adjustment, for example \"make light greens a little\n"
           "more vivid\". The picture keeps its size and orientation; OUT is .png, .jpg or .jpeg.\n"
           "\n"
           "  --phrase P        a phrase; phrases apply in the order given\n"
           "  --phrases FILE    phrases one per line (blank lines and lines starting with # are skipped)\n"
           "  --curve ...       19 numbers: tone curve and the six vertex colours\n"
           "  --sliders ...     6 numbers: lightness, contrast, midtones, red, green and blue curves\n"
           "  --skip-invalid    leave out phrases that are not understood instead of stopping\n"
           "  --explain P       show how a phrase is read and stop\n";
}

// Splits at every comma and needs every item to be a whole float, so "1,,2" fails on the empty
// item and "1x" on its trailing text. strtof skips leading whitespace, so " 1" is accepted but "1
// " is not.
std::vector<float> ColorCommand::parseNumbers(const std::string& option, const std::string& text, std::size_t count) {
    std::vector<float> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        errno = 0;
        const float value = std::strtof(item.c_str(), &end);
        const std::string shown = "'" + kvutil::PrintableText(item) + "'";
        if (item.empty() || end != item.c_str() + item.size() || std::isnan(value)) {
            throw UsageError(option + ": " + shown + " is not a number");
        }
        // Numbers too small for a float become (nearly) zero, which is what they mean here.
        if (std::isinf(value) || (errno == ERANGE && std::fabs(value) >= 1.0F)) {
            // So 1e50, which overflows to infinity, is rejected, while 1e-50 passes.
            throw UsageError(option + ": " + shown + " is out of range");
        }
        numbers.push_back(value);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // The count is checked after all items are parsed, so the message can report how many were
    // given.
    if (numbers.size() != count) {
        throw UsageError(option + " needs " + std::to_string(count) + " comma-separated numbers, not " +
                         std::to_string(numbers.size()));
    }
    return numbers;
}

// Appends the file's usable lines to phrases, after any phrases already given with --phrase, which
// keeps the command-line order. Line numbers count every line, skipped ones included, so they
// match an editor's.
void ColorCommand::readPhraseFile(const std::string& path, std::vector<std::string>& phrases) {
    const std::vector<std::uint8_t> bytes = InputFile::readAtMost(path, kMaxPhraseFileBytes, "phrase file");
    const std::string text(bytes.begin(), bytes.end());
    std::size_t start = 0;
    // A final newline ends the loop without producing an empty last line.
    for (int number = 1; start < text.size(); ++number) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string::npos ? text.size() : newline;
        // At most one byte past the limit is copied, which is enough to detect an overlong line
        // without copying it whole.
        std::string line = text.substr(start, std::min(end - start, kMaxPhraseBytes + 1));
        if (end - start > kMaxPhraseBytes) {
            throw ImageError("phrase file " + InputFile::quoted(path) + ": line " + std::to_string(number) +
                             " is longer than " + std::to_string(kMaxPhraseBytes) + " bytes");
        }
        start = end + 1;
        // Strips the CR of CRLF files.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t first = line.find_first_not_of(" \t");
        // Lines holding only spaces and tabs, or whose first other character is '#', are skipped;
        // kept lines keep their leading spaces.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        phrases.push_back(line);
    }
    if (bytes.size() > kMaxPhraseFileBytes) {
        throw ImageError("phrase file " + InputFile::quoted(path) + " is larger than 1 MiB");
    }
}

// Options apply in order, so a later --curve or --sliders replaces an earlier one while phrases
// accumulate. Any argument that is "-" or does not start with '-' is a file name. Exactly two are
// required unless --help or --explain was seen, in which case the files are not checked.
ColorCommand::Options ColorCommand::parse(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> files;
    try {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const Option option = splitOption(arguments[i]);
            const std::string& a = option.name;
            if (a == "--help" || a == "-h") {
                noValue(option);
                options.help = true;
            } else if (a == "--phrase") {
                options.phrases.push_back(valueOf(option, arguments, i));
            } else if (a == "--phrases") {
                readPhraseFile(valueOf(option, arguments, i), options.phrases);
            } else if (a == "--curve") {
                options.curve = parseNumbers(a, valueOf(option, arguments, i), kCurveValues);
            } else if (a == "--sliders") {
                options.sliders = parseNumbers(a, valueOf(option, arguments, i), kSliderValues);
            } else if (a == "--explain") {
                options.explain = valueOf(option, arguments, i);
            } else if (a == "--skip-invalid") {
                noValue(option);
                options.skipInvalid = true;
            } else if (a.size() > 1 && a[0] == '-') {
                throw UsageError("unknown option '" + kvutil::PrintableText(a) + "'");
            } else {
                files.push_back(arguments[i]);
            }
        }
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
    }
    if (options.help || options.explain) {
        return options;
    }
    if (files.size() != 2) {
        throw UsageError("needs an input and an output picture");
    }
    options.input = files[0];
    options.output = files[1];
    return options;
}

// Each phrase is checked by PhraseExplainer, where an empty problem text means it is understood.
// Without --skip-invalid the first bad phrase stops the command before the picture is read. With
// it, the phrase is reported on standard error and left out, which may leave no phrases at all.
std::vector<std::string> ColorCommand::usablePhrases(const Options& options) {
    std::vector<std::string> usable;
    for (const std::string& phrase : options.phrases) {
        const std::string problem = PhraseExplainer::problem(phrase);
        if (problem.empty()) {
            usable.push_back(phrase);
        } else if (options.skipInvalid) {
            const std::string line = "skipping " + quotedPhrase(phrase) + ": " + problem;
            std::fprintf(stderr, "kvgui color: %s\n", kvutil::PrintableText(line, kMessageLimit).c_str());
        } else {
            throw ImageError("phrase " + quotedPhrase(phrase) + " not understood: " + problem);
        }
    }
    return usable;
}

// Runs before the picture is decoded, so a bad output name fails quickly. Comparing device and
// inode catches the same file under another spelling or a hard link; when the output does not
// exist yet, stat fails and the check passes.
void ColorCommand::checkOutput(const Options& options) {
    if (!ImageWriter::formatForPath(options.output)) {
        throw UsageError("cannot tell the output format from " + InputFile::quoted(options.output) +
                         " (use .png, .jpg or .jpeg)");
    }
    struct stat in {};
    struct stat out {};
    if (stat(options.input.c_str(), &in) == 0 && stat(options.output.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
        in.st_ino == out.st_ino) {
        throw ImageError("the output would replace the input picture " + InputFile::quoted(options.input));
    }
}

// The colour library gets a null-terminated array of C strings, or nullptr when there are no
// phrases; the pointers refer into phrases, which outlives the call. An empty curve or slider list
// is likewise passed as nullptr.
void ColorCommand::adjust(RgbImage& image, const std::vector<std::string>& phrases, const std::vector<float>& curve,
                          const std::vector<float>& sliders, bool showProgress) {
    std::vector<const char*> phraseList;
    for (const std::string& phrase : phrases) {
        phraseList.push_back(phrase.c_str());
    }
    phraseList.push_back(nullptr);
    const char* const* phrasesArgument = phrases.empty() ? nullptr : phraseList.data();
    const float* curveArgument = curve.empty() ? nullptr : curve.data();
    const float* slidersArgument = sliders.empty() ? nullptr : sliders.data();

    const int stripes = (image.height + kStripeRows - 1) / kStripeRows;
    // hardware_concurrency may report 0, hence the floor of 1; there are never more workers than
    // stripes.
    const int workers = std::max(1, std::min<int>(stripes, static_cast<int>(std::thread::hardware_concurrency())));
    std::atomic<int> nextStripe{0};
    std::atomic<int> rowsDone{0};
    auto work = [&] {
        // Each fetch of nextStripe hands a stripe to exactly one thread; stripes cover disjoint
        // rows, so threads never write the same bytes.
        for (int stripe = nextStripe++; stripe < stripes; stripe = nextStripe++) {
            const int first = stripe * kStripeRows;
            const int rows = std::min(kStripeRows, image.height - first);
            adjustRows(image, first, rows, phrasesArgument, curveArgument, slidersArgument);
            rowsDone += rows;
        }
    };
    // The jthreads join when threads goes out of scope, so adjust returns only after every stripe
    // is done.
    std::vector<std::jthread> threads;
    // The calling thread is the last worker, except when it shows progress; then one more thread
    // takes its place.
    for (int i = 1; i < workers; ++i) {
        threads.emplace_back(work);
    }
    if (showProgress) {
        threads.emplace_back(work);
        showProgressUntil(rowsDone, image.height);
    } else {
        work();
    }
}

// The output name and the phrases are checked before the picture is read. The result is encoded
// completely before the output file is touched, so a failure leaves any existing output unchanged.
// --explain returns 1 for a phrase it could not read.
int ColorCommand::run(const std::vector<std::string>& arguments) {
    try {
        const Options options = parse(arguments);
        if (options.help) {
            std::fputs(usage(), stdout);
            return 0;
        }
        if (options.explain) {
            const PhraseExplainer::Explanation explanation = PhraseExplainer::explain(*options.explain);
            std::fputs(explanation.text.c_str(), stdout);
            return explanation.understood ? 0 : 1;
        }
        checkOutput(options);
        const std::vector<std::string> phrases = usablePhrases(options);
        RgbImage image = ImageReader().readFile(options.input);
        // Progress is shown only when standard error is a terminal.
        adjust(image, phrases, options.curve, options.sliders, isatty(STDERR_FILENO) != 0);
        // checkOutput has already made sure formatForPath yields a format, so the dereference has
        // a value.
        const std::vector<std::uint8_t> bytes = ImageWriter::encode(image, *ImageWriter::formatForPath(options.output));
        AtomicFile output(options.output);
        output.write(bytes);
        output.commit();
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "kvgui color: %s (try kvgui color --help)\n",
                     kvutil::PrintableText(e.what(), kMessageLimit).c_str());
        return 2;
    } catch (const std::exception& e) {
        // The parts quoted from outside are escaped already; this keeps whatever a library said on one line.
        std::fprintf(stderr, "kvgui color: %s\n", kvutil::PrintableText(e.what(), kMessageLimit).c_str());
        return 1;
    }
}

} // namespace kvhost
