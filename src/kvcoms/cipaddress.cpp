/*
 * Wraps the address lookups and the reachability test in CIPAddress, with NetworkGuard doing the
 * splitting, the resolving and the reverse lookups. Failures arrive from NetworkGuard as
 * KorvanException, and each method turns them into false instead of letting them escape. Ping
 * resolves the address once and then hands each candidate to knock, which makes a single bounded
 * non-blocking TCP connect. The only state here is the address string held by each CIPAddress.
 */
#include "kvcoms/cipaddress.h"

#include "kvutil/networkguard.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvcoms {

namespace {

// Closes the socket whatever way the attempt ends.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Returns true when the host shows it is there, which means the connection was accepted or
// refused. Returns false on socket failure, on other connect errors, on poll timeout, or when
// SO_ERROR reports any other error.
bool knock(const NetworkAddress& address, std::chrono::milliseconds timeout) {
    Socket socket(::socket(address.Family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) {
        return false;
    }
    // The socket is non-blocking, so connect either finishes at once, fails at once, or reports
    // EINPROGRESS and finishes later.
    if (connect(socket.get(), address.Data(), address.Length()) == 0) {
        return true;
    }
    if (errno == ECONNREFUSED) {
        return true;
    }
    if (errno != EINPROGRESS) {
        return false;
    }
    pollfd waiting{socket.get(), POLLOUT, 0};
    // A poll result of 0 (timeout) or -1 (error) both count as no answer. Only one descriptor is
    // polled, so 1 means it became writable.
    if (poll(&waiting, 1, static_cast<int>(timeout.count())) != 1) {
        return false;
    }
    int error = 0;
    socklen_t length = sizeof(error);
    // Writability alone does not mean success. SO_ERROR holds the outcome of the pending connect,
    // for example ECONNREFUSED when the host sent a reset.
    getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length);
    return error == 0 || error == ECONNREFUSED;
}

} // namespace

CIPAddress::CIPAddress(CKString address) : address_(std::move(address)) {}

bool CIPAddress::ValidateIPFormat(const CKString& text, int version, bool allowPort) {
    HostAndPort parts;
    try {
        parts = allowPort ? NetworkGuard::SplitHostAndPort(text.ToUtf8()) : HostAndPort{text.ToUtf8(), 0};
    } catch (const KorvanException&) {
        return false;
    }
    const std::optional<NetworkAddress> numeric = NetworkAddress::ParseNumeric(parts.host);
    if (!numeric) {
        return false;
    }
    return version == 0 || (version == 4 && numeric->Family() == AF_INET) ||
           (version == 6 && numeric->Family() == AF_INET6);
}

// A port in the address is accepted and ignored. A name given in place of a number fails before
// any lookup is made.
bool CIPAddress::ConvertIPAddressToDNS(const CKString& address, CKString& name) {
    try {
        const HostAndPort parts = NetworkGuard::SplitHostAndPort(address.ToUtf8());
        const std::optional<NetworkAddress> numeric = NetworkAddress::ParseNumeric(parts.host);
        if (!numeric) {
            return false;
        }
        const std::optional<std::string> found = NetworkGuard::ReverseLookup(*numeric);
        if (!found) {
            return false;
        }
        name = CKString::FromUtf8(*found);
        return true;
    } catch (const KorvanException&) {
        return false;
    }
}

bool CIPAddress::ConvertDNSToIPAddress(const CKString& name, CKString& address) {
    try {
        address = CKString::FromUtf8(NetworkGuard::ResolveOne(name.ToUtf8()).ToString());
        return true;
    } catch (const KorvanException&) {
        return false;
    }
}

// The address is resolved once, then `attempts` rounds are made over every candidate. With 2
// attempts, 2 candidates and 1000 ms, a silent host costs up to 4 s plus the resolve time. With
// attempts <= 0 the result is false.
bool CIPAddress::Ping(std::chrono::milliseconds timeout, int attempts, CKString& answeredAddress) const {
    HostAndPort parts;
    std::vector<NetworkAddress> candidates;
    try {
        parts = NetworkGuard::SplitHostAndPort(address_.ToUtf8());
        // No port in the text shows up as port 0 here, so the test falls back to kDefaultPingPort
        // (80).
        candidates = NetworkGuard::Resolve(parts.host, parts.port == 0 ? kDefaultPingPort : parts.port);
    } catch (const KorvanException&) {
        return false;
    }
    for (int attempt = 0; attempt < attempts; ++attempt) {
        for (const NetworkAddress& candidate : candidates) {
            if (knock(candidate, timeout)) {
                answeredAddress = CKString::FromUtf8(candidate.ToString());
                return true;
            }
        }
    }
    return false;
}

} // namespace kvcoms
