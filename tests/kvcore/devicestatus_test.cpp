// The data model's device queries against real peers on loopback: an SNMP agent serving
// recorded printers and an HTTP server serving status documents.
#include "httpserver.h"
#include "kvcore/autoconfig.h"
#include "kvcore/devicestatuskbds.h"
#include "kvcore/devicestatussnmp.h"
#include "kvcore/productloader.h"
#include "snmpagent.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

// One expected tray row; the fields line up with the _TrayState members that expectTrays compares,
// in the order the brace lists in the tests give them.
struct TrayExpectation {
    const wchar_t* name;
    int value;
    int level;
    int capacity;
    const wchar_t* size;
    const wchar_t* type;
    const wchar_t* status;
};

// Stops at the first size mismatch, so expected[i] below is never read past its end; SCOPED_TRACE
// tags each failure with the tray's position.
void expectTrays(const std::vector<DeviceStatus::_TrayState>& trays, const std::vector<TrayExpectation>& expected) {
    ASSERT_EQ(trays.size(), expected.size());
    for (std::size_t i = 0; i < trays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trays[i].name, expected[i].name);
        EXPECT_EQ(trays[i].trayValue, expected[i].value);
        EXPECT_EQ(trays[i].level, expected[i].level);
        EXPECT_EQ(trays[i].capacity, expected[i].capacity);
        EXPECT_EQ(trays[i].mediaSizeName, expected[i].size);
        EXPECT_EQ(trays[i].mediaType, expected[i].type);
        EXPECT_EQ(trays[i].trayStatus, expected[i].status);
    }
}

// Returns the lowest first element, the alert code, over all entries, starting from kAlertNone, so
// an empty list yields kAlertNone.
std::uint32_t smallestCode(const std::vector<DeviceStatus::AlertEntry>& alerts) {
    std::uint32_t smallest = DeviceStatus::kAlertNone;
    for (const auto& entry : alerts) {
        smallest = std::min(smallest, entry[0]);
    }
    return smallest;
}

// One SNMP agent serves every recorded printer for the whole suite; it is built in SetUpTestSuite
// and deleted in TearDownTestSuite, so all tests share its addresses.
class DeviceStatusOverSnmp : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The tests pass Address() an index in this list's order: 0 for the colour MFP, 1 for the
        // monochrome printer, 2 and 3 for the alert tables and 4 for the supply edge cases.
        agent_ = new SnmpAgent({"colourmfp", "mono", "alerts", "warnings", "emptysupplies"});
    }
    static void TearDownTestSuite() {
        delete agent_;
        agent_ = nullptr;
    }
    // Queries one device over SNMP with the demo product and returns the finished status by value;
    // the address goes both to the constructor and to Run.
    static DeviceStatusSNMP run(std::size_t device) {
        DeviceStatusSNMP status(nullptr, L"", CKString::FromUtf8(agent_->Address(device)), 2);
        status.Run(2, CKString::FromUtf8(agent_->Address(device)), &product_, 0);
        return status;
    }
    static SnmpAgent* agent_;
    static kvcore::ProductData product_;
};
SnmpAgent* DeviceStatusOverSnmp::agent_ = nullptr;
// Loaded during static initialisation, before any test runs, and shared by run() and the
// AutoConfig test.
kvcore::ProductData DeviceStatusOverSnmp::product_ = kvcore::LoadEmbeddedDemoProduct();

TEST_F(DeviceStatusOverSnmp, ColourMfpLevelsTraysAndState) {
    const DeviceStatusSNMP status = run(0);
    ASSERT_TRUE(status.Answered());
    EXPECT_EQ(status.GetBlackLevel(), 80);
    EXPECT_EQ(status.GetCyanLevel(), 24);
    EXPECT_EQ(status.GetMagentaLevel(), 99);
    // Supply levels are percents of capacity: 500 * 100 / 2000 = 25.
    EXPECT_EQ(status.GetYellowLevel(), 25); // 500 of 2000
    expectTrays(status.GetTrays(), {{L"Tray 1", 7153, 100, 500, L"iso-a4", L"stationery", L"ready"},
                                    {L"Tray 2", 7154, 50, 500, L"na-letter", L"stationery", L"ready"},
                                    {L"Tray 3", 7155, 0, 500, L"iso-a3", L"recycled", L"ready"},
                                    {L"Bypass Tray", 7151, -3, 100, L"iso-a4", L"labels", L"active"}});
    EXPECT_EQ(smallestCode(status.GetAlertList()), DeviceStatus::kAlertNoCondition);
}

