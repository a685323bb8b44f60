// List helpers of the general library.
#include "tarnquill/utils/ArrayUtils.h"

#include <cstdlib>
#include <limits>

namespace tarnquill {
namespace {

// Reads a blank-separated text into numbers, first trimming and splitting it, then converting each
// piece. Every piece yields one entry, so positions are kept: "10 7.5x  abc" gives 10, 7.5, NaN,
// NaN as floats and 10, 7, NaN, NaN as integers. An empty or blank text gives a single NaN, not an
// empty list.
std::vector<std::string> splitTrimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {""};
  const auto last = text.find_last_not_of(" \t\r\n");
  const std::string t = text.substr(first, last - first + 1);
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    // Only spaces separate; a tab inside the text stays in its piece, and reading stops there.
    const auto sp = t.find(' ', start);
    pieces.push_back(t.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
    if (sp == std::string::npos) break;
    start = sp + 1;
  }
  return pieces;
}

double readNumber(const std::string& piece, bool integer) {
  const char* begin = piece.c_str();
  char* end = nullptr;
  const double v = integer ? static_cast<double>(std::strtoll(begin, &end, 10)) : std::strtod(begin, &end);
  // Nothing was consumed, so there is no number. Trailing characters after a number are ignored.
  if (end == begin) return std::numeric_limits<double>::quiet_NaN();
  return v;
}

}  // namespace

std::vector<double> ArrayUtils::parseFloatArray(const std::string& text) {
  std::vector<double> out;
  for (const auto& p : splitTrimmed(text)) out.push_back(readNumber(p, false));
  return out;
}

std::vector<double> ArrayUtils::parseIntArray(const std::string& text) {
  std::vector<double> out;
  for (const auto& p : splitTrimmed(text)) out.push_back(readNumber(p, true));
  return out;
}

}  // namespace tarnquill
