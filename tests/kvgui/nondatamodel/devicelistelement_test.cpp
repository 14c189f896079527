// The list element's workers against real peers on loopback: the recorded printers of an SNMP
// agent and status documents from an HTTP server.
#include "httpserver.h"
#include "kvcore/productloader.h"
#include "nondatamodel/devicelistelement.h"
#include "snmpagent.h"
#include "utilitiesstaticlib/delayloadhelper.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using std::chrono::milliseconds;

kvcore::ProductData compactProduct() {
    return kvcore::LoadProduct(std::filesystem::path(KV_SOURCE_DIR) / "products" / "compact");
}

// The demo printer, set to read its status over the bidirectional service.
kvcore::ProductData kbdsProduct() {
    kvcore::ProductFiles files = kvcore::EmbeddedDemoProductFiles();
    std::string facts(files.read("product.ini"));
    // The replace covers exactly the 14 characters of the key and its equals sign, so the path
    // lands right after them; if the key is missing, find gives npos and replace throws
    // std::out_of_range.
    facts.replace(facts.find("KBDS_SUPPORT ="), 14, "KBDS_SUPPORT = /kbds/status.xml");
    files.put("product.ini", facts);
    return kvcore::ProductData(kvcore::ProductLoader::LoadCatalogue(files), files);
}

// The SNMP agent is shared by every test of the suite, while each test gets its own product
// context holding the demo product and the compact product.
class DeviceListElementTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Address(i) follows the order of these lists: 0 is colourmfp, 1 mono, 2 alerts, 3
        // warnings and 4 emptysupplies, each paired with the host name at the same index.
        agent_ = new SnmpAgent({"colourmfp", "mono", "alerts", "warnings", "emptysupplies"},
                               {"colour.test", "mono.test", "alerts.test", "warnings.test", "empty.test"});
    }
    static void TearDownTestSuite() {
        delete agent_;
        agent_ = nullptr;
    }
    void SetUp() override {
        context_.AddProduct(kvcore::LoadEmbeddedDemoProduct());
        context_.AddProduct(compactProduct());
    }

    // Builds an element with no window to post to, waits for its workers and returns the status
    // snapshot; the timeout is capped at 2000 ms, while a shorter one, such as the 400 ms of the
    // silent test, is kept as given.
    DeviceListElement::Status query(const std::string& address, DeviceListElement::Options options = {}) {
        options.timeout = std::min(options.timeout, milliseconds(2000));
        DeviceListElement element(nullptr, &context_, PrintingDevice(CKString::FromUtf8(address)), options);
        element.WaitForWorkers();
        return element.GetStatus();
    }

    static SnmpAgent* agent_;
    kvcore::ProductContext context_;
};
SnmpAgent* DeviceListElementTest::agent_ = nullptr;

// The colour printer is identified, its product data is set up and its state is 0; its four trays
// end with the bypass tray, whose level stays -3.
TEST_F(DeviceListElementTest, ColourMfpOverSnmp) {
    const DeviceListElement::Status status = query(agent_->Address(0));
    EXPECT_EQ(status.state, 0);
    EXPECT_EQ(status.stage, DeviceListElement::kProductDataSetUp);
    EXPECT_TRUE(status.statusSupported);
    EXPECT_TRUE(status.korvanDevice);
    EXPECT_TRUE(status.canDuplex);
    EXPECT_TRUE(status.device.SupportsColorPrinting());
    EXPECT_EQ(status.reading.black, 80);
    EXPECT_EQ(status.reading.cyan, 24);
    EXPECT_EQ(status.reading.magenta, 99);
    EXPECT_EQ(status.reading.yellow, 25);
    EXPECT_EQ(status.trayCount, 4);
    ASSERT_EQ(status.reading.trays.size(), 4u);
    EXPECT_EQ(status.reading.trays[3].name, L"Bypass Tray");
    EXPECT_EQ(status.reading.trays[3].level, -3);
    EXPECT_TRUE(status.reading.stapling);
    EXPECT_TRUE(status.reading.punching);
    EXPECT_TRUE(status.reading.fax);
    // The name worker found the device's name in the test's hosts table.
    EXPECT_EQ(status.device.GetDNSName(), L"colour.test");
}

