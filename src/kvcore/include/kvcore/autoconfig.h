// AutoConfig: reads which options a device has installed, over SNMP, as feature/value pairs
// named after the product's catalogue: finisher with stapler (feature 263), hole punch (264),
// fax (266). The value is the name of the feature's "Installed" or "NotInstalled" value.
//
// Where it looks: the Finisher MIB's device types (RFC 3806: stitcher 3 for stapling, puncher 8)
// and the Host Resources device table (a device of type modem is the fax unit).
#pragma once

#include "kvcore/threadedbidi.h"
#include "kvutil/ckstring.h"

#include <vector>

class AutoConfig : public ThreadedBidi {
public:
    explicit AutoConfig(CKString deviceAddress);

    void Run(int mode, const CKString& deviceAddress, const kvcore::ProductData* product, int flags) override;

    // Two parallel lists: feature names and their values.
    void GetFeatureValuePairs(std::vector<CKString>& features, std::vector<CKString>& values) const;

    // The catalogue name of a feature (the fixed English name when the product lacks it).
    static CKString FeatureName(int feature, const kvcore::ProductData* product);

private:
    CKString address_;
    std::vector<CKString> features_;
    std::vector<CKString> values_;
};
