// Trace lines: the debug log of the game and the platform.
#include "platform/core/Trace.h"

#include <cstdio>

namespace platform {
namespace {
// Sends a line to up to two places, chosen by two independent flags: gLines while capturing, and
// stderr unless quiet. Starting and stopping a capture both empty gLines, so read the lines before
// stopCapture().
bool gCapturing = false;
bool gQuiet = false;
std::vector<std::string> gLines;
}  // namespace

void Trace::line(std::string_view text) {
  if (gCapturing) gLines.emplace_back(text);
  if (!gQuiet) {
    // The view need not end in a null byte, so its length is passed as the precision.
    std::fprintf(stderr, "[pelloria] %.*s\n", static_cast<int>(text.size()), text.data());
  }
}

void Trace::startCapture(bool quiet) {
  gCapturing = true;
  gQuiet = quiet;
  gLines.clear();
}

void Trace::stopCapture() {
  gCapturing = false;
  gQuiet = false;
  gLines.clear();
}

bool Trace::capturing() { return gCapturing; }

const std::vector<std::string>& Trace::captured() { return gLines; }

bool Trace::capturedContains(std::string_view text) {
  for (const auto& l : gLines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

void Trace::setQuiet(bool quiet) { gQuiet = quiet; }

}  // namespace platform
