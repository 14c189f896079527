// SnmpAgent: a real SNMP v2c agent (snmpsimd) on loopback for one test, serving recorded
// devices. Device i answers at 127.0.0.(10 + i) on one free high UDP port, community "public".
// The agent runs as an unprivileged user when the test runs as root (snmpsimd refuses root)
// and is stopped and waited for when the object dies.
//
// It also closes the network guard for the test process (KV_NET_HOSTS, pointing at a hosts
// table written here), so nothing the test does can reach beyond loopback.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

class SnmpAgent {
public:
    // Recording names in tests/support/agents/snmprec, without ".snmprec": "colourmfp", "mono",
    // "alerts", "emptysupplies". Names: host names to put in the hosts table for each device.
    explicit SnmpAgent(std::vector<std::string> recordings, std::vector<std::string> names = {});
    ~SnmpAgent();
    SnmpAgent(const SnmpAgent&) = delete;
    SnmpAgent& operator=(const SnmpAgent&) = delete;

    // "127.0.0.N:PORT" of device i.
    std::string Address(std::size_t device) const;
    std::string Host(std::size_t device) const;
    unsigned short Port() const { return port_; }
    // An address on which nothing answers SNMP (the agent's port on a loopback address it does
    // not listen on).
    std::string SilentAddress() const;

    // Closes the guard with a hosts table of the given lines ("ADDRESS NAME"), written below the
    // test process's own per-user root.
    static void CloseNetworkGuard(const std::vector<std::string>& lines);

private:
    void waitUntilAnswering();

    std::filesystem::path folder_;
    std::vector<std::string> recordings_;
    unsigned short port_ = 0;
    pid_t child_ = -1;
};
