/*
 * Reads printer status over SNMP. Run asks for the device status value, then walks the colorant,
 * supplies, input and alert tables, turning them into ink percentages, tray states and alert
 * entries. toTable regroups each walk into a column to row map with rows in numeric order, and
 * integerAt and textAt read its cells with fallbacks for missing or mistyped values. When no entry
 * needs attention, a no-condition entry goes first. An exception from the session leaves the
 * device marked unanswered.
 */
#include "kvcore/devicestatussnmp.h"

#include "kvutil/snmpsession.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

constexpr const char* kHrDeviceStatus1 = "1.3.6.1.2.1.25.3.2.1.5.1";
constexpr const char* kSupplies = "1.3.6.1.2.1.43.11.1.1";  // prtMarkerSuppliesEntry
constexpr const char* kColorants = "1.3.6.1.2.1.43.12.1.1"; // prtMarkerColorantEntry
constexpr const char* kInputs = "1.3.6.1.2.1.43.8.2.1";     // prtInputEntry
constexpr const char* kAlerts = "1.3.6.1.2.1.43.18.1.1";    // prtAlertEntry
// Text taken from the device is cut to this many bytes.
constexpr std::size_t kMaxText = 256;

// Row indexes ("1.10" after "1.2") in the device's order.
struct RowLess {
    // Splits a row index on dots into numbers; comparing the vectors puts "1.2" ({1,2}) before
    // "1.10" ({1,10}), the reverse of plain string order.
    static std::vector<unsigned long> parts(const std::string& row) {
        std::vector<unsigned long> result;
        for (std::size_t start = 0; start < row.size();) {
            const std::size_t end = std::min(row.find('.', start), row.size());
            result.push_back(std::strtoul(row.c_str() + start, nullptr, 10));
            start = end + 1;
        }
        return result;
    }
    bool operator()(const std::string& a, const std::string& b) const { return parts(a) < parts(b); }
};

// A walked table as column -> row index -> value (the suffix "column.device.row").
using Table = std::map<int, std::map<std::string, SnmpValue, RowLess>>;

// The part of each suffix before the first dot is the column and the rest is the row, so "9.1.3"
// becomes column 9, row "1.3". Suffixes with no dot, a leading dot or more than six characters
// before it are skipped, and a failed walk gives an empty table.
Table toTable(const std::optional<std::vector<std::pair<std::string, SnmpValue>>>& walked) {
    Table table;
    if (!walked) {
        return table;
    }
    for (const auto& [suffix, value] : *walked) {
        const auto dot = suffix.find('.');
        if (dot == std::string::npos || dot == 0 || dot > 6) {
            continue;
        }
        table[std::stoi(suffix.substr(0, dot))][suffix.substr(dot + 1)] = value;
    }
    return table;
}

// Returns the fallback when the column or row is missing or the cell is not an integer.
long long integerAt(const Table& table, int column, const std::string& row, long long fallback) {
    const auto c = table.find(column);
    if (c == table.end()) {
        return fallback;
    }
    const auto r = c->second.find(row);
    return r != c->second.end() && r->second.kind == SnmpValue::Kind::Integer ? r->second.integer : fallback;
}

CKString textAt(const Table& table, int column, const std::string& row) {
    const auto c = table.find(column);
    if (c == table.end()) {
        return {};
    }
    const auto r = c->second.find(row);
    if (r == c->second.end() || r->second.kind != SnmpValue::Kind::String) {
        return {};
    }
    // Text that is not valid UTF-8 after the cut, which includes a character split at the limit,
    // becomes an empty string.
    const std::string text = r->second.text.substr(0, kMaxText);
    return CKString::IsValidUtf8(text) ? CKString::FromUtf8(text) : CKString();
}

// The availability and alert bits of a Printer MIB sub-unit status, as words.
CKString subUnitStatusText(long long status) {
    // A negative status, which is the fallback for a missing cell, gives no text.
    if (status < 0) {
        return {};
    }
    static const wchar_t* const availability[] = {L"ready",   L"standby",    L"active",      L"busy",
                                                  L"unknown", L"on request", L"unavailable", L"unknown"};
    // The low three bits pick the availability word; a critical alert wins over a warning, and
    // off-line is added after either. For example status 36 gives "unknown, off-line".
    CKString text = availability[status & 7];
    if ((status & 16) != 0) {
        text += L", critical alert";
    } else if ((status & 8) != 0) {
        text += L", warning";
    }
    if ((status & 32) != 0) {
        text += L", off-line";
    }
    return text;
}

