// UtcTime: a point in time in UTC, to whole seconds, written as ISO 8601 ("2026-12-13T01:02:03Z").
#pragma once

#include "kvutil/ckstring.h"

#include <compare>
#include <cstdint>
#include <optional>

class UtcTime {
public:
    UtcTime() = default;
    explicit UtcTime(std::int64_t secondsSinceEpoch) : seconds_(secondsSinceEpoch) {}
    static UtcTime Now();

    std::int64_t GetSecondsSinceEpoch() const { return seconds_; }
    CKString ToIso8601() const;
    // Accepts exactly the form ToIso8601 writes, with a valid date and time.
    static std::optional<UtcTime> FromIso8601(const CKString& text);

    friend auto operator<=>(const UtcTime&, const UtcTime&) = default;

private:
    std::int64_t seconds_ = 0;
};
