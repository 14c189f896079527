// DeviceStatusInterpreter: turns what the data model's status objects read from a device into
// the status fields of a device list element: the bidirectional service's XML document, the
// SNMP alert list and levels, and the installed options.
//
// Everything here is outside input: levels are clamped, tray records bounded, and a document
// that is too large, malformed or nested too deep is refused whole (the reading keeps its
// defaults).
#pragma once

#include "kvcore/devicestatus.h"
#include "kvutil/ckstring.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The status fields the worker fills, as one value.
struct DeviceStatusReading {
    int state = 0; // 0 answering, 1 warning, 3 critical (see DeviceListElement)
    int black = -1;
    int cyan = -1;
    int magenta = -1;
    int yellow = -1;
    std::vector<DeviceStatus::_TrayState> trays;
    bool stapling = false;
    bool punching = false;
    bool fax = false;
    bool faxEmailNotification = false;
};

class DeviceStatusInterpreter {
public:
    static constexpr std::size_t kMaxDocumentBytes = 1 << 20;
    static constexpr int kMaxDocumentDepth = 32;
    static constexpr std::size_t kMaxTrays = DeviceStatus::kMaxTrays;

    // Reads the service's document into reading (tray names mapped with the product, which may
    // be null). False, with reading untouched, when the
    // document is refused; a document without some collection leaves those fields untouched.
    static bool InterpretKbdsDocument(std::string_view document, const kvcore::ProductData* product,
                                      const CKString& modelName, DeviceStatusReading& reading);

    // The state from an SNMP alert list: the smallest code, starting from 9942; 9940 gives 3, a
    // code below 9941 otherwise 0, anything else (an empty list too) 1.
    static int StateFromAlertList(const std::vector<DeviceStatus::AlertEntry>& alerts);
    // An SNMP consumable level as the list keeps it: 0 to 100 as it is, -3 (some remaining) as
    // 100, anything else -1.
    static int LevelFromSnmp(int level);
    // A level written as text: a number rounded half up (0.499999 added, then truncated),
    // clamped to 0..100; -2 and -3 kept; false for -1 and anything that is not a number.
    static bool LevelFromText(const CKString& text, int& level);
    // A tray level written as text: like LevelFromText, but above 100 gives 101 (not measured)
    // and anything unreadable too.
    static int TrayLevelFromText(const CKString& text);

    // Options: an installed unit by the value a device reports for feature 263, 264 or 266.
    static bool doesSupportStapling(const CKString& value, const CKString& modelName);
    static bool doesSupportPunching(const CKString& value, const CKString& modelName);
    static bool IsInstalledValue(const CKString& value);
    // Applies AutoConfig's feature/value pairs; feature names are the catalogue's leaf names.
    static void ApplyFeatureValuePairs(const std::vector<CKString>& features, const std::vector<CKString>& values,
                                       const CKString& staplingFeature, const CKString& punchingFeature,
                                       const CKString& faxFeature, const CKString& modelName,
                                       DeviceStatusReading& reading);
};
