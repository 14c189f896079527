// The user's current settings as a file.
//
// Format (UTF-8 text, one setting a line, parents before their contents):
//   # comment lines and blank lines are ignored
//   version 1
//   Duplex = LongEdge            option: the value's name; "none" for 5001; @11070 "text" for a
//                                user-defined value
//   ?Staple = none               a leading '?' marks a setting that is not specified
//   Copies = 3                   integer; Booleans are true / false; ranges 1..5; lengths 210000um
//   JobName = "Quarterly \"Q3\"" string, with \" \\ \n \t escapes; bytes as hex: 0x0a1b
//   Destinations = [2]           a list of values and its number of items
//   Destinations[1]/Tray = Tray2 a feature inside an item; groups are written as Group = {}
// Features are named by their catalogue names (or #number).
#pragma once

#include "kvcore/datamodel.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kvcore {

// What a load could not apply, one entry per line ("line 7: unknown feature 'Foo'").
struct JobSettingsLoadReport {
    std::vector<std::string> problems;
    bool IsComplete() const { return problems.empty(); }
};

class JobSettingsFile {
public:
    static constexpr int kVersion = 1;

    static std::string Serialize(DataModel& model);
    // Applies, in one committed transaction, every line it understands and reports every line it
    // does not. Throws ExceptionJobSettingsFile, changing nothing, when the content lacks the
    // version line or has a newer version.
    static JobSettingsLoadReport Apply(DataModel& model, std::string_view content);

    // Written to a temporary file beside the target and renamed over it. Throws ExceptionFileIo.
    static void Save(DataModel& model, const std::filesystem::path& file);
    // Throws ExceptionFileIo when the file cannot be read; otherwise as Apply.
    static JobSettingsLoadReport Load(DataModel& model, const std::filesystem::path& file);
};

} // namespace kvcore
