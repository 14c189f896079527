/*
 * Converts between a whole count of seconds since the system_clock epoch and the fixed text form
 * "YYYY-MM-DDTHH:MM:SSZ", in both directions. Parsing accepts only that exact shape and only real
 * calendar dates and times of day.
 */
#include "kvutil/utctime.h"

#include <chrono>
#include <cwchar>

namespace chr = std::chrono;

UtcTime UtcTime::Now() {
    return UtcTime(chr::duration_cast<chr::seconds>(chr::system_clock::now().time_since_epoch()).count());
}

CKString UtcTime::ToIso8601() const {
    // Flooring to days rather than dividing keeps times before the epoch right: seconds_ = -1
    // floors to day -1, leaving 23:59:59, which gives "1969-12-31T23:59:59Z".
    const chr::sys_seconds point{chr::seconds(seconds_)};
    const chr::sys_days day = chr::floor<chr::days>(point);
    const chr::year_month_day date(day);
    // For seconds_ = 90061 the day is 1970-01-02 and the remainder is 3661 seconds, which hh_mm_ss
    // splits into 01:01:01.
    const chr::hh_mm_ss time(point - day);
    CKString text;
    text.Format(L"%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<UtcTime> UtcTime::FromIso8601(const CKString& text) {
    const std::wstring& s = text.str();
    // Each 'd' must be an ASCII digit, and every other character must match exactly, so a sign, a
    // fraction or a zone offset is refused.
    constexpr std::wstring_view kShape = L"dddd-dd-ddTdd:dd:ddZ";
    if (s.size() != kShape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool digit = s[i] >= L'0' && s[i] <= L'9';
        if (kShape[i] == L'd' ? !digit : s[i] != kShape[i]) {
            return std::nullopt;
        }
    }
    // Digits were checked above, so each field of at most four digits fits in an int (at most
    // 9999).
    auto number = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            value = value * 10 + (s[i] - L'0');
        }
        return value;
    };
    const chr::year_month_day date{chr::year(number(0, 4)), chr::month(static_cast<unsigned>(number(5, 2))),
                                   chr::day(static_cast<unsigned>(number(8, 2)))};
    const int hours = number(11, 2);
    const int minutes = number(14, 2);
    const int seconds = number(17, 2);
    // date.ok() refuses days that do not exist, such as 2023-02-30, and month 00 or 13. Seconds
    // above 59, including 60, are refused.
    if (!date.ok() || hours > 23 || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }
    const chr::sys_seconds point =
        chr::sys_days(date) + chr::hours(hours) + chr::minutes(minutes) + chr::seconds(seconds);
    return UtcTime(point.time_since_epoch().count());
}
