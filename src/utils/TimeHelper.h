// Minutes-and-seconds texts of a time in milliseconds ("02:05").
#pragma once

#include <cstdint>
#include <string>

namespace pelloria {

struct TimeHelper {
  // Whole minutes, ":", the seconds left over, each with a leading 0 below 10; a time below
  // 0 shows as "00:00".
  static std::string toString(int64_t milliseconds);
  static int64_t getMinutes(int64_t milliseconds);
  static int64_t getSeconds(int64_t milliseconds);
};

}  // namespace pelloria
