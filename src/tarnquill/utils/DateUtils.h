// The wire date text (UTC with milliseconds and "+00:00") and the ISO 8601 reader for server times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnquill {

// The wire date text of an instant given in milliseconds since the Unix epoch.
std::string to8601(int64_t epochMillis);

// Reads an ISO 8601 date text ("2014-03-07T09:05:03.007+00:00", "...Z", a date alone) into
// milliseconds since the epoch; none when the text is not such a date. The platform's reader
// (platform/time/Iso8601.h), so the game and the command line read dates alike.
std::optional<int64_t> parse8601(std::string_view text);

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12); the platform's.
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day);

}  // namespace tarnquill