TEST_F(DeviceListElementTest, MonochromePrinterShowsOnlyBlack) {
    const DeviceListElement::Status status = query(agent_->Address(1));
    EXPECT_EQ(status.state, 0);
    EXPECT_TRUE(status.statusSupported);
    EXPECT_EQ(status.colorClass, L"monochrome");
    EXPECT_FALSE(status.device.SupportsColorPrinting());
    EXPECT_EQ(status.reading.black, 60);
    // A cyan level of -1 marks a colorant with no reading.
    EXPECT_EQ(status.reading.cyan, -1);
    EXPECT_FALSE(status.canDuplex);
    EXPECT_FALSE(status.reading.stapling || status.reading.punching || status.reading.fax);
}

TEST_F(DeviceListElementTest, AlertsGiveWarningAndCriticalStates) {
    // Address 2 records alerts and gives state 3; address 3 records warnings and gives state 1.
    EXPECT_EQ(query(agent_->Address(2)).state, 3);
    EXPECT_EQ(query(agent_->Address(3)).state, 1);
}

TEST_F(DeviceListElementTest, EmptyAndUnknownSupplies) {
    const DeviceListElement::Status status = query(agent_->Address(4));
    EXPECT_EQ(status.reading.black, 0);
    EXPECT_EQ(status.reading.cyan, 100); // "some remaining" shows full
    EXPECT_EQ(status.reading.magenta, -1);
    EXPECT_EQ(status.reading.yellow, -1);
    EXPECT_EQ(status.reading.trays[2].level, 100);
}

// The 400 ms timeout runs out against the silent address, so the workers end early with state 5
// and no status support.
TEST_F(DeviceListElementTest, UnansweringAddressGivesStateFive) {
    DeviceListElement::Options options;
    options.timeout = milliseconds(400);
    const DeviceListElement::Status status = query(agent_->SilentAddress(), options);
    EXPECT_EQ(status.state, 5);
    EXPECT_EQ(status.stage, DeviceListElement::kEndedEarly);
    EXPECT_FALSE(status.statusSupported);

    // Outside loopback nothing is sent: the guard refuses and the device counts as silent.
    EXPECT_EQ(query("192.0.2.44").state, 5);
}

// With an empty product context the device is still identified, but its model matches no product:
// state 2, no status support and no black level, while colour support comes from the device's own
// answer.
TEST_F(DeviceListElementTest, UnknownModelHasNoStatusSupport) {
    kvcore::ProductContext empty;
    DeviceListElement element(nullptr, &empty, PrintingDevice(CKString::FromUtf8(agent_->Address(0))), {});
    element.WaitForWorkers();
    const DeviceListElement::Status status = element.GetStatus();
    EXPECT_EQ(status.state, 2);
    EXPECT_EQ(status.stage, DeviceListElement::kProductDataSetUp);
    EXPECT_FALSE(status.statusSupported);
    EXPECT_TRUE(status.korvanDevice);
    EXPECT_TRUE(status.device.SupportsColorPrinting()); // as the device said
    EXPECT_EQ(status.reading.black, -1);
}

// The document's items use the element names a, c and t, so only the collection and field names
// select the values; black is 40 + 30 = 70 from the two black housings, and the warning plus the
// critical alert give state 3.
TEST_F(DeviceListElementTest, StatusDocumentOverTheBidirectionalService) {
    HttpServer server;
    server.Serve("/kbds/status.xml",
                 "<?xml version=\"1.0\"?><device-status>"
                 "<alert-status-col><a><alert-severity-level>warning</alert-severity-level></a>"
                 "<a><alert-severity-level>critical</alert-severity-level></a></alert-status-col>"
                 "<colorant-housing-col><c><colorant>black1</colorant><colorant-level>40</colorant-level></c>"
                 "<c><colorant>black2</colorant><colorant-level>30</colorant-level></c>"
                 "<c><colorant>cyan</colorant><colorant-level>12.5</colorant-level></c></colorant-housing-col>"
                 "<input-trays-col><t><tray-name>tray-2</tray-name><tray-level>10</tray-level></t></input-trays-col>"
                 "<installable-options-actual-col><installable-hole-punch-unit-actual>Installed"
                 "</installable-hole-punch-unit-actual></installable-options-actual-col></device-status>");
    // This document stops inside an open collection, so it is not well-formed XML.
    server.Serve("/broken.xml", "<device-status><alert-status-col>");

    DeviceListElement::Options options;
    options.statusDocumentUrl = CKString::FromUtf8(server.Url("/kbds/status.xml"));
    // The status document comes from the HTTP server named in the options, while SNMP still asks
    // the agent's first address.
    DeviceListElement::Status status = query(agent_->Address(0), options);
    EXPECT_EQ(status.state, 3);
    EXPECT_EQ(status.reading.black, 70);
    EXPECT_EQ(status.reading.cyan, 12); // 12.5 + 0.499999, truncated
    EXPECT_EQ(status.reading.magenta, -1);
    ASSERT_EQ(status.trayCount, 1);
    EXPECT_EQ(status.reading.trays[0].trayValue, 7154);
    EXPECT_TRUE(status.reading.punching);
    EXPECT_FALSE(status.reading.stapling);
    EXPECT_TRUE(status.error.IsBlank());

    // A product that says KBDS reads the document from the device's own address.
    kvcore::ProductContext kbds;
    kbds.AddProduct(kbdsProduct());
    DeviceListElement fromProduct(nullptr, &kbds, PrintingDevice(CKString::FromUtf8(agent_->Address(0))), {});
    fromProduct.WaitForWorkers();
    // The agent's address serves no HTTP: identified, but no status.
    EXPECT_EQ(fromProduct.GetStatus().state, 2);
    EXPECT_FALSE(fromProduct.GetStatus().error.IsBlank());

    // A malformed document is refused: defaults, state 0.
    options.statusDocumentUrl = CKString::FromUtf8(server.Url("/broken.xml"));
    status = query(agent_->Address(0), options);
    EXPECT_EQ(status.state, 0);
    EXPECT_EQ(status.reading.black, -1);
    EXPECT_FALSE(status.error.IsBlank());
}