TEST_F(DeviceStatusOverSnmp, MonochromePrinterReportsBlackOnly) {
    const DeviceStatusSNMP status = run(1);
    ASSERT_TRUE(status.Answered());
    EXPECT_EQ(status.GetBlackLevel(), 60);
    // A colour the monochrome device does not report stays at -1.
    EXPECT_EQ(status.GetCyanLevel(), -1);
    EXPECT_EQ(status.GetMagentaLevel(), -1);
    EXPECT_EQ(status.GetYellowLevel(), -1);
    expectTrays(status.GetTrays(), {{L"Tray 1", 7153, 60, 250, L"iso-a4", L"stationery", L"ready"}});
}

TEST_F(DeviceStatusOverSnmp, AlertTableMapsSeverities) {
    const DeviceStatusSNMP critical = run(2);
    ASSERT_TRUE(critical.Answered());
    // Device status "warning", then the table's warning (group 8, code 808) and critical (13, 1101).
    const std::vector<DeviceStatus::AlertEntry> expected = {{DeviceStatus::kAlertWarning, 0, 3},
                                                            {DeviceStatus::kAlertWarning, 8, 808},
                                                            {DeviceStatus::kAlertCritical, 13, 1101}};
    EXPECT_EQ(critical.GetAlertList(), expected);
    // run(3) is called twice, so each expectation makes its own SNMP query.
    EXPECT_EQ(run(3).GetAlertList().size(), 2u);
    EXPECT_EQ(smallestCode(run(3).GetAlertList()), DeviceStatus::kAlertWarning);
}

TEST_F(DeviceStatusOverSnmp, EmptyUnknownAndAbsurdLevelsStayInRange) {
    const DeviceStatusSNMP status = run(4);
    ASSERT_TRUE(status.Answered());
    // Each value is one SupplyPercent can produce: 0 to 100, or one of the negatives -1, -2 and -3
    // passed through.
    EXPECT_EQ(status.GetBlackLevel(), 0);
    EXPECT_EQ(status.GetCyanLevel(), -3);
    EXPECT_EQ(status.GetMagentaLevel(), -2);
    EXPECT_EQ(status.GetYellowLevel(), -1);
    ASSERT_EQ(status.GetTrays().size(), 3u);
    EXPECT_EQ(status.GetTrays()[0].level, 0);
    // A tray whose level cannot be turned into a percent reports kTrayLevelNotMeasured instead.
    EXPECT_EQ(status.GetTrays()[1].level, DeviceStatus::kTrayLevelNotMeasured);
    EXPECT_EQ(status.GetTrays()[2].level, 100); // 2^31 - 1 sheets in a 500-sheet tray
}

TEST_F(DeviceStatusOverSnmp, SilentDeviceGivesUpWithinTheTimeout) {
    DeviceStatusSNMP status(nullptr, L"", CKString::FromUtf8(agent_->SilentAddress()), 2);
    // The short timeout bounds how long Run waits on a device that never replies; the second
    // object below keeps the default timeout.
    status.SetTimeout(milliseconds(300));
    status.Run(2, L"", nullptr, 0);
    EXPECT_FALSE(status.Answered());
    // Without an answer nothing is filled in: black stays -1 and both lists stay empty.
    EXPECT_EQ(status.GetBlackLevel(), -1);
    EXPECT_TRUE(status.GetTrays().empty());
    EXPECT_TRUE(status.GetAlertList().empty());

    // A non-loopback address also ends without an answer.
    DeviceStatusSNMP outside(nullptr, L"", L"203.0.113.9", 2);
    outside.Run(2, L"", nullptr, 0);
    EXPECT_FALSE(outside.Answered());
}

TEST_F(DeviceStatusOverSnmp, AutoConfigReadsInstalledOptions) {
    struct Case {
        std::size_t device;
        std::vector<CKString> values;
    };
    // Device 0 reports all three options installed and device 1 none; the features come back in
    // the same fixed order for both.
    for (const Case& c : {Case{0, {L"Installed", L"Installed", L"Installed"}},
                          Case{1, {L"NotInstalled", L"NotInstalled", L"NotInstalled"}}}) {
        SCOPED_TRACE(c.device);
        AutoConfig config(CKString::FromUtf8(agent_->Address(c.device)));
        config.Run(2, CKString::FromUtf8(agent_->Address(c.device)), &product_, 0);
        std::vector<CKString> features;
        std::vector<CKString> values;
        config.GetFeatureValuePairs(features, values);
        EXPECT_EQ(features, (std::vector<CKString>{L"OutputDeliveryUnit", L"HolePunchUnit", L"FaxUnit"}));
        EXPECT_EQ(values, c.values);
    }
}

