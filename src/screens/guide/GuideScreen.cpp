// The guide.
#include "screens/guide/GuideScreen.h"

#include <algorithm>

#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "game/LevelManager.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/ScreenManager.h"
#include "screens/guide/GuidePage.h"
#include "screens/level/LevelScreen.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
std::shared_ptr<platform::Clip> art() {
  auto clip = tarnquill::ClassHelper::createClipByName(GuideScreen::CLASS_NAME);
  if (!clip) {
    platform::trace("guide: no art class {}", GuideScreen::CLASS_NAME);
    clip = std::make_shared<platform::Clip>();
  }
  return clip;
}
}  // namespace

GuideScreen::GuideScreen() : AbstractScreen(art(), ScreenConfigs::guideScreenTexts) {}

GuideScreen::~GuideScreen() = default;

void GuideScreen::constructView() {
  AbstractScreen::constructView();
  auto makeButton = [this](const char* name, std::function<void()> action) -> std::shared_ptr<tarnquill::CustomButton> {
    auto skin = viewComponent->getChildByNameAs<platform::Clip>(name);
    if (!skin) return nullptr;
    auto button = std::make_shared<tarnquill::CustomButton>(skin);
    button->addEventListener(platform::Event::CLICK, platform::ListenerId{this, name},
                             [action = std::move(action)](platform::Event&) { action(); }, lifeToken());
    return button;
  };
  arrowLeft_ = makeButton("arrowLeft", [this] { move(-1); });
  arrowRight_ = makeButton("arrowRight", [this] { move(1); });
  doneButton_ = makeButton("btnDone", [this] { goBack(); });
  auto container = viewComponent->getChildByNameAs<platform::Clip>("infoContainer");
  if (!container) return;
  for (int i = 0; i < SLOTS; ++i) {
    if (auto slot = container->getChildByNameAs<platform::Clip>("item" + std::to_string(i)))
      pages_.push_back(std::make_shared<GuidePage>(slot));
  }
  // A swipe across the pages turns one page.
  container->addEventListener(platform::Event::MOUSE_DOWN, platform::ListenerId{this, "GuideScreen::swipeStart"},
                              [this](platform::Event& e) {
                                swiping_ = true;
                                swipeStartX_ = e.stageX;
                                for (auto& page : pages_) page->onSwipeStarted();
                              },
                              lifeToken());
  container->addEventListener(platform::Event::MOUSE_UP, platform::ListenerId{this, "GuideScreen::swipeEnd"},
                              [this](platform::Event& e) {
                                if (!swiping_) return;
                                swiping_ = false;
                                const double scale = ScreenManager::instance ? ScreenManager::instance->screenScale() : 1;
                                const double dx = (e.stageX - swipeStartX_) / (scale > 0 ? scale : 1);
                                if (dx <= -SWIPE_DISTANCE) move(1);
                                if (dx >= SWIPE_DISTANCE) move(-1);
                              },
                              lifeToken());
}

void GuideScreen::updateContent() {
  const TutorialManager* tutorials = TutorialManager::instance;
  if (!tutorials) return;
  for (const auto& tutorial : tutorials->tutorials()) {
    if (!tutorial->active() || tutorial->isType(Tutorial::TYPE_SPECIFIC) || tutorial->isType(Tutorial::TYPE_HAMSTER))
      continue;
    if (std::find(content_.begin(), content_.end(), tutorial.get()) == content_.end()) content_.push_back(tutorial.get());
  }
}

void GuideScreen::refreshSlots() {
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) pages_[i]->updateContent(content_, current_ + i - CENTRE_SLOT);
}

void GuideScreen::refreshArrows() {
  const bool any = !content_.empty();
  // With no page yet the guide says so, and no swipe is offered.
  if (auto empty = viewComponent->getChildByName("guideEmptyText")) empty->setVisible(!any);
  if (auto hint = viewComponent->getChildByName("swipeHintText")) hint->setVisible(any);
  if (arrowLeft_) arrowLeft_->setVisible(any && current_ > 0);
  if (arrowRight_) arrowRight_->setVisible(any && current_ < static_cast<int>(content_.size()) - 1);
}

void GuideScreen::markCentreSeen() {
  if (current_ < 0 || current_ >= static_cast<int>(content_.size())) return;
  Tutorial* tutorial = content_[current_];
  if (tutorial->seen()) return;
  tutorial->setSeen(true);
  if (TutorialManager::instance) TutorialManager::instance->save();
}

void GuideScreen::showPage(int index) {
  if (content_.empty()) {
    current_ = 0;
  } else {
    current_ = std::clamp(index, 0, static_cast<int>(content_.size()) - 1);
  }
  refreshSlots();
  refreshArrows();
  markCentreSeen();
}

void GuideScreen::move(int delta) {
  const int target = current_ + delta;
  if (target < 0 || target >= static_cast<int>(content_.size())) return;
  showPage(target);
}

void GuideScreen::updateView() {
  AbstractScreen::updateView();
  updateContent();
  showPage(current_);
}

void GuideScreen::goBack() {
  ScreenManager* screens = ScreenManager::instance;
  if (!screens || !backScreen_) return;
  const bool toLevel = screens->gameScreen && backScreen_ == std::static_pointer_cast<AbstractViewManager>(screens->gameScreen);
  screens->showScreen(backScreen_);
  if (!toLevel) return;
  screens->showPauseScreen(true);
  if (LevelManager::instance && LevelManager::instance->currentLevelProgress)
    screens->playLevelMusic(*LevelManager::instance->currentLevelProgress);
}

void GuideScreen::onBackKeyPressed(platform::Event& event) {
  AbstractScreen::onBackKeyPressed(event);
  goBack();
}

}  // namespace pelloria
