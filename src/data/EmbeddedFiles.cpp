// The files compiled into the binary.
#include "data/EmbeddedFiles.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace pelloria::generated {
// One row of the generated table; both views point at data that is compiled in, so what find hands
// out from here stays valid for the whole run.
struct EmbeddedEntry {
  std::string_view name;
  std::string_view data;
};
extern const EmbeddedEntry kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;
}  // namespace pelloria::generated

namespace pelloria {
namespace {
// Test overrides; none means "absent".
std::map<std::string, std::optional<std::string>, std::less<>> gOverrides;
}  // namespace

// Overrides are asked first and win over the table: one holding none answers "absent" even when
// the table has the name. A view of an override points into the map's own string, so it lasts only
// until that name is overridden again or the overrides are cleared.
std::optional<std::string_view> EmbeddedFiles::find(std::string_view name) {
  if (auto it = gOverrides.find(name); it != gOverrides.end()) {
    if (!it->second) return std::nullopt;
    return std::string_view(*it->second);
  }
  for (std::size_t i = 0; i < generated::kEmbeddedFileCount; ++i) {
    if (generated::kEmbeddedFiles[i].name == name) return generated::kEmbeddedFiles[i].data;
  }
  return std::nullopt;
}

std::vector<std::string> EmbeddedFiles::names() {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < generated::kEmbeddedFileCount; ++i) {
    out.emplace_back(generated::kEmbeddedFiles[i].name);
  }
  // Overlays the overrides on the table's names: with a and b embedded, an override giving c
  // content and one hiding a leave b and c. Overriding an embedded name with content adds no
  // second entry.
  for (const auto& [name, content] : gOverrides) {
    auto it = std::find(out.begin(), out.end(), name);
    if (content && it == out.end()) out.push_back(name);
    if (!content && it != out.end()) out.erase(it);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void EmbeddedFiles::setOverride(const std::string& name, std::optional<std::string> content) {
  gOverrides[name] = std::move(content);
}

void EmbeddedFiles::clearOverrides() { gOverrides.clear(); }

}  // namespace pelloria
