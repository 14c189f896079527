// CIPAddress: a device address as the user or the discovery gave it ("host" or "host:port"),
// with the lookups and the reachability test the device list needs. Every lookup and every
// connection attempt goes through NetworkGuard.
#pragma once

#include "kvutil/ckstring.h"

#include <chrono>

namespace kvcoms {

class CIPAddress {
public:
    // The port a reachability test knocks at when the address names none.
    static constexpr unsigned short kDefaultPingPort = 80;

    explicit CIPAddress(CKString address);

    const CKString& GetAddress() const { return address_; }

    // IP version 4 or 6 (0: either). allowPort accepts "a.b.c.d:port" and "[v6]:port".
    static bool ValidateIPFormat(const CKString& text, int version, bool allowPort);
    // The name of a numeric address (reverse lookup); false when none is known.
    static bool ConvertIPAddressToDNS(const CKString& address, CKString& name);
    // The numeric address of a name; false when the name is unknown or may not be reached.
    static bool ConvertDNSToIPAddress(const CKString& name, CKString& address);

    // Whether the host answers: up to `attempts` TCP connection attempts of at most `timeout`
    // each. A refused connection counts as an answer (the host is there); silence does not.
    // No raw sockets. answeredAddress receives the numeric address that answered.
    bool Ping(std::chrono::milliseconds timeout, int attempts, CKString& answeredAddress) const;

private:
    CKString address_;
};

} // namespace kvcoms
