// ComsLibrary: the communications library's operations as the module calls them, each through
// its delay-loaded entry. Every call may throw ExceptionDelayLoadDllLoadFailure.
#pragma once

#include "kvcoms/kvcomsapi.h"
#include "kvutil/ckstring.h"

#include <chrono>
#include <string>

class ComsLibrary {
public:
    // The identity of the device at address; false when it did not answer in time.
    static bool Identify(const CKString& address, const std::string& community, int connectionKind,
                         std::chrono::milliseconds timeout, KvComsIdentity& identity);
    // CIPAddress::ConvertIPAddressToDNS
    static bool ConvertIPAddressToDNS(const CKString& address, CKString& name);
    // CIPAddress(address).Ping(timeout, attempts, answered)
    static bool Ping(const CKString& address, std::chrono::milliseconds timeout, int attempts, CKString& answered);
    // CIPAddress::ValidateIPFormat
    static bool ValidateIPFormat(const CKString& text, int version, bool allowPort);
};
