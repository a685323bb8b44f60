// The files compiled into the binary: rule files, level files, string tables, text lists, built-in art.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

class EmbeddedFiles {
 public:
  // The bytes of an embedded file by name ("level1-1_config"), or none.
  static std::optional<std::string_view> find(std::string_view name);
  // Every embedded name, in name order.
  static std::vector<std::string> names();

  // Tests: answer this content for a name (or pretend it is absent with none).
  static void setOverride(const std::string& name, std::optional<std::string> content);
  static void clearOverrides();
};

}  // namespace pelloria
