// Reading outside JSON text with a nesting limit.
#include "platform/core/JsonReader.h"

#include <fmt/format.h>

namespace platform {

// Counts the brackets outside strings in one pass; parse() runs this first, so the JSON library
// sees only text within the limit. A backslash hides the next character, so an escaped quote does
// not end a string. With a limit of 64 the scan stops at the 65th level and returns 65.
int JsonReader::nestingDepth(std::string_view text, int stopAbove) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        if (deepest > stopAbove) return deepest;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A closing bracket with nothing open is passed over, as malformed text is left for the
      // parser to refuse.
      --depth;
    }
  }
  return deepest;
}

JsonReader::Result JsonReader::parse(std::string_view text, int maxDepth) {
  Result result;
  result.value = nlohmann::json(nlohmann::json::value_t::discarded);
  if (nestingDepth(text, maxDepth) > maxDepth) {
    result.error = fmt::format("nested deeper than {} levels", maxDepth);
    return result;
  }
  // With exceptions off, a syntax error gives a discarded value instead of a throw.
  result.value = nlohmann::json::parse(text, nullptr, false);
  if (result.value.is_discarded()) result.error = "not JSON";
  return result;
}

}  // namespace platform