// The window procedure is a lambda without captures so that it converts to a plain function
// pointer, which is why the collected values live in a static vector.
TEST_F(DeviceListElementTest, PostsToTheWindowAndStopsWithoutKilling) {
    // A hidden window of this thread collects the posts.
    static std::vector<LPARAM> received;
    received.clear();
    WNDCLASSW windowClass{};
    windowClass.lpszClassName = L"KvStatusTestWindow";
    windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == DeviceListElement::kStatusMessage) {
            received.push_back(lParam);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    };
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"KvStatusTestWindow", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // this thread's queue exists from here on
    {
        DeviceListElement element(window, &context_, PrintingDevice(CKString::FromUtf8(agent_->Address(0))), {});
        element.WaitForWorkers();
        // Draining the queue dispatches every status message posted so far into received.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        // After identification, after the capability read, at the end, and the name.
        EXPECT_GE(received.size(), 4u);
        for (LPARAM value : received) {
            EXPECT_EQ(value, reinterpret_cast<LPARAM>(&element));
        }
        element.Requery();
        // Destroyed while the workers run: they are told to stop and waited for.
    }
    {
        // Five elements, one per agent address, post to the same window while this thread reads
        // their status, and clearing the list destroys each one while its workers may still be
        // running.
        std::vector<std::unique_ptr<DeviceListElement>> list;
        for (int i = 0; i < 5; ++i) {
            list.push_back(std::make_unique<DeviceListElement>(window, &context_,
                                                               PrintingDevice(CKString::FromUtf8(agent_->Address(i))),
                                                               DeviceListElement::Options{}));
        }
        for (const auto& element : list) {
            (void)element->GetStatus(); // reading while the workers write
        }
        list.clear();
    }
    DestroyWindow(window);
}

// A library that cannot be loaded throws ExceptionDelayLoadDllLoadFailure, whose debug text names
// the path; the real communications library resolves an entry to the same address each time, and
// an unknown entry throws ExceptionDelayLoadProcNotFound instead.
TEST(DelayLoadHelper, MissingLibraryRaisesNamingIt) {
    try {
        DelayLoadHelper::ResolveEntry("/nonexistent/libkvcomsQC.so", "kvcoms_CIPAddress_Ping");
        FAIL() << "no exception";
    } catch (const ExceptionDelayLoadDllLoadFailure& failure) {
        EXPECT_NE(failure.GetDebugText().ToUtf8().find("*Throwing* ExceptionDelayLoadDllLoadFailure: "
                                                       "/nonexistent/libkvcomsQC.so"),
                  std::string::npos)
            << failure.GetDebugText().ToUtf8();
    }
    // The real library: each entry found, and a missing entry is an error of its own.
    EXPECT_NE(DelayLoadHelper::ResolveComsEntry("kvcoms_CIPAddress_Ping"), nullptr);
    EXPECT_EQ(DelayLoadHelper::ResolveComsEntry("kvcoms_CIPAddress_Ping"),
              DelayLoadHelper::ResolveComsEntry("kvcoms_CIPAddress_Ping"));
    EXPECT_THROW(DelayLoadHelper::ResolveComsEntry("kvcoms_NoSuchEntry"), ExceptionDelayLoadProcNotFound);
}

} // namespace
