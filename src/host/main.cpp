// kvgui: the command-line host of the printer driver's user-interface module.
#include "colorcommand.h"
#include "describecommand.h"
#include "kvutil/messagetext.h"
#include "productcommand.h"
#include "statuscommand.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: kvgui [--help] [--version] <command> [options]\n"
    "\n"
    "Runs the printer driver's user-interface module the way the driver's host does.\n"
    "\n"
    "commands:\n"
    "  color IN OUT --phrase P   adjust the colours of a PNG or JPEG picture by phrases such as\n"
    "                            \"make reds a lot more vivid\" (kvgui color --help)\n"
    "  describe [OPTIONS]        print the UI description the module picks for a product, mode,\n"
    "                            workflow and explorer context (kvgui describe --help)\n"
    "  product [DIR]             load a printer product (the built-in demo printer without DIR)\n"
    "                            and list its facts and current settings\n"
    "  status ADDRESS[:PORT]     ask a printer for its status: consumables, trays, alerts and\n"
    "                            installed options (kvgui status --help)\n"
    "\n"
    "options:\n"
    "  --help       show this text\n"
    "  --version    show the version\n";

} // namespace

int main(int argc, char** argv) {
    // With no command, the usage text goes to stdout and the exit status is 0, the same as for
    // --help.
    if (argc < 2) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Only argv[1] is examined here; everything after it goes to the command unchanged, as a
    // vector of strings.
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arg == "--version") {
        // KV_VERSION must expand to a C string for this %s.
        std::printf("kvgui %s\n", KV_VERSION);
        return 0;
    }
    if (arg == "color") {
        // Each command's return value becomes the process exit status.
        return kvhost::ColorCommand().run(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (arg == "describe") {
        return kvhost::RunDescribeCommand(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (arg == "status") {
        return kvhost::RunStatusCommand(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (arg == "product") {
        return kvhost::RunProductCommand(std::vector<std::string>(argv + 2, argv + argc));
    }
    // The unknown word goes through PrintableText before it is printed. Exit status 2 marks a
    // usage error, which is how the status command's usage text describes 2.
    std::fprintf(stderr, "kvgui: unknown command or option '%s' (try --help)\n", kvutil::PrintableText(arg).c_str());
    return 2;
}
