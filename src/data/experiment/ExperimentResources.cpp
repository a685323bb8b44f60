// The map's texts and pictures of an experiment.
#include "data/experiment/ExperimentResources.h"

#include <fmt/format.h>

#include "data/DataHooks.h"
#include "data/JsonFields.h"
#include "data/level/LevelResources.h"

namespace pelloria {

// Builds an experiment's map texts and picture name from its number, which counts from 0 while the
// shown name and the art count from 1. Lacking data gives an empty label or no value, not a
// failure.
std::string ExperimentResources::getName(int experiment) {
  return fmt::format("{} {}", DataHooks::text("mapExperimentText").value_or(""), experiment + 1);
}

std::optional<std::string> ExperimentResources::getDescription(int experiment) {
  const auto* entry = LevelResources::getExperimentConfig(experiment);
  return entry ? JsonFields::readText(*entry, "descr") : std::nullopt;
}

std::optional<std::string> ExperimentResources::getClipName(int experiment) {
  // Bounds the art to nine pictures: 8 still gives "experimentImage_9", 9 gives none.
  if (experiment < 0 || experiment > 8) return std::nullopt;
  return fmt::format("experimentImage_{}", experiment + 1);
}

}  // namespace pelloria
