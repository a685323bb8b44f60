// The data layer's links to the rest of the game.
#include "data/DataHooks.h"

namespace pelloria {
namespace {
DataHooks gHooks;
}  // namespace

DataHooks& DataHooks::current() { return gHooks; }

void DataHooks::reset() { gHooks = DataHooks{}; }

std::string DataHooks::textOrNull(const std::optional<std::string>& id) {
  if (!id) return "null";
  return text(*id).value_or("null");
}

std::optional<std::string> DataHooks::text(std::string_view id) {
  return gHooks.getString ? gHooks.getString(id) : std::nullopt;
}

// Until the art is known every name is taken; the art checker walks the names later.
bool DataHooks::artExists(std::string_view className) {
  return gHooks.hasArtClass ? gHooks.hasArtClass(className) : true;
}

ExperimentProgress* DataHooks::experimentProgress(int index) {
  return gHooks.experimentProgressAt ? gHooks.experimentProgressAt(index) : nullptr;
}

void DataHooks::saveProfile() {
  if (gHooks.saveProfileLocally) gHooks.saveProfileLocally();
}

void DataHooks::levelLost(LevelProgress& level) {
  if (gHooks.onLevelLoose) gHooks.onLevelLoose(level);
}

std::optional<nlohmann::json> DataHooks::gameId() { return gHooks.serverGameId ? gHooks.serverGameId() : std::nullopt; }

std::optional<std::string> DataHooks::bonusLink(std::string_view packageId) {
  return gHooks.bonusLinkSetting ? gHooks.bonusLinkSetting(packageId) : std::nullopt;
}

}  // namespace pelloria
