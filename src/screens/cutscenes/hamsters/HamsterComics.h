// The comics of a hamster that a won level has made available: at its end the record is saved
// and synchronised, and the next level's start popup opens (or the map after an experiment's
// last level).
#pragma once

#include <memory>

#include "screens/cutscenes/AbstractComics.h"

namespace pelloria {

class Hamster;
class LevelProgress;

class HamsterComics : public AbstractComics {
 public:
  HamsterComics(std::shared_ptr<platform::Clip> clip, Hamster& hamster, LevelProgress& level);

  Hamster& hamster() const { return hamster_; }
  LevelProgress& level() const { return level_; }

 protected:
  void onCutsceneFinished() override;

 private:
  // Both belong to the player's record, which outlives the comics.
  Hamster& hamster_;
  LevelProgress& level_;
};

}  // namespace pelloria
