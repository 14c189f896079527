/*
 * Turns the bidirectional service's status XML, SNMP alert codes and levels, and option values
 * into a DeviceStatusReading. InterpretKbdsDocument first refuses bad input by size, parse failure
 * or nesting depth. It then runs the alert, colorant, tray and option readers over a copy of the
 * caller's reading. The level helpers share parseNumber and roundHalfUp, and every option helper
 * ends in IsInstalledValue.
 */
#include "nondatamodel/devicestatusinterpreter.h"

#include "kvutil/microsoftxmlparser.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <functional>

namespace {

using Node = MicrosoftXmlParser::Node;

// Returns the nesting depth counting node itself as 1, but never looks more than limit levels
// down. For a chain of d nested elements it returns the smaller of d and limit + 1. Sibling
// scanning stops once one branch has reached limit.
int depthBelow(const Node& node, int limit) {
    if (limit <= 0) {
        return 1;
    }
    int deepest = 0;
    for (const Node& child : node.GetChildren()) {
        deepest = std::max(deepest, depthBelow(child, limit - 1));
        if (deepest >= limit) {
            break;
        }
    }
    return deepest + 1;
}

CKString trimmedText(const Node& node) {
    CKString text = node.GetText();
    text.TrimLeft();
    text.TrimRight();
    return text;
}

// The first child element of that name (direct children only), or a null node.
Node childNamed(const Node& parent, const wchar_t* name) {
    for (const Node& child : parent.GetChildren()) {
        if (child.GetName() == name) {
            return child;
        }
    }
    return {};
}

// Accepts trimmed text only when wcstod consumes all of it, the result is finite and every
// character is a digit, '.', '-' or '+'. So " 42.5 " passes, while "1e2", "0x10" and "5%" fail.
bool parseNumber(const CKString& text, double& number) {
    CKString trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    if (trimmed.IsBlank()) {
        return false;
    }
    wchar_t* end = nullptr;
    number = std::wcstod(trimmed.GetString(), &end);
    // Only plain decimal numbers; "inf", "nan" and hexadecimal forms are not levels.
    if (end == nullptr || *end != L'\0' || !std::isfinite(number)) {
        return false;
    }
    for (wchar_t c : trimmed.str()) {
        if (!(std::iswdigit(c) || c == L'.' || c == L'-' || c == L'+')) {
            return false;
        }
    }
    return true;
}

int roundHalfUp(double number) {
    const double clamped = std::clamp(number, -1000.0, 1000.0);
    return static_cast<int>(clamped + 0.499999);
}

// A missing collection counts as answering (0). The first alert whose severity is exactly
// "critical" ends the scan with 3. Otherwise any "warning" gives 1, and other or absent severities
// are ignored.
void readAlerts(const MicrosoftXmlParser& document, DeviceStatusReading& reading) {
    const Node alerts = document.FindElement(L"alert-status-col");
    if (alerts.IsNull()) {
        reading.state = 0;
        return;
    }
    bool warning = false;
    for (const Node& alert : alerts.GetChildren()) {
        const CKString severity = trimmedText(childNamed(alert, L"alert-severity-level"));
        if (severity == L"critical") {
            reading.state = 3;
            return;
        }
        warning = warning || severity == L"warning";
    }
    reading.state = warning ? 1 : 0;
}

// Only colorants named exactly yellow, cyan, magenta, black, black1 or black2 are used. A level
// that LevelFromText refuses keeps that colour's previous value, and the special levels it keeps
// are stored as they are.
void readColorants(const MicrosoftXmlParser& document, DeviceStatusReading& reading) {
    const Node housings = document.FindElement(L"colorant-housing-col");
    int black1 = -1;
    int black2 = -1;
    for (const Node& housing : housings.GetChildren()) {
        const CKString colorant = trimmedText(childNamed(housing, L"colorant"));
        int level = 0;
        if (!DeviceStatusInterpreter::LevelFromText(childNamed(housing, L"colorant-level").GetText(), level)) {
            continue; // -1 or unreadable: no new level for this colorant
        }
        if (colorant == L"yellow") {
            reading.yellow = level;
        } else if (colorant == L"cyan") {
            reading.cyan = level;
        } else if (colorant == L"magenta") {
            reading.magenta = level;
        } else if (colorant == L"black") {
            reading.black = level;
        } else if (colorant == L"black1") {
            black1 = level;
        } else if (colorant == L"black2") {
            black2 = level;
        }
    }
    // Two black housings count as one consumable; only real levels are added.
    if (black1 >= 0 || black2 >= 0) {
        // A missing or special (negative) half counts as 0 and the sum is capped at 100: 60 and 70
        // give 100, and 40 with no black2 gives 40. This overwrites any plain black level read in
        // the loop.
        reading.black = std::min(100, std::max(black1, 0) + std::max(black2, 0));
    }
}

// Trays come from direct children of the collection in document order. The caller has already
// emptied reading.trays, so the result holds only this document's trays, at most kMaxTrays of
// them.
void readTrays(const MicrosoftXmlParser& document, const kvcore::ProductData* product, DeviceStatusReading& reading) {
    const Node trays = document.FindElement(L"input-trays-col");
    for (const Node& tray : trays.GetChildren()) {
        if (reading.trays.size() >= DeviceStatusInterpreter::kMaxTrays) {
            break;
        }
        DeviceStatus::_TrayState state;
        state.name = trimmedText(childNamed(tray, L"tray-name"));
        state.trayValue = DeviceStatus::MapTrayName(state.name, product);
        state.level = DeviceStatusInterpreter::TrayLevelFromText(childNamed(tray, L"tray-level").GetText());
        state.mediaType = trimmedText(tray.FindElement(L"media-type"));
        state.mediaColor = trimmedText(tray.FindElement(L"media-color"));
        state.mediaSizeName = trimmedText(tray.FindElement(L"media-size-name"));
        state.trayStatus = trimmedText(tray.FindElement(L"tray-status"));
        reading.trays.push_back(std::move(state));
    }
}

// Options are matched by element name and unknown ones are ignored. A later element with the same
// name overrides an earlier one.
void readOptions(const MicrosoftXmlParser& document, const CKString& model, DeviceStatusReading& reading) {
    const Node options = document.FindElement(L"installable-options-actual-col");
    for (const Node& option : options.GetChildren()) {
        const CKString name = option.GetName();
        const CKString value = trimmedText(option);
        if (name == L"installable-output-delivery-unit-actual") {
            reading.stapling = DeviceStatusInterpreter::doesSupportStapling(value, model);
        } else if (name == L"installable-hole-punch-unit-actual") {
            reading.punching = DeviceStatusInterpreter::doesSupportPunching(value, model);
        } else if (name == L"installable-fax-out-actual") {
            reading.fax = DeviceStatusInterpreter::IsInstalledValue(value);
        } else if (name == L"installable-fax-email-notification-actual") {
            reading.faxEmailNotification = DeviceStatusInterpreter::IsInstalledValue(value);
        }
    }
}

} // namespace

