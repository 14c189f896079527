/*
 * Turns host text into socket addresses and, while the hosts variable is set, limits every
 * resolved destination to loopback. SplitHostAndPort separates host and port. Resolve turns the
 * host into one or more NetworkAddress values, trying numeric text first and then either the hosts
 * table named by the variable or the system resolver. CheckDestination then refuses any
 * non-loopback result while the guard is closed, and ReverseLookup follows the same split between
 * table and resolver. NetworkAddress keeps a raw sockaddr in storage_ with its length_, and reads
 * family-specific fields by casting that storage.
 */
#include "kvutil/networkguard.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <netdb.h>
#include <sstream>

namespace {

// One parsed line of the hosts table: its address and its names, lowered so lookups ignore ASCII
// case.
struct HostsEntry {
    NetworkAddress address;
    std::vector<std::string> names;
};

// Lowers only A to Z, so non-ASCII bytes in names pass through unchanged and are compared byte for
// byte.
std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Read on every call: tests point the variable at different tables, and lookups are rare.
std::vector<HostsEntry> readHostsTable() {
    std::vector<HostsEntry> entries;
    const char* path = std::getenv(NetworkGuard::kHostsVariable);
    // An unset or empty variable gives an empty table; IsClosed still counts a set-but-empty
    // variable as closed, so Resolve then finds no names at all.
    if (path == nullptr || *path == '\0') {
        return entries;
    }
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // Everything after a '#' is a comment; a blank or comment-only line yields no address word
        // and is skipped.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string addressText;
        if (!(words >> addressText)) {
            continue;
        }
        std::optional<NetworkAddress> address = NetworkAddress::ParseNumeric(addressText);
        // A line whose first word is not a numeric address is skipped silently; an address line
        // with no names is kept but can never match a name.
        if (!address) {
            continue;
        }
        HostsEntry entry{*address, {}};
        for (std::string name; words >> name;) {
            entry.names.push_back(lowerAscii(name));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Compares the printed forms, so ports are ignored and an IPv4 address never equals its ::ffff:
// mapped IPv6 form.
bool sameAddress(const NetworkAddress& a, const NetworkAddress& b) { return a.ToString() == b.ToString(); }

} // namespace

std::optional<NetworkAddress> NetworkAddress::ParseNumeric(const std::string& text, unsigned short port) {
    NetworkAddress result;
    std::string host = text;
    // Square brackets around a literal are removed, so "[::1]" parses like "::1".
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    auto* v4 = reinterpret_cast<sockaddr_in*>(&result.storage_);
    // IPv4 is tried first, and IPv6 only when that fails; text that is neither, such as a host
    // name, gives nullopt.
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        result.length_ = sizeof(sockaddr_in);
        return result;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&result.storage_);
    if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        result.length_ = sizeof(sockaddr_in6);
        return result;
    }
    return std::nullopt;
}

NetworkAddress NetworkAddress::FromSockaddr(const sockaddr* address, socklen_t length) {
    NetworkAddress result;
    // Copies at most the storage size, so an oversized length is cut down and length_ records what
    // was actually copied.
    const auto size = static_cast<socklen_t>(std::min<std::size_t>(length, sizeof(result.storage_)));
    std::memcpy(&result.storage_, address, size);
    result.length_ = size;
    return result;
}

unsigned short NetworkAddress::Port() const {
    if (Family() == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in*>(&storage_)->sin_port);
    }
    if (Family() == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_port);
    }
    // Any family other than IPv4 or IPv6 has no port and reads as 0; SetPort likewise leaves it
    // alone.
    return 0;
}

void NetworkAddress::SetPort(unsigned short port) {
    if (Family() == AF_INET) {
        reinterpret_cast<sockaddr_in*>(&storage_)->sin_port = htons(port);
    } else if (Family() == AF_INET6) {
        reinterpret_cast<sockaddr_in6*>(&storage_)->sin6_port = htons(port);
    }
}

bool NetworkAddress::IsLoopback() const {
    if (Family() == AF_INET) {
        const auto host = ntohl(reinterpret_cast<const sockaddr_in*>(&storage_)->sin_addr.s_addr);
        return (host >> 24) == 127;
    }
    if (Family() == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&a)) {
            return true;
        }
        // An IPv4 loopback address written as IPv6 (::ffff:127.x.y.z).
        return IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127;
    }
    return false;
}

std::string NetworkAddress::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    if (Family() == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&storage_)->sin_addr, text, sizeof(text));
    } else if (Family() == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_addr, text, sizeof(text));
    }
    // An address of any other family prints as an empty string.
    return text;
}

// Closed whenever the variable exists, even with an empty value.
bool NetworkGuard::IsClosed() { return std::getenv(kHostsVariable) != nullptr; }

