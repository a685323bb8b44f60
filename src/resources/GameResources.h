// The holder of the asset-library loader.
#pragma once

#include <memory>
#include <vector>

#include "resources/ResourcesConfigAndroid.h"
#include "resources/ResourcesLibrary.h"

namespace pelloria {

class GameResources {
 public:
  // Set by the constructor, cleared by the destructor.
  static inline GameResources* instance = nullptr;

  // A loader with an empty base address, filled with the records in order.
  explicit GameResources(const std::vector<ResourceRecord>& records);
  ~GameResources();
  GameResources(const GameResources&) = delete;
  GameResources& operator=(const GameResources&) = delete;

  // Adds further records in order.
  void addResourcesFromConfig(const std::vector<ResourceRecord>& records);
  // Shared, so the start screen can keep it while it loads.
  const std::shared_ptr<ResourcesLibrary>& resourcesLibrary() const { return resourcesLibrary_; }

 private:
  std::shared_ptr<ResourcesLibrary> resourcesLibrary_;
};

}  // namespace pelloria
