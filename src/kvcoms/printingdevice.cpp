/*
 * Identifies a printer over SNMP. One Get fetches the system description, the system name and the
 * first device description. Two walks then derive the colour and duplex flags. Texts pass through
 * deviceText, which bounds their length, repairs the encoding and trims them. GetIdentification
 * overwrites the identity fields on each successful call.
 */
#include "kvcoms/printingdevice.h"

#include "kvutil/snmpsession.h"

namespace kvcoms {

namespace {

constexpr const char* kSysDescr = "1.3.6.1.2.1.1.1.0";
constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";
// hrDeviceDescr of the first device, which a printer gives as its model.
constexpr const char* kHrDeviceDescr1 = "1.3.6.1.2.1.25.3.2.1.3.1";
// prtMarkerColorantValue: "black", "cyan", ...
constexpr const char* kColorantValues = "1.3.6.1.2.1.43.12.1.1.4";
// prtMediaPathType: 3 long-edge duplex, 4 short-edge duplex.
constexpr const char* kMediaPathTypes = "1.3.6.1.2.1.43.13.4.1.9";
constexpr std::size_t kMaxText = 512;

// Gives an empty text when the OID is absent or its value is not a string, so a device that
// answers with another type shows nothing for that field.
CKString deviceText(const std::map<std::string, SnmpValue>& values, const char* oid) {
    const auto found = values.find(oid);
    if (found == values.end() || found->second.kind != SnmpValue::Kind::String) {
        return {};
    }
    // The text is cut to 512 bytes before the conversion. The conversion can then double the size,
    // because each byte of 0x80 or above becomes two bytes.
    std::string text = found->second.text.substr(0, kMaxText);
    if (!CKString::IsValidUtf8(text)) {
        // Devices send Latin-1 as often as UTF-8.
        std::string converted;
        for (unsigned char c : text) {
            if (c < 0x80) {
                converted += static_cast<char>(c);
            } else {
                // Each high byte is encoded as two UTF-8 bytes. For example 0xE9 becomes 0xC3
                // (0xC0|3) followed by 0xA9 (0x80|0x29).
                converted += static_cast<char>(0xC0 | (c >> 6));
                converted += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        text = converted;
    }
    CKString result = CKString::FromUtf8(text);
    result.TrimLeft();
    result.TrimRight();
    return result;
}

} // namespace

PrintingDevice::PrintingDevice(CKString address, int connectionKind)
    : address_(std::move(address)), connectionKind_(connectionKind) {}

bool PrintingDevice::NamesKorvan(const CKString& text) {
    CKString upper = text;
    upper.MakeUpper();
    // Case-insensitive substring test, done by uppercasing a copy of the text.
    return upper.Find(L"KORVAN") >= 0;
}

bool PrintingDevice::GetIdentification() {
    if (connectionKind_ == kNotNetworked || connectionKind_ == kCloudPrint) {
        return false;
    }
    SnmpSessionOptions options;
    options.community = community_;
    options.requestTimeout = timeout_;
    try {
        SnmpSession session(address_.ToUtf8(), options, timeout_);
        const auto system = session.Get({kSysDescr, kSysName, kHrDeviceDescr1});
        // An empty result means the device answered nothing useful, which counts as not
        // identified.
        if (!system || system->empty()) {
            return false;
        }
        description_ = deviceText(*system, kSysDescr);
        systemName_ = deviceText(*system, kSysName);
        model_ = deviceText(*system, kHrDeviceDescr1);
        korvan_ = NamesKorvan(model_) || NamesKorvan(description_);

        color_ = false;
        if (const auto colorants = session.Walk(kColorantValues)) {
            for (const auto& [index, value] : *colorants) {
                CKString name = CKString::FromUtf8(value.text);
                name.MakeUpper();
                // The colorant name must equal one of the three names exactly, ignoring case. A
                // single match is enough. When the walk yields nothing, the device is taken as
                // monochrome, yet the identification still succeeds.
                if (name == L"CYAN" || name == L"MAGENTA" || name == L"YELLOW") {
                    color_ = true;
                }
            }
        }
        duplex_ = false;
        if (const auto paths = session.Walk(kMediaPathTypes)) {
            for (const auto& [index, value] : *paths) {
                // Any media path of type 3 or 4 marks the device as duplex. Values that are not
                // integers are ignored.
                if (value.kind == SnmpValue::Kind::Integer && (value.integer == 3 || value.integer == 4)) {
                    duplex_ = true;
                }
            }
        }
        return true;
    } catch (const KorvanException&) {
        // Refused or unknown addresses answer nothing, like a silent device.
        return false;
    }
}

} // namespace kvcoms
