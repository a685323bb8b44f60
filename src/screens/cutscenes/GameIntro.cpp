// The intro: its name pictures, and the way on into the first comics.
#include "screens/cutscenes/GameIntro.h"

#include "analytics/AnalyticsManager.h"
#include "configs/ScreenConfigs.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "screens/ScreenManager.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
// The container at the end of a dotted path of child names; none where a step is missing.
std::shared_ptr<platform::Container> containerAt(const std::shared_ptr<platform::Container>& root,
                                                 std::string_view path) {
  std::shared_ptr<platform::Container> at = root;
  // An empty path gives back the root itself, and a step that finds no child ends the loop with
  // null.
  while (at && !path.empty()) {
    const size_t dot = path.find('.');
    at = at->getChildByNameAs<platform::Container>(path.substr(0, dot));
    // For "a.b" the first pass looks up "a" and leaves "b"; the second finds no dot, takes all of
    // "b" and empties the path.
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return at;
}
}  // namespace

GameIntro::GameIntro()
    : AbstractCutscene(tarnquill::ClassHelper::createClipByName(CLASS_NAME), ScreenConfigs::introTexts) {
  music = platform::Sound::create(MUSIC);
}

void GameIntro::start(const std::string&) {
  for (const auto& picture : NAME_PICTURES) {
    ScreenConfigs::translatePicture(containerAt(viewComponent, picture.container), picture.prefix);
  }
  // The label passed to start() is ignored; the intro begins at frame 1.
  playFrom(1);
}

void GameIntro::onCutsceneFinished() {
  // Comes before the routing so that the intro's music and key listener are gone when the comics
  // is shown.
  AbstractCutscene::onCutsceneFinished();
  if (AnalyticsManager::instance) AnalyticsManager::instance->onIntroSeen();
  User* user = ProfileManager::currentUser;
  ExperimentProgress* first = user ? user->getExperimentProgress(0) : nullptr;
  ScreenManager* screens = ScreenManager::instance;
  // Without a user, a first experiment or a screen manager, the intro ends here with no next
  // screen.
  if (!first || !screens) return;
  auto comics = std::dynamic_pointer_cast<AbstractCutscene>(screens->showExperimentComicsStart(*first));
  if (!comics) {
    platform::trace("intro: the first experiment has no start comics");
    return;
  }
  // A skipped intro skips the comics too, which runs its finish at once; skip() does nothing on a
  // comics that has not been started.
  if (skipped()) comics->skip();
}

}  // namespace pelloria
