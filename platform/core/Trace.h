// Trace lines: the debug log of the game and the platform, capturable by tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace platform {

class Trace {
 public:
  // Writes one line to the debug log (stderr unless silenced).
  static void line(std::string_view text);
  // Tests: keep every line in memory (and optionally stop printing them).
  static void startCapture(bool quiet = true);
  static void stopCapture();
  static bool capturing();
  static const std::vector<std::string>& captured();
  // True when a captured line contains the text.
  static bool capturedContains(std::string_view text);
  static void setQuiet(bool quiet);
};

template <typename... Args>
void trace(fmt::format_string<Args...> format, Args&&... args) {
  Trace::line(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace platform
