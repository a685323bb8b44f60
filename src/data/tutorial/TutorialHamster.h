// A tutorial shown, with the level paused, the first time a hamster's gadget is charged.
#pragma once

#include "data/tutorial/Tutorial.h"

namespace pelloria {

class Hamster;

class TutorialHamster : public Tutorial {
 public:
  TutorialHamster(int id, std::optional<std::string> pageClassName, TextList textList, int hamsterType)
      : Tutorial(id, TYPE_HAMSTER, std::move(pageClassName), textList), hamsterType_(hamsterType) {}

  int hamsterType() const { return hamsterType_; }
  // The player's hamster of that index, or none.
  Hamster* hamster() const;
  // Owned, or lent for the level being played.
  bool isHamsterBought() const;
  // Never listed in the guide, so never waiting to be seen.
  bool seen() const override { return true; }

 private:
  int hamsterType_;
};

}  // namespace pelloria
