// PrintingDevice: one printer as the device list keeps it. Identification runs in the
// communications library, reached through the delay loader; the rest is plain data.
#pragma once

#include "kvguiexport.h"
#include "kvutil/ckstring.h"

#include <chrono>
#include <string>

class KVGUI_EXPORT PrintingDevice {
public:
    // 0: not networked; 7: the cloud print entry. Neither is ever asked anything.
    enum ConnectionKind { kNotNetworked = 0, kNetwork = 1, kCloudPrint = 7 };

    PrintingDevice() = default;
    explicit PrintingDevice(CKString address, int connectionKind = kNetwork);

    // Asks the device who it is (bounded by the timeout). True when it answered. Throws
    // ExceptionDelayLoadDllLoadFailure when the communications library cannot be loaded.
    bool GetIdentification();

    const CKString& GetAddress() const { return address_; }
    int GetConnectionKind() const { return connectionKind_; }
    const std::string& GetCommunity() const { return community_; }
    void SetCommunity(std::string community) { community_ = std::move(community); }
    std::chrono::milliseconds GetTimeout() const { return timeout_; }
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    const CKString& GetModelString() const { return model_; }
    const CKString& GetDescription() const { return description_; }
    const CKString& GetSystemName() const { return systemName_; }
    const CKString& GetDNSName() const { return dnsName_; }
    void SetDNSName(CKString name) { dnsName_ = std::move(name); }
    // A name to show: the DNS name, else the system name, else the address.
    CKString GetDisplayName() const;

    bool IsKorvanDevice() const { return korvan_; }
    bool SupportsColorPrinting() const { return color_; }
    void SetSupportsColorPrinting(bool color) { color_ = color; }
    bool CanDuplex() const { return duplex_; }
    // Entered by hand (shown with its own picture).
    bool IsManuallyEntered() const { return manual_; }
    void SetManuallyEntered(bool manual) { manual_ = manual; }

private:
    CKString address_;
    int connectionKind_ = kNetwork;
    std::string community_ = "public";
    std::chrono::milliseconds timeout_{3000};
    CKString model_;
    CKString description_;
    CKString systemName_;
    CKString dnsName_;
    bool korvan_ = false;
    bool color_ = false;
    bool duplex_ = false;
    bool manual_ = false;
};
