/*
 * Checks that UtcTime converts to and from ISO 8601 text ending in Z, around the leap day, the
 * epoch and one second before it, and that malformed text gives an empty optional.
 */
#include "kvutil/utctime.h"

#include <gtest/gtest.h>

TEST(UtcTimeTest, Iso8601RoundTrip) {
    // 3723 seconds is 1 hour, 2 minutes and 3 seconds after midnight.
    const UtcTime leapDay(951782400 + 3723); // 2000-02-29 01:02:03
    EXPECT_EQ(leapDay.ToIso8601(), L"2000-02-29T01:02:03Z");
    EXPECT_EQ(UtcTime::FromIso8601(L"2000-02-29T01:02:03Z"), leapDay);
    EXPECT_EQ(UtcTime(0).ToIso8601(), L"1970-01-01T00:00:00Z");
    EXPECT_EQ(UtcTime(-1).ToIso8601(), L"1969-12-31T23:59:59Z");
    const UtcTime now = UtcTime::Now();
    EXPECT_EQ(UtcTime::FromIso8601(now.ToIso8601()), now);
}

TEST(UtcTimeTest, RejectsMalformedText) {
    for (const wchar_t* bad : {L"", L"2001-02-29T00:00:00Z", L"2000-13-01T00:00:00Z", L"2000-01-01T24:00:00Z",
                               L"2000-01-01 00:00:00Z", L"2000-01-01T00:00:00", L"20x0-01-01T00:00:00Z"}) {
        EXPECT_FALSE(UtcTime::FromIso8601(bad).has_value()) << CKString(bad).ToUtf8();
    }
}
