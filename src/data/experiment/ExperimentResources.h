// The map's texts and pictures of an experiment.
#pragma once

#include <optional>
#include <string>

namespace pelloria {

class ExperimentResources {
 public:
  // "mapExperimentText" (empty when the tables lack it), a blank and the number from 1.
  static std::string getName(int experiment);
  static std::optional<std::string> getDescription(int experiment);
  // The map picture's art class, "experimentImage_1" to "experimentImage_9"; none otherwise.
  static std::optional<std::string> getClipName(int experiment);
};

}  // namespace pelloria
