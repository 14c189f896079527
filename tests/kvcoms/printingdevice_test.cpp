/*
 * Tests device identification and address handling in kvcoms against a local SnmpAgent, which
 * answers on loopback for a few recorded devices and sets up a network guard with its own hosts
 * table. PrintingDevice is checked through its C++ methods and through the C entry points, for
 * devices that answer, stay silent, reject the community or lie outside loopback. The CIPAddress
 * tests cover name lookup in the guarded table, a presence check against a listening port and a
 * closed one, and address validation for IPv4, IPv6 and ports.
 */
#include "kvcoms/cipaddress.h"
#include "kvcoms/kvcomsapi.h"
#include "kvcoms/printingdevice.h"
#include "snmpagent.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using kvcoms::CIPAddress;
using kvcoms::PrintingDevice;
using std::chrono::milliseconds;

TEST(PrintingDevice, IdentifiesRecordedDevicesOverSnmp) {
    SnmpAgent agent({"colourmfp", "mono"}, {"colour.test", "mono.test"});

    // Address(0) is the first recorded device's address; identification queries it and fills in
    // model, description and system name.
    PrintingDevice colour(CKString::FromUtf8(agent.Address(0)));
    ASSERT_TRUE(colour.GetIdentification());
    EXPECT_EQ(colour.GetModelString(), L"Korvan ColorPress C5500 MFP");
    EXPECT_EQ(colour.GetDescription(), L"Korvan ColorPress C5500 MFP; firmware 5.2.0");
    EXPECT_EQ(colour.GetSystemName(), L"colour-mfp");
    EXPECT_TRUE(colour.IsKorvanDevice());
    EXPECT_TRUE(colour.SupportsColorPrinting());
    EXPECT_TRUE(colour.CanDuplex());

    // By name, through the test's hosts table.
    PrintingDevice mono(CKString::FromUtf8("mono.test:" + std::to_string(agent.Port())));
    ASSERT_TRUE(mono.GetIdentification());
    EXPECT_EQ(mono.GetModelString(), L"Korvan MonoJet M220");
    EXPECT_FALSE(mono.SupportsColorPrinting());
    EXPECT_FALSE(mono.CanDuplex());

    // Through the C entry the module resolves at run time.
    KvComsIdentity identity{};
    // The C entry fills a struct owned by the caller and returns 1 when identification succeeds.
    ASSERT_EQ(kvcoms_PrintingDevice_Identify(agent.Address(1).c_str(), "public", 1, 2000, &identity), 1);
    EXPECT_STREQ(identity.model, "Korvan MonoJet M220");
    EXPECT_EQ(identity.isKorvan, 1);
    EXPECT_EQ(identity.isColor, 0);
}

TEST(PrintingDevice, SilentOrForbiddenDevicesAreNotIdentified) {
    SnmpAgent agent({"mono"});
    PrintingDevice silent(CKString::FromUtf8(agent.SilentAddress()));
    // The short timeout keeps the test quick; the silent address never answers, so identification
    // must fail within it.
    silent.SetTimeout(milliseconds(300));
    EXPECT_FALSE(silent.GetIdentification());

    PrintingDevice wrongCommunity(CKString::FromUtf8(agent.Address(0)));
    // The agent does not answer this community, so identification fails.
    wrongCommunity.SetCommunity("private");
    wrongCommunity.SetTimeout(milliseconds(300));
    EXPECT_FALSE(wrongCommunity.GetIdentification());

    // This address is not on loopback, so identification fails.
    PrintingDevice outside(L"10.20.30.40");
    EXPECT_FALSE(outside.GetIdentification());
    // The cloud print entry and devices that are not networked are never asked.
    PrintingDevice cloud(CKString::FromUtf8(agent.Address(0)), PrintingDevice::kCloudPrint);
    EXPECT_FALSE(cloud.GetIdentification());
}

TEST(PrintingDevice, MakerCheckLooksForTheMakerName) {
    // Case does not matter, and the maker's name may stand anywhere in the text.
    EXPECT_TRUE(PrintingDevice::NamesKorvan(L"KORVAN ColorPress"));
    EXPECT_TRUE(PrintingDevice::NamesKorvan(L"printer by korvan"));
    EXPECT_FALSE(PrintingDevice::NamesKorvan(L"Acme LaserThing 9"));
    EXPECT_FALSE(PrintingDevice::NamesKorvan(L""));
}

