#pragma once

#include "rgbimage.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvhost {

// `kvgui color`: colour by words on the user's own pictures.
class ColorCommand {
public:
    // Runs the command on the arguments after "color"; returns the exit status.
    int run(const std::vector<std::string>& arguments);

    static const char* usage();

    // Applies phrases, curve table and sliders to the picture, in row stripes on every core.
    // With showProgress a progress line goes to standard error.
    static void adjust(RgbImage& image, const std::vector<std::string>& phrases, const std::vector<float>& curve,
                       const std::vector<float>& sliders, bool showProgress);

private:
    struct Options {
        std::string input;
        std::string output;
        std::vector<std::string> phrases;
        std::vector<float> curve;
        std::vector<float> sliders;
        std::optional<std::string> explain;
        bool skipInvalid = false;
        bool help = false;
    };

    // Wrong use of the command: the message is shown with a hint to --help.
    class UsageError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static Options parse(const std::vector<std::string>& arguments);
    static std::vector<float> parseNumbers(const std::string& option, const std::string& text, std::size_t count);
    static void readPhraseFile(const std::string& path, std::vector<std::string>& phrases);
    static std::vector<std::string> usablePhrases(const Options& options);
    static void checkOutput(const Options& options);
};

} // namespace kvhost