HostAndPort NetworkGuard::SplitHostAndPort(const std::string& text) {
    HostAndPort result;
    std::string portText;
    // Bracketed form: "[::1]:8080" gives host "::1" and port 8080, while "[::1]" gives a host and
    // no port.
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos) {
            KV_THROW(ExceptionInvalidArgument, 0, "address \"" + text + "\": missing ']'");
        }
        result.host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') {
                KV_THROW(ExceptionInvalidArgument, 0, "address \"" + text + "\": text after ']'");
            }
            portText = text.substr(close + 2);
        }
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        // Exactly one colon means host:port, e.g. "db:5432"; two or more mean a bare IPv6 address
        // such as "::1", which keeps its colons and gets no port.
        const auto colon = text.find(':');
        result.host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    } else {
        result.host = text; // a name, an IPv4 address or a bare IPv6 address
    }
    if (result.host.empty()) {
        KV_THROW(ExceptionInvalidArgument, 0, "address \"" + text + "\": no host");
    }
    // A trailing colon with nothing after it, as in "db:" or "[::1]:", still enters the check and
    // fails on the empty port; with no port written, result.port stays as HostAndPort sets it.
    if (!portText.empty() || (text.size() > 0 && text.back() == ':')) {
        char* end = nullptr;
        const long port = std::strtol(portText.c_str(), &end, 10);
        // For example "db:0", "db:70000" and "db:80x" all fail here.
        if (portText.empty() || *end != '\0' || port < 1 || port > 65535) {
            KV_THROW(ExceptionInvalidArgument, 0, "address \"" + text + "\": port must be 1 to 65535");
        }
        result.port = static_cast<unsigned short>(port);
    }
    return result;
}

void NetworkGuard::CheckDestination(const NetworkAddress& address) {
    if (IsClosed() && !address.IsLoopback()) {
        KV_THROW(ExceptionNetworkRefused, 0,
                 "refused to reach " + address.ToString() + ": only loopback addresses are allowed while " +
                     kHostsVariable + " is set");
    }
}

std::vector<NetworkAddress> NetworkGuard::Resolve(const std::string& host, unsigned short port) {
    std::vector<NetworkAddress> found;
    // Numeric text is taken as given, without the table or the resolver, but is still checked
    // below.
    if (std::optional<NetworkAddress> numeric = NetworkAddress::ParseNumeric(host, port)) {
        found.push_back(*numeric);
    } else if (IsClosed()) {
        const std::string wanted = lowerAscii(host);
        // Every entry listing the name adds its address, so a name on several lines resolves to
        // several addresses, in file order.
        for (HostsEntry& entry : readHostsTable()) {
            if (std::find(entry.names.begin(), entry.names.end(), wanted) != entry.names.end()) {
                entry.address.SetPort(port);
                found.push_back(entry.address);
            }
        }
    } else {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // Asking for one socket type keeps getaddrinfo from returning each address once per type.
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* list = nullptr;
        // A resolver failure leaves found empty, which ends in the unknown-host error below.
        if (getaddrinfo(host.c_str(), nullptr, &hints, &list) == 0) {
            for (addrinfo* item = list; item != nullptr; item = item->ai_next) {
                NetworkAddress address = NetworkAddress::FromSockaddr(item->ai_addr, item->ai_addrlen);
                address.SetPort(port);
                found.push_back(address);
            }
            freeaddrinfo(list);
        }
    }
    if (found.empty()) {
        KV_THROW(ExceptionNetwork, 0, "unknown host \"" + host + "\"");
    }
    // Each address is checked, so one non-loopback result refuses the whole lookup even when
    // others are loopback.
    for (const NetworkAddress& address : found) {
        CheckDestination(address);
    }
    return found;
}

NetworkAddress NetworkGuard::ResolveOne(const std::string& host, unsigned short port) {
    // front() always has an element because Resolve throws rather than return an empty list.
    return Resolve(host, port).front();
}

std::optional<std::string> NetworkGuard::ReverseLookup(const NetworkAddress& address) {
    if (IsClosed()) {
        // The first entry with the same address and at least one name wins, and its first name is
        // returned.
        for (const HostsEntry& entry : readHostsTable()) {
            if (sameAddress(entry.address, address) && !entry.names.empty()) {
                return entry.names.front();
            }
        }
        return std::nullopt;
    }
    char name[NI_MAXHOST] = {};
    // NI_NAMEREQD makes getnameinfo fail instead of printing the numeric address when no name is
    // known, so the caller gets nullopt.
    if (getnameinfo(address.Data(), address.Length(), name, sizeof(name), nullptr, 0, NI_NAMEREQD) != 0) {
        return std::nullopt;
    }
    return std::string(name);
}