TEST(CIPAddress, LooksNamesUpThroughTheGuardedTable) {
    // Sets the guard's hosts table to these two entries for this test.
    SnmpAgent::CloseNetworkGuard({"127.0.0.5 printer5.test", "127.0.0.6 printer6.test"});
    CKString name;
    EXPECT_TRUE(CIPAddress::ConvertIPAddressToDNS(L"127.0.0.5", name));
    EXPECT_EQ(name, L"printer5.test");
    // A port after the address is ignored for the lookup.
    EXPECT_TRUE(CIPAddress::ConvertIPAddressToDNS(L"127.0.0.6:9100", name));
    EXPECT_EQ(name, L"printer6.test");
    EXPECT_FALSE(CIPAddress::ConvertIPAddressToDNS(L"127.0.0.7", name));
    // An address missing from the table and non-numeric text both fail.
    EXPECT_FALSE(CIPAddress::ConvertIPAddressToDNS(L"not-numeric", name));

    CKString address;
    EXPECT_TRUE(CIPAddress::ConvertDNSToIPAddress(L"printer6.test", address));
    EXPECT_EQ(address, L"127.0.0.6");
    EXPECT_FALSE(CIPAddress::ConvertDNSToIPAddress(L"elsewhere.example", address));
}

TEST(CIPAddress, PingCountsAnAnswerOrARefusalAsPresent) {
    SnmpAgent::CloseNetworkGuard({"127.0.0.5 printer5.test"});
    // A listening port answers.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string open = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    CKString answered;
    EXPECT_TRUE(CIPAddress(CKString::FromUtf8(open)).Ping(milliseconds(300), 1, answered));
    // The address that answered comes back without its port.
    EXPECT_EQ(answered, L"127.0.0.1");
    close(listener);
    // The same port closed now: the host still answers (with a refusal).
    EXPECT_TRUE(CIPAddress(CKString::FromUtf8(open)).Ping(milliseconds(300), 1, answered));
    // A name from the guarded table is resolved first, and its address is reported.
    EXPECT_TRUE(CIPAddress(L"printer5.test").Ping(milliseconds(300), 1, answered));
    EXPECT_EQ(answered, L"127.0.0.5");
    // Outside loopback nothing is even tried.
    EXPECT_FALSE(CIPAddress(L"192.0.2.1").Ping(milliseconds(300), 1, answered));
    EXPECT_FALSE(CIPAddress(L"nobody.test").Ping(milliseconds(300), 1, answered));
}

TEST(CIPAddress, ValidatesAddressFormats) {
    struct Case {
        const wchar_t* text;
        int version;
        bool allowPort;
        bool valid;
    };
    // Version 4 or 6 demands that family and 0 accepts either; a port is valid only when allowed,
    // an IPv6 address with a port needs brackets, and host names and empty text fail.
    for (const Case& c : {Case{L"192.168.1.20", 4, false, true}, Case{L"192.168.1.20", 6, false, false},
                          Case{L"192.168.1.20", 0, false, true}, Case{L"192.168.1.256", 4, false, false},
                          Case{L"192.168.1.20:9100", 4, false, false}, Case{L"192.168.1.20:9100", 4, true, true},
                          Case{L"fe80::1", 6, false, true}, Case{L"[fe80::1]:161", 6, true, true},
                          Case{L"printer.test", 0, true, false}, Case{L"", 0, true, false}}) {
        SCOPED_TRACE(CKString(c.text).ToUtf8());
        EXPECT_EQ(CIPAddress::ValidateIPFormat(c.text, c.version, c.allowPort), c.valid);
        // The C entry must agree with the C++ method, reporting 1 or 0.
        EXPECT_EQ(kvcoms_CIPAddress_ValidateIPFormat(CKString(c.text).ToUtf8().c_str(), c.version, c.allowPort),
                  c.valid ? 1 : 0);
    }
}

} // namespace
