/*
 * Reads a device's installed finishing options and fax over SNMP and reports them as pairs of
 * feature name and value. Run fills the features_ and values_ vectors, and GetFeatureValuePairs
 * copies them out. Run therefore has to be called before the pairs mean anything.
 */
#include "kvcore/autoconfig.h"

#include "kvutil/snmpsession.h"

namespace {

constexpr const char* kFinisherTypes = "1.3.6.1.2.1.43.30.1.1.2"; // finDeviceType
constexpr const char* kHrDeviceTypes = "1.3.6.1.2.1.25.3.2.1.2";  // hrDeviceType
constexpr const char* kHrDeviceModem = "1.3.6.1.2.1.25.3.1.14";
constexpr long long kStitcher = 3;
constexpr long long kPuncher = 8;

constexpr int kOutputDeliveryUnit = 263;
constexpr int kHolePunchUnit = 264;
constexpr int kFaxUnit = 266;

// Names used when no product data is given, or when its catalogue has no definition for the id. An
// unknown id gives an empty name.
const wchar_t* fixedName(int feature) {
    switch (feature) {
    case kOutputDeliveryUnit: return L"OutputDeliveryUnit";
    case kHolePunchUnit: return L"HolePunchUnit";
    case kFaxUnit: return L"FaxUnit";
    default: return L"";
    }
}

} // namespace

AutoConfig::AutoConfig(CKString deviceAddress) : address_(std::move(deviceAddress)) {}

// A definition in the catalogue takes precedence over the fixed name. The first definition with a
// matching id wins.
CKString AutoConfig::FeatureName(int feature, const kvcore::ProductData* product) {
    if (product != nullptr) {
        for (const kvcore::FeatureDefinition& definition : product->GetCatalogue().features) {
            if (definition.id == feature) {
                return CKString::FromUtf8(definition.name);
            }
        }
    }
    return fixedName(feature);
}

// The first and last arguments are unused. A blank deviceAddress falls back to the address given
// at construction.
void AutoConfig::Run(int, const CKString& deviceAddress, const kvcore::ProductData* product, int) {
    features_.clear();
    values_.clear();
    setAnswered(false);
    const CKString& address = deviceAddress.IsBlank() ? address_ : deviceAddress;
    SnmpSessionOptions options;
    options.community = GetCommunity();
    options.requestTimeout = GetTimeout();
    try {
        SnmpSession session(address.ToUtf8(), options, GetTimeout());
        const auto finishers = session.Walk(kFinisherTypes);
        // When the finisher table is absent, the device counts as not answering and no pairs are
        // reported.
        if (!finishers) {
            return;
        }
        setAnswered(true);
        bool stapler = false;
        bool puncher = false;
        for (const auto& [row, value] : *finishers) {
            stapler = stapler || (value.kind == SnmpValue::Kind::Integer && value.integer == kStitcher);
            puncher = puncher || (value.kind == SnmpValue::Kind::Integer && value.integer == kPuncher);
        }
        bool fax = false;
        if (const auto devices = session.Walk(kHrDeviceTypes)) {
            for (const auto& [row, value] : *devices) {
                // A host resources device counts as fax when its type value is an OID equal to
                // kHrDeviceModem.
                fax = fax || (value.kind == SnmpValue::Kind::Oid && value.text == kHrDeviceModem);
            }
        }
        const auto add = [&](int feature, bool installed) {
            features_.push_back(FeatureName(feature, product));
            values_.push_back(installed ? L"Installed" : L"NotInstalled");
        };
        // Once answered, exactly three pairs are reported, always in this order, with the value
        // "Installed" or "NotInstalled".
        add(kOutputDeliveryUnit, stapler);
        add(kHolePunchUnit, puncher);
        add(kFaxUnit, fax);
    } catch (const KorvanException&) {
        setAnswered(false);
    }
}

void AutoConfig::GetFeatureValuePairs(std::vector<CKString>& features, std::vector<CKString>& values) const {
    features = features_;
    values = values_;
}
