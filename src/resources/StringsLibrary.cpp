// The lookup table from string id to text.
#include "resources/StringsLibrary.h"

#include <nlohmann/json.hpp>

#include "data/DataTypes.h"
#include "platform/core/Trace.h"

namespace pelloria {

// Keeps one table of texts for the whole program: setCurrentStrings merges an embedded JSON array
// of id and value pairs into it, and getString hands out copies.
std::optional<std::string> StringsLibrary::getString(std::string_view id) {
  auto it = library.find(id);
  if (it == library.end()) return std::nullopt;
  return it->second;
}

void StringsLibrary::setCurrentStrings(const std::string& table) {
  if (table == currentStrings_) return;
  // Noted before the read, so a table that fails is not tried again until another is applied or
  // reset is called.
  currentStrings_ = table;
  nlohmann::json parsed;
  try {
    parsed = DataTypes::createObjectFromEmbeddedClass(table);
  } catch (const DataFileError& e) {
    platform::trace("string table skipped: {}", e.what());
    return;
  }
  if (!parsed.is_array()) {
    platform::trace("string table {} is not a JSON array", table);
    return;
  }
  for (const auto& entry : parsed) {
    if (!entry.is_object()) continue;
    auto id = entry.find("id");
    auto value = entry.find("value");
    // An incomplete entry is skipped alone; of two entries with the same id the later wins.
    if (id == entry.end() || value == entry.end() || !id->is_string() || !value->is_string()) continue;
    library[id->get<std::string>()] = value->get<std::string>();
  }
}

void StringsLibrary::reset() {
  currentStrings_.clear();
  library.clear();
}

}  // namespace pelloria
