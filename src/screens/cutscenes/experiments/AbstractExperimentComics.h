// A comics that belongs to an experiment: before its first level or after its last.
#pragma once

#include <memory>

#include "screens/cutscenes/AbstractComics.h"

namespace pelloria {

class ExperimentProgress;

class AbstractExperimentComics : public AbstractComics {
 public:
  AbstractExperimentComics(std::shared_ptr<platform::Clip> clip, ScreenTextLists::TextList textList,
                           ExperimentProgress& experiment)
      : AbstractComics(std::move(clip), textList), experiment_(experiment) {}

  ExperimentProgress& experiment() const { return experiment_; }

 protected:
  // The player's record owns it and outlives the comics.
  ExperimentProgress& experiment_;
};

}  // namespace pelloria