TEST(DeviceStatusLevels, SupplyAndTrayPercentsAreBounded) {
    struct Case {
        long long level;
        long long capacity;
        int supply;
        int tray;
    };
    // Worked cases: 1 of 3 gives 33; 150 of 100 and 2147483647 of 100 are capped at 100. -1 and -2
    // pass through SupplyPercent but become 101 in TrayPercent, while -3 passes through both. Any
    // other negative level such as -7, and a zero or negative capacity, give -1 and 101.
    for (const Case& c : {Case{50, 100, 50, 50}, Case{1, 3, 33, 33}, Case{-1, 100, -1, 101}, Case{-2, 100, -2, 101},
                          Case{-3, 100, -3, -3}, Case{150, 100, 100, 100}, Case{2147483647, 100, 100, 100},
                          Case{-7, 100, -1, 101}, Case{10, 0, -1, 101}, Case{10, -2, -1, 101}}) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.capacity));
        EXPECT_EQ(DeviceStatusSNMP::SupplyPercent(c.level, c.capacity), c.supply);
        EXPECT_EQ(DeviceStatusSNMP::TrayPercent(c.level, c.capacity), c.tray);
    }
}

TEST(DeviceStatusKBDS, FetchesTheDocumentOverHttp) {
    SnmpAgent::CloseNetworkGuard({"127.0.0.1 kbds.test"});
    HttpServer server;
    server.Serve("/kbds/status.xml", "<status/>");
    server.Serve("/custom/path.xml", "<custom/>");

    DeviceStatusKBDS status(nullptr, 2, false);
    // With no product, the default path /kbds/status.xml is fetched from the server's address.
    status.Run(2, CKString::FromUtf8(server.Address()), nullptr, 0);
    EXPECT_TRUE(status.Answered());
    EXPECT_EQ(status.GetResponseBuffer(), "<status/>");

    // The product names the document's path; a full URL is used as it stands.
    kvcore::ProductFiles files = kvcore::EmbeddedDemoProductFiles();
    std::string facts(files.read("product.ini"));
    // "KBDS_SUPPORT =" is 14 characters, so replace swaps exactly the key and its equals sign; if
    // the key were missing, find returns npos and replace throws std::out_of_range.
    facts.replace(facts.find("KBDS_SUPPORT ="), 14, "KBDS_SUPPORT = /custom/path.xml");
    files.put("product.ini", facts);
    const kvcore::ProductData kbdsProduct(kvcore::ProductLoader::LoadCatalogue(files), files);
    // The path named by the product is used instead of the default one.
    status.Run(2, CKString::FromUtf8(server.Address()), &kbdsProduct, 0);
    EXPECT_EQ(status.GetResponseBuffer(), "<custom/>");
    // A full URL is used with no product at all.
    status.Run(2, CKString::FromUtf8(server.Url("/custom/path.xml")), nullptr, 0);
    EXPECT_EQ(status.GetResponseBuffer(), "<custom/>");
}

TEST(DeviceStatusKBDS, FailuresLeaveTheBufferEmpty) {
    SnmpAgent::CloseNetworkGuard({});
    HttpServer server;
    // One byte over kMaxDocumentBytes makes the default document too large to accept.
    server.Serve("/kbds/status.xml", std::string(DeviceStatusKBDS::kMaxDocumentBytes + 1, 'x'));
    server.Serve("/error.xml", "<status/>", 500);

    struct Case {
        std::string address;
        const char* error;
    };
    // Each case gives an address and a substring GetError must contain: an oversized body, a 500
    // reply, a 404 for a path never served, a non-loopback host and a closed loopback port.
    for (const Case& c : {Case{server.Address(), "larger than"}, Case{server.Url("/error.xml"), "HTTP status 500"},
                          Case{server.Url("/missing.xml"), "HTTP status 404"}, Case{"198.51.100.7", "only loopback"},
                          Case{"127.0.0.1:1", "Could"}}) {
        SCOPED_TRACE(c.address);
        // A new status object per case, so no buffer or error carries over from the previous
        // address.
        DeviceStatusKBDS status(nullptr, 2, false);
        status.SetTimeout(milliseconds(1000));
        status.Run(2, CKString::FromUtf8(c.address), nullptr, 0);
        EXPECT_FALSE(status.Answered());
        // A failed Run leaves the response buffer empty rather than holding a partial body.
        EXPECT_TRUE(status.GetResponseBuffer().empty());
        EXPECT_NE(status.GetError().find(c.error), std::string::npos) << status.GetError();
    }
}

} // namespace
