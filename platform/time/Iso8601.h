// The ISO 8601 date-text reader (server times, a run's starting clock).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Reads an ISO 8601 date text ("2014-03-07T09:05:03.007+00:00", "...Z", a date alone) into
// milliseconds since the epoch; none when the text is not such a date.
std::optional<int64_t> parse8601(std::string_view text);

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day);

}  // namespace platform
