/*
 * Feeds status documents and SNMP-style values to the status interpreter's static functions and
 * checks the DeviceStatusReading they fill. Small builders wrap a body in the device-status root
 * and build alert and colorant collections, so each case changes one part of the input. The
 * document cases cover how alert severities set the state, how colorant and tray levels are
 * rounded and bounded, which option flags are set, and that a refused document leaves the reading
 * as it was. The SNMP cases cover the state chosen from alert codes, the level mapping and the
 * feature and value pairs.
 */
#include "nondatamodel/devicestatusinterpreter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps a body in the XML declaration and the device-status root element, so an empty body still
// makes a well-formed document.
std::string document(const std::string& body) {
    return "<?xml version=\"1.0\"?><device-status>" + body + "</device-status>";
}

std::string alerts(std::initializer_list<const char*> severities) {
    std::string text = "<alert-status-col>";
    for (const char* severity : severities) {
        text += std::string("<alert-status><alert-severity-level>") + severity +
                "</alert-severity-level><alert-text>x</alert-text></alert-status>";
    }
    return text + "</alert-status-col>";
}

std::string colorants(std::initializer_list<std::pair<const char*, const char*>> levels) {
    std::string text = "<colorant-housing-col>";
    for (const auto& [colorant, level] : levels) {
        text += std::string("<colorant-housing><colorant>") + colorant + "</colorant><colorant-level>" + level +
                "</colorant-level></colorant-housing>";
    }
    return text + "</colorant-housing-col>";
}

// Expects the document to be accepted; a refusal fails the calling test, but the reading is still
// returned for the remaining checks.
DeviceStatusReading interpret(const std::string& body) {
    DeviceStatusReading reading;
    EXPECT_TRUE(DeviceStatusInterpreter::InterpretKbdsDocument(document(body), nullptr, L"", reading));
    return reading;
}

// The most severe alert sets the state whatever the order: critical gives 3, warning gives 1, and
// informational or no alerts give 0; the match is case-sensitive, so Critical counts for nothing,
// and the collection is found at any depth.
TEST(KbdsDocument, AlertSeverityGivesTheState) {
    struct Case {
        std::string body;
        int state;
    };
    for (const Case& c : {Case{alerts({"warning", "critical"}), 3}, Case{alerts({"critical", "warning"}), 3},
                          Case{alerts({"warning"}), 1}, Case{alerts({"warning", "informational"}), 1},
                          Case{alerts({"informational"}), 0}, Case{alerts({"Critical"}), 0},
                          Case{"<alert-status-col/>", 0}, Case{"", 0},
                          // Found anywhere in the document.
                          Case{"<deep><er>" + alerts({"critical"}) + "</er></deep>", 3}}) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(interpret(c.body).state, c.state);
    }
}