// Only the device states that need attention become entries.
std::uint32_t deviceStatusCode(long long hrDeviceStatus) {
    // Returns 0 for states that need no entry, which Run takes as no alert.
    switch (hrDeviceStatus) {
    case 3: return DeviceStatus::kAlertWarning;
    case 5: return DeviceStatus::kAlertCritical;
    default: return 0;
    }
}

std::uint32_t alertSeverityCode(long long severity) {
    switch (severity) {
    case 3: return DeviceStatus::kAlertCritical;
    case 4:
    case 5: return DeviceStatus::kAlertWarning;
    default: return DeviceStatus::kAlertNone;
    }
}

// Clamps into the 32-bit range, so negative values become 0.
std::uint32_t word(long long value) {
    return static_cast<std::uint32_t>(std::clamp<long long>(value, 0, 0xFFFFFFFFLL));
}

} // namespace

DeviceStatusSNMP::DeviceStatusSNMP(void* context, CKString model, CKString deviceAddress, int mode)
    : DeviceStatus(context, mode), model_(std::move(model)), address_(std::move(deviceAddress)) {}

int DeviceStatusSNMP::SupplyPercent(long long level, long long maxCapacity) {
    // These sentinel levels are passed on as they are; other negative levels become kLevelUnknown.
    if (level == kLevelUnknown || level == kLevelNotReported || level == kLevelSomeRemaining) {
        return static_cast<int>(level);
    }
    if (level < 0) {
        return kLevelUnknown;
    }
    if (maxCapacity <= 0) {
        // Without a capacity the level cannot be a share; a device reporting percent uses 100.
        return kLevelUnknown;
    }
    // For example a level of 450 with a capacity of 600 gives 75, and a level above capacity is
    // clamped to 100.
    return static_cast<int>(std::clamp<long long>(level * 100 / maxCapacity, 0, 100));
}

int DeviceStatusSNMP::TrayPercent(long long level, long long maxCapacity) {
    if (level == kLevelSomeRemaining) {
        return kLevelSomeRemaining;
    }
    // A negative level, including the -2 used for a missing cell, or a missing capacity means the
    // tray level was not measured.
    if (level < 0 || maxCapacity <= 0) {
        return kTrayLevelNotMeasured;
    }
    return static_cast<int>(std::clamp<long long>(level * 100 / maxCapacity, 0, 100));
}

