// One experiment of the campaign: its number, levels, the keys that open it, its flies and comics.
#pragma once

#include <optional>
#include <string>

#include "data/fly/FlyType.h"

namespace pelloria {

class ExperimentType {
 public:
  ExperimentType(int type, int levelsAmount, int keysNeeded, bool isFake = false)
      : type_(type), levelsAmount_(levelsAmount), keysNeeded_(keysNeeded), isFake_(isFake) {}

  // Experiment number from 0; also its index in every list of experiments.
  int type() const { return type_; }
  // Number of levels (0 for a placeholder).
  int levelsAmount() const { return levelsAmount_; }
  // Keys collected in the previous experiment that open this one.
  int keysNeeded() const { return keysNeeded_; }
  // A placeholder entry without levels.
  bool isFake() const { return isFake_; }
  // Cheese per missing key when opened with cheese.
  int unlockKeyCost() const { return 5; }
  const FlyType* flyType() const { return flyType_; }
  void setFlyType(const FlyType* fly) { flyType_ = fly; }
  // Comics shown when it opens and when it is completed; none shown when none.
  const std::optional<std::string>& comicsStartClipName() const { return comicsStartClipName_; }
  void setComicsStartClipName(std::optional<std::string> v) { comicsStartClipName_ = std::move(v); }
  const std::optional<std::string>& comicsEndClipName() const { return comicsEndClipName_; }
  void setComicsEndClipName(std::optional<std::string> v) { comicsEndClipName_ = std::move(v); }

 private:
  int type_;
  int levelsAmount_;
  int keysNeeded_;
  bool isFake_;
  const FlyType* flyType_ = nullptr;
  std::optional<std::string> comicsStartClipName_;
  std::optional<std::string> comicsEndClipName_;
};

}  // namespace pelloria
