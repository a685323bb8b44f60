// The holder of the asset-library loader.
#pragma once

#include <memory>
#include <vector>

#include "resources/ResourcesConfigAndroid.h"
#include "resources/ResourcesLibrary.h"
#include "tarnquill/utils/Service.h"

namespace pelloria {

class GameResources : public tarnquill::Service<GameResources> {
 public:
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
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
