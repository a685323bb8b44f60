// The lookup table from string id to text.
#include "resources/StringsLibrary.h"

#include <nlohmann/json.hpp>

#include "EmbeddedFiles.h"
#include "platform/core/Trace.h"

namespace pelloria {

std::optional<std::string> StringsLibrary::getString(std::string_view id) {
  auto it = library.find(id);
  if (it == library.end()) return std::nullopt;
  return it->second;
}

void StringsLibrary::setCurrentStrings(const std::string& table) {
  if (table == _currentStrings) return;
  _currentStrings = table;
  auto text = EmbeddedFiles::find(table);
  if (!text) {
    platform::trace("string table {} is missing", table);
    return;
  }
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array()) {
    platform::trace("string table {} is not a JSON array", table);
    return;
  }
  for (const auto& entry : parsed) {
    if (!entry.is_object()) continue;
    auto id = entry.find("id");
    auto value = entry.find("value");
    if (id == entry.end() || value == entry.end() || !id->is_string() || !value->is_string()) continue;
    library[id->get<std::string>()] = value->get<std::string>();
  }
}

void StringsLibrary::reset() {
  _currentStrings.clear();
  library.clear();
}

}  // namespace pelloria