bool DeviceStatusInterpreter::InterpretKbdsDocument(std::string_view bytes, const kvcore::ProductData* product,
                                                    const CKString& modelName, DeviceStatusReading& reading) {
    if (bytes.empty() || bytes.size() > kMaxDocumentBytes) {
        return false;
    }
    MicrosoftXmlParser document;
    try {
        document.LoadFromBytes(bytes);
    } catch (const KorvanException&) {
        return false;
    }
    const Node root = document.GetDocumentElement();
    // The depth is asked for one level past the limit, so a document nested exactly
    // kMaxDocumentDepth levels deep (root counted as 1) passes and one level more is refused.
    // Deeper branches are never walked.
    if (root.IsNull() || depthBelow(root, kMaxDocumentDepth + 1) > kMaxDocumentDepth) {
        return false;
    }
    // All readers work on this copy, which is assigned back only at the end, so every refusal
    // above leaves reading as it was passed in.
    DeviceStatusReading read = reading;
    readAlerts(document, read);
    readColorants(document, read);
    // Trays are rebuilt on every accepted document, whereas colour and option fields keep their
    // values when the document lacks their collection.
    read.trays.clear();
    readTrays(document, product, read);
    readOptions(document, modelName, read);
    reading = std::move(read);
    return true;
}

// The smallest first field of any entry wins, and the critical check is made before the warning
// comparison.
int DeviceStatusInterpreter::StateFromAlertList(const std::vector<DeviceStatus::AlertEntry>& alerts) {
    std::uint32_t smallest = DeviceStatus::kAlertNone;
    for (const DeviceStatus::AlertEntry& entry : alerts) {
        smallest = std::min(smallest, entry[0]);
    }
    if (smallest == DeviceStatus::kAlertCritical) {
        return 3;
    }
    return smallest < DeviceStatus::kAlertWarning ? 0 : 1;
}

