/*
 * Tests NetworkGuard. Setting the variable named by kHostsVariable closes the guard, and a closed
 * guard resolves names only from the hosts table that variable points to and refuses every address
 * outside loopback. An empty value closes the guard with no names at all, and unsetting the
 * variable opens it again. SnmpSession and HttpFetcher throw ExceptionNetworkRefused for outside
 * targets, and plain ExceptionNetwork for names that cannot be resolved. Splitting host and port,
 * including bracketed IPv6, is checked separately.
 */
#include "kvutil/httpfetcher.h"
#include "kvutil/networkguard.h"
#include "kvutil/snmpsession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Closes the guard with a hosts table for one test and opens it again afterwards.
class ClosedGuard : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the file name keeps test processes that run at the same time from
        // sharing one table.
        hosts_ = std::filesystem::temp_directory_path() / ("kvhosts-" + std::to_string(getpid()));
        // Holds a loopback entry with two names, an entry outside loopback, an IPv6 loopback
        // entry, and a line whose address does not parse.
        std::ofstream(hosts_) << "# test hosts\n127.0.0.5 printer.test Printer2.Test\n"
                                 "10.1.2.3 outside.test\n::1 six.test\nnot-an-address broken.test\n";
        setenv(NetworkGuard::kHostsVariable, hosts_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv(NetworkGuard::kHostsVariable);
        std::filesystem::remove(hosts_);
    }
    std::filesystem::path hosts_;
};

TEST_F(ClosedGuard, NamesComeOnlyFromTheHostsTable) {
    EXPECT_EQ(NetworkGuard::ResolveOne("printer.test").ToString(), "127.0.0.5");
    // Names match regardless of case, and ResolveOne carries the given port into its result.
    EXPECT_EQ(NetworkGuard::ResolveOne("PRINTER2.test", 161).Port(), 161);
    EXPECT_EQ(NetworkGuard::ResolveOne("six.test").ToString(), "::1");
    // A name the table lacks is unknown, even one every resolver knows: no resolver is asked.
    EXPECT_THROW(NetworkGuard::Resolve("localhost"), ExceptionNetwork);
    // A line whose address does not parse yields no name.
    EXPECT_THROW(NetworkGuard::Resolve("broken.test"), ExceptionNetwork);
}

TEST_F(ClosedGuard, RefusesEveryAddressOutsideLoopback) {
    for (const char* address :
         {"10.1.2.3", "192.168.0.1", "8.8.8.8", "128.0.0.1", "::2", "2001:db8::1", "::ffff:10.0.0.1"}) {
        SCOPED_TRACE(address);
        EXPECT_THROW(NetworkGuard::Resolve(address), ExceptionNetworkRefused);
    }
    for (const char* address : {"127.0.0.1", "127.255.255.254", "::1", "::ffff:127.0.0.9"}) {
        SCOPED_TRACE(address);
        EXPECT_NO_THROW(NetworkGuard::Resolve(address));
    }
    // A table entry pointing outside is refused too, with the address in the message.
    try {
        NetworkGuard::Resolve("outside.test");
        FAIL() << "outside.test was resolved";
    } catch (const ExceptionNetworkRefused& refused) {
        EXPECT_NE(refused.GetMessage().ToUtf8().find("10.1.2.3"), std::string::npos);
    }
}

TEST_F(ClosedGuard, ReverseLookupsAnswerFromTheTableOnly) {
    EXPECT_EQ(NetworkGuard::ReverseLookup(*NetworkAddress::ParseNumeric("127.0.0.5")), "printer.test");
    EXPECT_FALSE(NetworkGuard::ReverseLookup(*NetworkAddress::ParseNumeric("127.0.0.6")).has_value());
}

TEST_F(ClosedGuard, ClientsRefuseOutsideAddressesBeforeSending) {
    EXPECT_THROW(SnmpSession("10.1.2.3:161", {}, std::chrono::milliseconds(100)), ExceptionNetworkRefused);
    EXPECT_THROW(SnmpSession("outside.test", {}, std::chrono::milliseconds(100)), ExceptionNetworkRefused);
    EXPECT_THROW(HttpFetcher::Get("http://10.1.2.3/status.xml", {}), ExceptionNetworkRefused);
    EXPECT_THROW(HttpFetcher::Get("http://outside.test:8080/", {}), ExceptionNetworkRefused);
    // A name missing from the table fails as unknown, not as refused.
    EXPECT_THROW(HttpFetcher::Get("http://unknown.test/", {}), ExceptionNetwork);
}

TEST(NetworkGuard, EmptyHostsValueClosesTheGuardWithNoNames) {
    setenv(NetworkGuard::kHostsVariable, "", 1);
    EXPECT_TRUE(NetworkGuard::IsClosed());
    EXPECT_THROW(NetworkGuard::Resolve("localhost"), ExceptionNetwork);
    // A numeric address needs no table, so it is still refused for lying outside loopback.
    EXPECT_THROW(NetworkGuard::Resolve("172.16.0.1"), ExceptionNetworkRefused);
    unsetenv(NetworkGuard::kHostsVariable);
    EXPECT_FALSE(NetworkGuard::IsClosed());
}

TEST(NetworkGuard, SplitsHostAndPort) {
    struct Case {
        const char* text;
        const char* host;
        unsigned short port;
    };
    // With no port the result holds 0. An IPv6 address is taken whole, so it needs brackets to
    // carry a port.
    for (const Case& c : {Case{"127.0.0.1", "127.0.0.1", 0}, Case{"127.0.0.1:1161", "127.0.0.1", 1161},
                          Case{"printer.test:80", "printer.test", 80}, Case{"::1", "::1", 0},
                          Case{"[::1]:161", "::1", 161}, Case{"[fe80::1]", "fe80::1", 0}}) {
        SCOPED_TRACE(c.text);
        const HostAndPort split = NetworkGuard::SplitHostAndPort(c.text);
        EXPECT_EQ(split.host, c.host);
        EXPECT_EQ(split.port, c.port);
    }
    // Rejected are an empty host, an empty port, port 0, a port past 65535, trailing characters
    // and unclosed brackets.
    for (const char* bad : {"", ":161", "host:", "host:0", "host:65536", "host:12x", "[::1", "[::1]x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(NetworkGuard::SplitHostAndPort(bad), ExceptionInvalidArgument);
    }
}

TEST(HttpFetcher, RefusesWhatIsNotHttp) {
    // Only http URLs are accepted, and any other scheme or text is an invalid argument.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url"}) {
        SCOPED_TRACE(url);
        EXPECT_THROW(HttpFetcher::Get(url, {}), ExceptionInvalidArgument);
    }
}

} // namespace
