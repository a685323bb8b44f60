// The intro before the very first level: the four hamsters introduced one by one, then the
// first experiment's start comics.
#pragma once

#include <memory>
#include <string>

#include "screens/cutscenes/AbstractCutscene.h"

namespace pelloria {

class GameIntro : public AbstractCutscene {
 public:
  static constexpr const char* CLASS_NAME = "cutsceneIntro";
  static constexpr const char* MUSIC = "musicIntro";
  // The containers of the pictures that carry words, and the pictures' prefixes.
  struct NamePicture {
    const char* container;
    const char* prefix;
  };
  static constexpr NamePicture NAME_PICTURES[] = {
      {"runnerInfoClip.runnerNameContainer", "runnerName"},
      {"wiseInfoClip.wiseNameContainer", "wiseName"},
      {"psychoInfoClip.psychoNameContainer", "psychoName"},
      {"vozuvInfoClip.vozuvNameContainer", "vozuvName"},
      {"starringContainer", "starring"},
  };

  // A new instance of the intro's art.
  GameIntro();

  // From frame 1, once the name pictures of the current language are in.
  void start(const std::string& label = LABEL_START) override;

 protected:
  // The intro seen; the first experiment's start comics, skipped at once after a skipped intro.
  void onCutsceneFinished() override;
};

}  // namespace pelloria
