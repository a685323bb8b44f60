// The layout check's look at the cutscenes: the intro at each of its cards, and every comics at
// each panel where it waits for a tap.
#include <memory>
#include <string>

#include "configs/ScreenConfigs.h"
#include "content/layout/LayoutScene.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/experiment/ExperimentType.h"
#include "data/hamster/Hamster.h"
#include "data/hamster/types/HamsterType.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "screens/ScreenManager.h"
#include "screens/cutscenes/GameIntro.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria::test {
namespace {

// Shows the cutscene and looks at it wherever its art waits, tapping on until it ends.
void lookThrough(LayoutRun& run, const std::shared_ptr<AbstractCutscene>& cutscene, const std::string& name) {
  run.screens().showCutscene(cutscene);
  const auto& clip = cutscene->viewComponent;
  for (int panel = 1; panel <= 12 && !cutscene->finished(); ++panel) {
    if (!run.game.stepUntil([&] { return !clip->isPlaying(); }, 900) || cutscene->finished()) break;
    run.look(name + "-" + std::to_string(panel));
    run.game.tap(400, 640);
    run.game.step();
  }
}

// A comics played without its way on: the look needs its panels only.
std::shared_ptr<AbstractCutscene> comics(const std::string& className, ScreenTextLists::TextList texts) {
  return AbstractViewManager::create<AbstractCutscene>(tarnquill::ClassHelper::createClipByName(className), texts);
}

}  // namespace

PELLORIA_LAYOUT_SCENE(cutscenes) {
  lookThrough(run, AbstractViewManager::create<GameIntro>(), "intro");
  for (const auto& experiment : run.user().experimentProgress()) {
    const ExperimentType* type = experiment->experimentType();
    if (!type || type->isFake()) continue;
    const int index = experiment->type();
    if (type->comicsStartClipName())
      lookThrough(run, comics(*type->comicsStartClipName(), ScreenConfigs::getExperimentComicsStartConfig(index)),
                  *type->comicsStartClipName());
    if (type->comicsEndClipName())
      lookThrough(run, comics(*type->comicsEndClipName(), ScreenConfigs::getExperimentComicsEndConfig(index)),
                  *type->comicsEndClipName());
  }
  for (int index : {1, 2, 3}) {
    const Hamster* hamster = run.user().getHamsterByType(index);
    const HamsterType* type = hamster ? hamster->hamsterType() : nullptr;
    if (type && type->unlockComicsClassName())
      lookThrough(run, comics(*type->unlockComicsClassName(), ScreenConfigs::getHamsterComicsConfig(index)),
                  *type->unlockComicsClassName());
  }
  run.screens().showMainScreen(false);
}

}  // namespace pelloria::test
