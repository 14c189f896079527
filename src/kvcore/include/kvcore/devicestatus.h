// DeviceStatus: what a status query read from a device: consumable levels, paper trays and the
// alert list. DeviceStatusSNMP and DeviceStatusKBDS fill it.
//
// The alert list holds one entry of three 32-bit words per condition: the code, then the alert
// group and alert code the device gave (0 when none). Codes:
//   9939  nothing needs attention: the device answered with no critical or warning condition
//         (added once, first, only then)
//   9940  critical (Printer MIB alert severity critical; Host Resources device status "down")
//   9941  warning (alert severities warning and warningBinaryChangeEvent; device status "warning")
//   9942  an alert of any other severity
// A reader takes the smallest code, starting from 9942: 9940 means critical, a code below 9941
// otherwise means no alert, anything else (an empty list too: the device said nothing) a warning.
#pragma once

#include "kvcore/datasource.h"
#include "kvcore/messageonlywindow.h"
#include "kvcore/threadedbidi.h"
#include "kvutil/ckstring.h"

#include <array>
#include <cstdint>
#include <vector>

class DeviceStatus : public DataSource, public ThreadedBidi, public MessageOnlyWindow {
public:
    static constexpr std::uint32_t kAlertNoCondition = 9939;
    static constexpr std::uint32_t kAlertCritical = 9940;
    static constexpr std::uint32_t kAlertWarning = 9941;
    static constexpr std::uint32_t kAlertNone = 9942;
    // Levels: percent 0 to 100, or -1 not known, -2 not reported, -3 some remaining.
    static constexpr int kLevelUnknown = -1;
    static constexpr int kLevelNotReported = -2;
    static constexpr int kLevelSomeRemaining = -3;
    // Tray levels above 100 mean not measured.
    static constexpr int kTrayLevelNotMeasured = 101;
    // Device answers are outside input: no more trays or alerts than these are kept.
    static constexpr std::size_t kMaxTrays = 64;
    static constexpr std::size_t kMaxAlerts = 256;

    // One paper tray.
    struct _TrayState {
        CKString name;
        int trayValue = 5001; // the driver's tray value (feature 193), 5001 when none matches
        int level = kTrayLevelNotMeasured;
        int capacity = 0; // sheets, 0 when not known
        CKString mediaType;
        CKString mediaColor;
        CKString mediaSizeName;
        CKString trayStatus;
    };
    using AlertEntry = std::array<std::uint32_t, 3>;

    ~DeviceStatus() override = default;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"IObserver:ThreadedBidi:DeviceStatus"); }

    void* GetContextHandle() const { return context_; }
    int GetMode() const { return mode_; }

    int GetBlackLevel() const { return black_; }
    int GetCyanLevel() const { return cyan_; }
    int GetMagentaLevel() const { return magenta_; }
    int GetYellowLevel() const { return yellow_; }
    const std::vector<_TrayState>& GetTrays() const { return trays_; }
    const std::vector<AlertEntry>& GetAlertList() const { return alerts_; }

    // The driver's tray value for a tray name: the value of feature 193 whose name or display
    // text equals it, letters and digits compared without case ("tray-1" is Tray1).
    static int MapTrayName(const CKString& name, const kvcore::ProductData* product);

protected:
    DeviceStatus(void* context, int mode) : context_(context), mode_(mode) {}
    void resetReadings();

    int black_ = kLevelUnknown;
    int cyan_ = kLevelUnknown;
    int magenta_ = kLevelUnknown;
    int yellow_ = kLevelUnknown;
    std::vector<_TrayState> trays_;
    std::vector<AlertEntry> alerts_;

private:
    void* context_;
    int mode_;
};
