// NetworkGuard: the one place where names are looked up and where every destination of a packet
// is checked, for every library that talks to a device (SNMP, HTTP, connection attempts).
//
// Normally names go to the system resolver. When the environment variable KV_NET_HOSTS is set
// (tests set it), the guard is closed: names are answered only from the hosts table in that file
// (lines "ADDRESS NAME [NAME...]", '#' starts a comment; an empty value means no names at all),
// no resolver is ever asked, and any address outside loopback (127.0.0.0/8, ::1) is refused with
// ExceptionNetworkRefused naming it. Nothing leaves the machine while the guard is closed.
#pragma once

#include "kvutil/korvanexception.h"

#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <vector>

KV_DEFINE_EXCEPTION(ExceptionNetworkRefused);
KV_DEFINE_EXCEPTION(ExceptionNetwork);

// One socket address (IPv4 or IPv6) with an optional port.
class NetworkAddress {
public:
    NetworkAddress() = default;
    // Numeric addresses only ("127.0.0.5", "::1"); nothing for a name or malformed text.
    static std::optional<NetworkAddress> ParseNumeric(const std::string& text, unsigned short port = 0);
    static NetworkAddress FromSockaddr(const sockaddr* address, socklen_t length);

    int Family() const { return storage_.ss_family; }
    unsigned short Port() const;
    void SetPort(unsigned short port);
    bool IsLoopback() const;
    // The numeric address without the port ("127.0.0.5", "::1").
    std::string ToString() const;
    const sockaddr* Data() const { return reinterpret_cast<const sockaddr*>(&storage_); }
    socklen_t Length() const { return length_; }

private:
    sockaddr_storage storage_{};
    socklen_t length_ = 0;
};

// "host", "host:port", "[v6]:port" or "v6" split into host and port (0 when none is given).
struct HostAndPort {
    std::string host;
    unsigned short port = 0;
};

class NetworkGuard {
public:
    static constexpr const char* kHostsVariable = "KV_NET_HOSTS";

    // True while KV_NET_HOSTS is set.
    static bool IsClosed();

    // Splits "host[:port]"; throws ExceptionInvalidArgument for an empty host or a bad port.
    static HostAndPort SplitHostAndPort(const std::string& text);

    // Every address of a name or numeric address, each one already allowed as a destination.
    // Throws ExceptionNetwork when the name is unknown, ExceptionNetworkRefused when an address
    // may not be used.
    static std::vector<NetworkAddress> Resolve(const std::string& host, unsigned short port = 0);
    // The first address Resolve gives.
    static NetworkAddress ResolveOne(const std::string& host, unsigned short port = 0);

    // The name of an address, or nothing when none is known. Asks no resolver while closed.
    static std::optional<std::string> ReverseLookup(const NetworkAddress& address);

    // Throws ExceptionNetworkRefused when nothing may be sent to the address.
    static void CheckDestination(const NetworkAddress& address);
};
