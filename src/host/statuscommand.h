// `kvgui status ADDRESS[:PORT]`: asks one printer for its status the way the device list does
// (identification, product data for its model, then SNMP or the bidirectional service) and
// prints it for a person, or as JSON; `--render FILE` draws the list's row for it.
#pragma once

#include <string>
#include <vector>

namespace kvhost {

int RunStatusCommand(const std::vector<std::string>& args);

} // namespace kvhost