void DeviceStatusSNMP::Run(int, const CKString& deviceAddress, const kvcore::ProductData* product, int) {
    resetReadings();
    // A blank address falls back to the address given at construction.
    const CKString& address = deviceAddress.IsBlank() ? address_ : deviceAddress;
    SnmpSessionOptions options;
    options.community = GetCommunity();
    options.requestTimeout = GetTimeout();
    try {
        SnmpSession session(address.ToUtf8(), options, GetTimeout());
        const auto status = session.Get({kHrDeviceStatus1});
        // A device that gives no reply to the first request keeps the readings reset and stays
        // unanswered.
        if (!status) {
            return;
        }
        setAnswered(true);
        // Stays 0 when the device state is missing or not an integer; it is also carried in the
        // no-condition entry.
        long long deviceState = 0;
        if (const auto found = status->find(kHrDeviceStatus1);
            found != status->end() && found->second.kind == SnmpValue::Kind::Integer) {
            deviceState = found->second.integer;
            if (const std::uint32_t code = deviceStatusCode(deviceState); code != 0) {
                alerts_.push_back({code, 0, word(deviceState)});
            }
        }

        // Colorant names by colorant index, then each supply's level by the colorant it uses.
        const Table colorants = toTable(session.Walk(kColorants));
        const Table supplies = toTable(session.Walk(kSupplies));
        std::map<std::string, CKString> colorantByIndex;
        // Column 4 holds the colorant names, upper-cased so that the color checks below match
        // regardless of case.
        if (const auto values = colorants.find(4); values != colorants.end()) {
            for (const auto& [row, value] : values->second) {
                // Row "device.colorant"; the supplies table names colorants by the last part.
                const auto dot = row.rfind('.');
                CKString name = CKString::FromUtf8(value.text.substr(0, kMaxText));
                name.MakeUpper();
                colorantByIndex[row.substr(dot == std::string::npos ? 0 : dot + 1)] = name;
            }
        }
        // Column 9 holds each supply's level, column 3 its colorant index and column 8 its
        // capacity, where -1 for a missing cell makes the level unknown.
        if (const auto levels = supplies.find(9); levels != supplies.end()) {
            for (const auto& [row, value] : levels->second) {
                const long long colorant = integerAt(supplies, 3, row, 0);
                const auto name = colorantByIndex.find(std::to_string(colorant));
                // Supplies whose colorant has no name, or whose level is not an integer, are
                // skipped; colors other than the four are ignored, and a later row of the same
                // color overwrites an earlier one.
                if (name == colorantByIndex.end() || value.kind != SnmpValue::Kind::Integer) {
                    continue;
                }
                const int percent = SupplyPercent(value.integer, integerAt(supplies, 8, row, -1));
                if (name->second == L"BLACK") {
                    black_ = percent;
                } else if (name->second == L"CYAN") {
                    cyan_ = percent;
                } else if (name->second == L"MAGENTA") {
                    magenta_ = percent;
                } else if (name->second == L"YELLOW") {
                    yellow_ = percent;
                }
            }
        }

        const Table inputs = toTable(session.Walk(kInputs));
        // One tray per row of column 13, up to kMaxTrays; its level comes from columns 10 and 9,
        // status from column 11 and media size, type and color from columns 12, 21 and 22.
        if (const auto names = inputs.find(13); names != inputs.end()) {
            for (const auto& [row, value] : names->second) {
                if (trays_.size() >= kMaxTrays) {
                    break;
                }
                _TrayState tray;
                tray.name = textAt(inputs, 13, row);
                tray.trayValue = MapTrayName(tray.name, product);
                const long long capacity = integerAt(inputs, 9, row, -1);
                tray.level = TrayPercent(integerAt(inputs, 10, row, -2), capacity);
                // The capacity kept for the tray is clamped to 0 to 1000000, while the percentage
                // uses the raw value.
                tray.capacity = static_cast<int>(std::clamp<long long>(capacity, 0, 1000000));
                tray.trayStatus = subUnitStatusText(integerAt(inputs, 11, row, -1));
                tray.mediaSizeName = textAt(inputs, 12, row);
                tray.mediaType = textAt(inputs, 21, row);
                tray.mediaColor = textAt(inputs, 22, row);
                trays_.push_back(std::move(tray));
            }
        }

        const Table alerts = toTable(session.Walk(kAlerts));
        if (const auto severities = alerts.find(2); severities != alerts.end()) {
            for (const auto& [row, value] : severities->second) {
                // Stops at the first severity that is not an integer, or once kMaxAlerts entries
                // exist, counting an entry already added from the device state.
                if (alerts_.size() >= kMaxAlerts || value.kind != SnmpValue::Kind::Integer) {
                    break;
                }
                // Each entry holds the severity code and the values of columns 4 and 7, clamped to
                // 32 bits.
                alerts_.push_back({alertSeverityCode(value.integer), word(integerAt(alerts, 4, row, 0)),
                                   word(integerAt(alerts, 7, row, 0))});
            }
        }
        const bool needsAttention = std::any_of(alerts_.begin(), alerts_.end(), [](const AlertEntry& entry) {
            return entry[0] == kAlertCritical || entry[0] == kAlertWarning;
        });
        if (!needsAttention) {
            // Put first so that the no-condition entry, carrying the device state, leads the list
            // when nothing is critical or a warning.
            alerts_.insert(alerts_.begin(), AlertEntry{kAlertNoCondition, 0, word(deviceState)});
        }
    } catch (const KorvanException&) {
        // An address that may not or cannot be reached is a device that does not answer.
        setAnswered(false);
    }
    // Reached after an exception too, so completion is notified whether or not the reading
    // finished.
    notifyFinished(0);
}
