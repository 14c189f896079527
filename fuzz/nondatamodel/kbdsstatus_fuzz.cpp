// Reads a status document of the bidirectional service the way the status worker does: whatever
// the bytes, the reading stays in its bounds and a refused document changes nothing.
#include "nondatamodel/devicestatusinterpreter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool levelInBounds(int level) { return level >= -3 && level <= 100; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DeviceStatusReading reading;
    reading.black = 17;
    const bool read = DeviceStatusInterpreter::InterpretKbdsDocument(
        std::string_view(reinterpret_cast<const char*>(data), size), nullptr, L"model", reading);
    if (!read && reading.black != 17) {
        std::abort();
    }
    if (reading.state != 0 && reading.state != 1 && reading.state != 3) {
        std::abort();
    }
    if (!levelInBounds(reading.black) || !levelInBounds(reading.cyan) || !levelInBounds(reading.magenta) ||
        !levelInBounds(reading.yellow) || reading.trays.size() > DeviceStatusInterpreter::kMaxTrays) {
        std::abort();
    }
    for (const DeviceStatus::_TrayState& tray : reading.trays) {
        if (tray.level < -3 || tray.level > 101) {
            std::abort();
        }
    }
    return 0;
}
