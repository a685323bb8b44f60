// The holder of the asset-library loader.
#include "resources/GameResources.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Trace.h"

namespace pelloria {

// Turns records of a name and a weight text into entries of one shared library loader, created
// before the constructor body adds the first of them.
GameResources::GameResources(const std::vector<ResourceRecord>& records)
    : resourcesLibrary_(std::make_shared<ResourcesLibrary>("")) {
  addResourcesFromConfig(records);
}

GameResources::~GameResources() = default;

void GameResources::addResourcesFromConfig(const std::vector<ResourceRecord>& records) {
  for (const auto& r : records) {
    char* end = nullptr;
    double weight = std::strtod(r.size.c_str(), &end);
    // The whole text must be a finite number of at least 0: "3.5" gives 3.5, while "", "abc", "4x"
    // and "-1" count 1.
    if (r.size.empty() || end == r.size.c_str() || *end != '\0' || !std::isfinite(weight) || weight < 0) {
      platform::trace("resources: {} has no usable weight \"{}\"; it counts 1", r.url, r.size);
      weight = 1;
    }
    resourcesLibrary_->addExternalResource(r.url, weight);
  }
}

}  // namespace pelloria
