// A comics: a cutscene that begins at its "start" label with the comics music.
#pragma once

#include <memory>

#include "screens/cutscenes/AbstractCutscene.h"

namespace pelloria {

class AbstractComics : public AbstractCutscene {
 public:
  static constexpr const char* MUSIC = "musicComics";

  AbstractComics(std::shared_ptr<platform::Clip> clip, ScreenTextLists::TextList textList);

  // The one comics music every comics plays (made at its first use); tests start over.
  static std::shared_ptr<platform::Sound> comicsMusic();
  static void resetMusic() { comicsMusic_.reset(); }

 private:
  static inline std::shared_ptr<platform::Sound> comicsMusic_;
};

}  // namespace pelloria
