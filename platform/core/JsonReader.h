// Reading JSON text that comes from outside the program (stores, server replies): text nested
// deeper than a small limit is refused before it is parsed, so that no later copy, print or
// walk of the value can run out of stack.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class JsonReader {
 public:
  // Far above what the game's records nest (under 10), far below what the stack bears.
  static constexpr int MAX_DEPTH = 64;

  struct Result {
    nlohmann::json value;  // discarded unless ok
    std::string error;     // why it was refused; empty when ok
    bool ok() const { return error.empty(); }
  };

  // Parses the text; refuses text that is no JSON or nests arrays and objects deeper than
  // maxDepth.
  static Result parse(std::string_view text, int maxDepth = MAX_DEPTH);
  // The deepest nesting of arrays and objects in the text (strings skipped); stops counting
  // once it passes `stopAbove`.
  static int nestingDepth(std::string_view text, int stopAbove);
};

}  // namespace platform
