// SnmpSession: SNMP v2c reads (GET and subtree walks) from one device, bounded in time.
// The address goes through NetworkGuard first, so a closed guard keeps every request on
// loopback and no name ever reaches a resolver behind the guard's back.
#pragma once

#include "kvutil/networkguard.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One value read from a device: an integer (INTEGER, Counter, Gauge, TimeTicks), a string
// (OCTET STRING) or an object identifier in dotted form.
struct SnmpValue {
    enum class Kind { Integer, String, Oid, Other };
    Kind kind = Kind::Other;
    std::int64_t integer = 0;
    std::string text;
};

struct SnmpSessionOptions {
    std::string community = "public";
    // One request waits this long for its answer; the whole session never runs longer than
    // the deadline given at construction.
    std::chrono::milliseconds requestTimeout{1000};
    int retries = 0;
    // A walk stops after this many rows: device answers are outside input.
    std::size_t maxWalkRows = 4096;
};

class SnmpSession {
public:
    // address: "host[:port]" (port 161 when none). Throws ExceptionNetwork or
    // ExceptionNetworkRefused when the address cannot be used.
    SnmpSession(const std::string& address, SnmpSessionOptions options, std::chrono::milliseconds deadline);
    ~SnmpSession();
    SnmpSession(const SnmpSession&) = delete;
    SnmpSession& operator=(const SnmpSession&) = delete;

    const NetworkAddress& Peer() const { return peer_; }

    // The values of the objects that exist; absent objects are left out. Nothing when the
    // device did not answer in time.
    std::optional<std::map<std::string, SnmpValue>> Get(const std::vector<std::string>& oids);
    // Every object below the root, in order, keyed by the OID suffix after the root
    // ("1.3" for root.1.3). Nothing when the device did not answer in time.
    std::optional<std::vector<std::pair<std::string, SnmpValue>>> Walk(const std::string& rootOid);

    // True once a request went unanswered (later requests are not even tried).
    bool TimedOut() const { return timedOut_; }

private:
    struct Handle;
    bool beforeDeadline();

    NetworkAddress peer_;
    SnmpSessionOptions options_;
    std::chrono::steady_clock::time_point deadline_;
    std::unique_ptr<Handle> handle_;
    bool timedOut_ = false;
};