int DeviceStatusInterpreter::LevelFromSnmp(int level) {
    if (level >= 0 && level <= 100) {
        return level;
    }
    return level == DeviceStatus::kLevelSomeRemaining ? 100 : -1;
}

// rounded is used only for non-negative numbers, which are clamped: "150" gives 100 and "99.7"
// gives 100.
bool DeviceStatusInterpreter::LevelFromText(const CKString& text, int& level) {
    double number = 0;
    if (!parseNumber(text, number)) {
        return false;
    }
    const int rounded = roundHalfUp(number);
    if (number < 0) {
        // The special levels are whole numbers; -1 (not known) stores nothing.
        if (number == DeviceStatus::kLevelNotReported || number == DeviceStatus::kLevelSomeRemaining) {
            level = static_cast<int>(number);
            return true;
        }
        return false;
    }
    level = std::clamp(rounded, 0, 100);
    return true;
}

// Unreadable text, and negatives other than the some-remaining level, give not measured. Otherwise
// the rounded value is kept up to 100, so "100.4" gives 100 and "100.6" gives not measured.
int DeviceStatusInterpreter::TrayLevelFromText(const CKString& text) {
    double number = 0;
    if (!parseNumber(text, number)) {
        return DeviceStatus::kTrayLevelNotMeasured;
    }
    if (number < 0) {
        return number == DeviceStatus::kLevelSomeRemaining ? DeviceStatus::kLevelSomeRemaining
                                                           : DeviceStatus::kTrayLevelNotMeasured;
    }
    const int rounded = roundHalfUp(number);
    return rounded > 100 ? DeviceStatus::kTrayLevelNotMeasured : rounded;
}

// Only letters and digits, lowercased, are compared with the absent words. "Not Installed" and
// "not-installed" both become notinstalled and give false, as does a blank or punctuation-only
// value. Any other value, such as "Installed", gives true.
bool DeviceStatusInterpreter::IsInstalledValue(const CKString& value) {
    std::wstring letters;
    for (wchar_t c : value.str()) {
        if (std::iswalnum(c)) {
            letters += static_cast<wchar_t>(std::towlower(c));
        }
    }
    static const wchar_t* const absent[] = {L"", L"notinstalled", L"none", L"no", L"false", L"0", L"off"};
    return std::none_of(std::begin(absent), std::end(absent), [&](const wchar_t* word) { return letters == word; });
}

// The model name is not consulted; the value alone decides, here and for punching.
bool DeviceStatusInterpreter::doesSupportStapling(const CKString& value, const CKString&) {
    return IsInstalledValue(value);
}

bool DeviceStatusInterpreter::doesSupportPunching(const CKString& value, const CKString&) {
    return IsInstalledValue(value);
}

// The two lists are walked in step up to the shorter one. Each feature is tested against stapling,
// then punching, then fax, so the first matching name wins and a later pair for the same feature
// overrides an earlier one. Fields not named keep their values.
void DeviceStatusInterpreter::ApplyFeatureValuePairs(const std::vector<CKString>& features,
                                                     const std::vector<CKString>& values,
                                                     const CKString& staplingFeature, const CKString& punchingFeature,
                                                     const CKString& faxFeature, const CKString& modelName,
                                                     DeviceStatusReading& reading) {
    const std::size_t count = std::min(features.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (features[i] == staplingFeature) {
            reading.stapling = doesSupportStapling(values[i], modelName);
        } else if (features[i] == punchingFeature) {
            reading.punching = doesSupportPunching(values[i], modelName);
        } else if (features[i] == faxFeature) {
            reading.fax = IsInstalledValue(values[i]);
        }
    }
}
