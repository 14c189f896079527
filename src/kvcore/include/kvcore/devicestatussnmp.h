// DeviceStatusSNMP: status over SNMP v2c from the Printer MIB (RFC 3805) and the Host Resources
// MIB (RFC 2790): marker supplies and their colorants, input trays, the alert table and the
// device status.
#pragma once

#include "kvcore/devicestatus.h"
#include "kvutil/ckstring.h"

class DeviceStatusSNMP : public DeviceStatus {
public:
    DeviceStatusSNMP(void* context, CKString model, CKString deviceAddress, int mode);

    // deviceAddress: "host[:port]". Never throws: a device that cannot be reached answers
    // nothing (Answered() false, readings at their defaults).
    void Run(int mode, const CKString& deviceAddress, const kvcore::ProductData* product, int flags) override;

    const CKString& GetModel() const { return model_; }

    // A supply's level in percent from the Printer MIB's level and maximum capacity: the
    // special values -1, -2 and -3 pass through, other levels are clamped to 0..100.
    static int SupplyPercent(long long level, long long maxCapacity);
    // A tray's level in percent: -3 (some paper) passes through, unknown is 101.
    static int TrayPercent(long long level, long long maxCapacity);

private:
    CKString model_;
    CKString address_;
};
