// The comics base: the shared comics music.
#include "screens/cutscenes/AbstractComics.h"

#include "platform/sound/Sound.h"

namespace pelloria {

// Gives every comics one shared Sound, created on first request and held in a static, so later
// comics reuse it until resetMusic() drops it.
AbstractComics::AbstractComics(std::shared_ptr<platform::Clip> clip, ScreenTextLists::TextList textList)
    : AbstractCutscene(std::move(clip), textList) {
  music = comicsMusic();
}

std::shared_ptr<platform::Sound> AbstractComics::comicsMusic() {
  if (!comicsMusic_) comicsMusic_ = platform::Sound::create(MUSIC);
  return comicsMusic_;
}

}  // namespace pelloria
