// PrintingDevice: one printer on the network, identified over SNMP (system group, Host
// Resources device table, Printer MIB colorants and media paths).
#pragma once

#include "kvutil/ckstring.h"

#include <chrono>
#include <string>

namespace kvcoms {

class PrintingDevice {
public:
    // How the device is reached. 0: not over the network (nothing is asked); 7: the cloud print
    // entry of the discovery list (nothing is asked either).
    enum ConnectionKind { kNotNetworked = 0, kNetwork = 1, kCloudPrint = 7 };

    explicit PrintingDevice(CKString address, int connectionKind = kNetwork);

    const CKString& GetAddress() const { return address_; }
    int GetConnectionKind() const { return connectionKind_; }
    void SetCommunity(std::string community) { community_ = std::move(community); }
    // Bounds the whole identification: a device that does not answer costs at most this.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // Asks the device who it is. True when it answered; the identity below is then filled.
    bool GetIdentification();

    // The model (Host Resources device description of the printer), empty when not given.
    const CKString& GetModelString() const { return model_; }
    // The system description.
    const CKString& GetDescription() const { return description_; }
    // The system name the device gives itself.
    const CKString& GetSystemName() const { return systemName_; }
    bool IsKorvanDevice() const { return korvan_; }
    bool SupportsColorPrinting() const { return color_; }
    bool CanDuplex() const { return duplex_; }

    // The maker's devices name the maker in their model or system description.
    static bool NamesKorvan(const CKString& text);

private:
    CKString address_;
    int connectionKind_;
    std::string community_ = "public";
    std::chrono::milliseconds timeout_{3000};
    CKString model_;
    CKString description_;
    CKString systemName_;
    bool korvan_ = false;
    bool color_ = false;
    bool duplex_ = false;
};

} // namespace kvcoms
