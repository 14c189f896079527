/*
 * Shared device-status helpers: resetReadings sets the four ink levels to kLevelUnknown, empties
 * trays and alerts and marks the device unanswered before a new reading. MapTrayName matches a
 * tray name from the device against the values of the paper tray feature, by name or display
 * string, ignoring case and anything that is not a letter or digit.
 */
#include "kvcore/devicestatus.h"

#include <cwctype>

namespace {

constexpr int kPaperTrayFeature = 193;

std::wstring lettersAndDigits(const std::wstring& text) {
    std::wstring result;
    for (wchar_t c : text) {
        if (std::iswalnum(c)) {
            result += static_cast<wchar_t>(std::towlower(c));
        }
    }
    return result;
}

} // namespace

void DeviceStatus::resetReadings() {
    black_ = cyan_ = magenta_ = yellow_ = kLevelUnknown;
    trays_.clear();
    alerts_.clear();
    setAnswered(false);
}

int DeviceStatus::MapTrayName(const CKString& name, const kvcore::ProductData* product) {
    const std::wstring wanted = lettersAndDigits(name.str());
    // Without a product or with a name that has no letters or digits, and likewise when nothing
    // matches, 5001 is returned.
    if (product == nullptr || wanted.empty()) {
        return 5001;
    }
    for (const kvcore::FeatureDefinition& feature : product->GetCatalogue().features) {
        if (feature.id != kPaperTrayFeature) {
            continue;
        }
        for (const kvcore::ValueDefinition& value : feature.values) {
            // For example "Tray 1" and "TRAY-1" both reduce to "tray1" and match.
            if (lettersAndDigits(CKString::FromUtf8(value.name).str()) == wanted ||
                (!value.displayString.empty() && lettersAndDigits(value.displayString) == wanted)) {
                return value.id;
            }
        }
    }
    return 5001;
}