// Two black housings add up, 40 + 30 = 70; each level gets 0.499999 added and is then truncated,
// so 24.6 gives 25 and 40.500001 gives 41.
TEST(KbdsDocument, ColorantLevelsAreRoundedHalfUpAndBlackHousingsAdded) {
    const DeviceStatusReading reading = interpret(colorants(
        {{"black1", "40"}, {"black2", "30"}, {"cyan", "24.6"}, {"magenta", "40.5"}, {"yellow", "40.500001"}}));
    EXPECT_EQ(reading.black, 70);
    EXPECT_EQ(reading.cyan, 25);
    EXPECT_EQ(reading.magenta, 40); // 40.5 + 0.499999 truncates to 40
    EXPECT_EQ(reading.yellow, 41);

    struct Case {
        const char* level;
        int expected; // -1: no level stored
    };
    // Levels above 100 are clamped to 100, even past the int range; -1 to -3 are kept; other
    // negatives and anything not read as a number give -1; spaces around a number are accepted.
    for (const Case& c : {Case{"0", 0}, Case{"100", 100}, Case{"250", 100}, Case{"2147483648", 100}, Case{"-1", -1},
                          Case{"-2", -2}, Case{"-3", -3}, Case{"-7", -1}, Case{"", -1}, Case{"nan", -1},
                          Case{"1e400", -1}, Case{"0x20", -1}, Case{"12 %", -1}, Case{" 33 ", 33}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(interpret(colorants({{"cyan", c.level}})).cyan, c.expected);
    }
    // The sum 90 + 80 is capped at 100, and a negative black housing such as -1 adds nothing,
    // which leaves 40.
    EXPECT_EQ(interpret(colorants({{"black1", "90"}, {"black2", "80"}})).black, 100);
    EXPECT_EQ(interpret(colorants({{"black1", "40"}, {"black2", "-1"}})).black, 40);
}

TEST(KbdsDocument, TraysAndOptions) {
    const DeviceStatusReading reading =
        interpret("<input-trays-col>"
                  "<input-tray><tray-name>tray-1</tray-name><tray-level>50</tray-level>"
                  "<media><media-size-name>iso-a4</media-size-name><media-type>stationery</media-type>"
                  "<media-color>white</media-color></media><tray-status>ready</tray-status></input-tray>"
                  "<input-tray><tray-name>tray-2</tray-name><tray-level>5000</tray-level></input-tray>"
                  "<input-tray><tray-name>bypass</tray-name><tray-level>-3</tray-level></input-tray>"
                  "</input-trays-col>"
                  "<installable-options-actual-col>"
                  "<installable-output-delivery-unit-actual>Installed</installable-output-delivery-unit-actual>"
                  "<installable-hole-punch-unit-actual>NotInstalled</installable-hole-punch-unit-actual>"
                  "<installable-fax-out-actual>Installed</installable-fax-out-actual>"
                  "<installable-fax-email-notification-actual>none</installable-fax-email-notification-actual>"
                  "</installable-options-actual-col>");
    // A tray level above 100, such as the 5000 here, reads back as 101, while -3 is kept.
    ASSERT_EQ(reading.trays.size(), 3u);
    EXPECT_EQ(reading.trays[0].name, L"tray-1");
    EXPECT_EQ(reading.trays[0].level, 50);
    EXPECT_EQ(reading.trays[0].mediaSizeName, L"iso-a4");
    EXPECT_EQ(reading.trays[0].mediaType, L"stationery");
    EXPECT_EQ(reading.trays[0].mediaColor, L"white");
    EXPECT_EQ(reading.trays[0].trayStatus, L"ready");
    EXPECT_EQ(reading.trays[1].level, 101);
    EXPECT_EQ(reading.trays[2].level, -3);
    // An installed output delivery unit sets stapling; the hole punch unit is NotInstalled and the
    // fax email notification says none, so those flags stay false.
    EXPECT_TRUE(reading.stapling);
    EXPECT_FALSE(reading.punching);
    EXPECT_TRUE(reading.fax);
    EXPECT_FALSE(reading.faxEmailNotification);
}

TEST(KbdsDocument, MissingCollectionsLeaveDefaults) {
    const DeviceStatusReading reading = interpret("<something-else/>");
    EXPECT_EQ(reading.state, 0);
    EXPECT_EQ(reading.black, -1);
    EXPECT_EQ(reading.cyan, -1);
    EXPECT_EQ(reading.magenta, -1);
    EXPECT_EQ(reading.yellow, -1);
    EXPECT_TRUE(reading.trays.empty());
    EXPECT_FALSE(reading.stapling || reading.punching || reading.fax || reading.faxEmailNotification);
}

// Ten thousand trays are cut to kMaxTrays, and the last one kept still turns the largest int level
// into 101.
TEST(KbdsDocument, ManyTraysAreBounded) {
    std::string trays = "<input-trays-col>";
    for (int i = 0; i < 10000; ++i) {
        trays += "<t><tray-name>t</tray-name><tray-level>2147483647</tray-level></t>";
    }
    const DeviceStatusReading reading = interpret(trays + "</input-trays-col>");
    EXPECT_EQ(reading.trays.size(), DeviceStatusInterpreter::kMaxTrays);
    EXPECT_EQ(reading.trays.back().level, 101);
}

// Each refused input leaves the preset black of 42 and state of 1 untouched, so the interpreter
// writes nothing unless the whole document is accepted.
TEST(KbdsDocument, RefusedDocumentsChangeNothing) {
    std::string deep;
    for (int i = 0; i < 40; ++i) {
        deep += "<n>";
    }
    deep += alerts({"critical"});
    for (int i = 0; i < 40; ++i) {
        deep += "</n>";
    }
    // kMaxDocumentBytes spaces plus the declaration and the root put this document over the size
    // limit.
    const std::string huge = document(std::string(DeviceStatusInterpreter::kMaxDocumentBytes, ' '));
    // A declared entity that would expand to critical must be refused rather than raise the state.
    const std::string entities = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"critical\">]>"
                                 "<d><alert-status-col><x><alert-severity-level>&a;</alert-severity-level></x>"
                                 "</alert-status-col></d>";
    for (const std::string& bad : {std::string(), std::string("not xml"), document(alerts({"critical"})).substr(0, 60),
                                   document(deep), huge, entities, std::string("<a><b></a></b>")}) {
        SCOPED_TRACE(bad.substr(0, 80));
        DeviceStatusReading reading;
        reading.black = 42;
        reading.state = 1;
        EXPECT_FALSE(DeviceStatusInterpreter::InterpretKbdsDocument(bad, nullptr, L"", reading));
        EXPECT_EQ(reading.black, 42);
        EXPECT_EQ(reading.state, 1);
    }
}

// The smallest code in the list decides: 9938, 9939 and 100 give 0, 9940 gives 3, and 9941 and
// 9942 give 1, so 9940 beside 9941 gives 3 but 9938 beside 9940 gives 0; an empty list gives 1.
TEST(SnmpReading, StateFromTheSmallestAlertCode) {
    using Alerts = std::vector<DeviceStatus::AlertEntry>;
    struct Case {
        Alerts alerts;
        int state;
    };
    for (const Case& c : {Case{{}, 1}, Case{{{9939, 0, 2}}, 0}, Case{{{9942, 0, 0}}, 1}, Case{{{9941, 8, 808}}, 1},
                          Case{{{9938, 0, 2}, {9940, 13, 1101}}, 0}, Case{{{9940, 13, 1101}, {9941, 8, 808}}, 3},
                          Case{{{9941, 0, 3}, {9942, 0, 0}}, 1}, Case{{{100, 0, 0}}, 0}}) {
        EXPECT_EQ(DeviceStatusInterpreter::StateFromAlertList(c.alerts), c.state);
    }
}

TEST(SnmpReading, LevelsKeepPercentsAndCountSomeRemainingAsFull) {
    struct Case {
        int level;
        int kept;
    };
    // Percents from 0 to 100 are kept, -3 counts as full at 100, and -2, -1, anything above 100
    // and INT_MIN give -1.
    for (const Case& c : {Case{0, 0}, Case{55, 55}, Case{100, 100}, Case{-3, 100}, Case{-2, -1}, Case{-1, -1},
                          Case{101, -1}, Case{2147483647, -1}, Case{-2147483647 - 1, -1}}) {
        EXPECT_EQ(DeviceStatusInterpreter::LevelFromSnmp(c.level), c.kept) << c.level;
    }
}

TEST(SnmpReading, FeatureValuePairsSetTheOptionFlags) {
    DeviceStatusReading reading;
    // The three names after the lists choose which features set stapling, punching and fax; a
    // feature not named, like Other, is ignored.
    DeviceStatusInterpreter::ApplyFeatureValuePairs({L"OutputDeliveryUnit", L"HolePunchUnit", L"FaxUnit", L"Other"},
                                                    {L"Installed", L"NotInstalled", L"Installed", L"Installed"},
                                                    L"OutputDeliveryUnit", L"HolePunchUnit", L"FaxUnit", L"M", reading);
    EXPECT_TRUE(reading.stapling);
    EXPECT_FALSE(reading.punching);
    EXPECT_TRUE(reading.fax);
    // Lists of different lengths are read only as far as both go.
    DeviceStatusReading uneven;
    // FaxUnit has no matching value in the shorter list, so fax stays false.
    DeviceStatusInterpreter::ApplyFeatureValuePairs({L"OutputDeliveryUnit", L"FaxUnit"}, {L"Installed"},
                                                    L"OutputDeliveryUnit", L"HolePunchUnit", L"FaxUnit", L"M", uneven);
    EXPECT_TRUE(uneven.stapling);
    EXPECT_FALSE(uneven.fax);
}

} // namespace
