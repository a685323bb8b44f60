// The guide.
#include "screens/guide/GuideScreen.h"

#include <algorithm>

#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "game/LevelManager.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/guide/GuidePage.h"
#include "screens/level/LevelScreen.h"
#include "screens/ui/ViewButton.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria {

// Pages through the tutorials in content_, a growing vector of bare pointers whose positions are
// the page indexes. updateView() first collects newly active tutorials, then shows the current
// page again. Both showPage() and the end of a scroll refresh the arrows and mark the page in the
// centre as seen. goBack() returns to backScreen_, which must have been set before, and restores
// the pause screen when that was the level.
GuideScreen::GuideScreen() : AbstractScreen(popupArt(CLASS_NAME, "guide"), ScreenConfigs::guideScreenTexts) {}

GuideScreen::~GuideScreen() = default;

void GuideScreen::constructView() {
  AbstractScreen::constructView();
  arrowLeft_ = makeViewButton(*this, "arrowLeft", [this] {
    if (list_) list_->swipeLeft();
  });
  arrowRight_ = makeViewButton(*this, "arrowRight", [this] {
    if (list_) list_->swipeRight();
  });
  doneButton_ = makeViewButton(*this, "btnDone", [this] { goBack(); });
  auto container = viewComponent->getChildByNameAs<platform::Clip>("infoContainer");
  // Without the container list_ stays null: the arrows do nothing when clicked and currentPage()
  // gives 0.
  if (!container) return;
  tarnquill::ListScrollView::Items slots;
  for (int i = 0; i < SLOTS; ++i) {
    if (auto slot = container->getChildByNameAs<platform::Clip>("item" + std::to_string(i))) {
      pages_.push_back(std::make_shared<GuidePage>(slot));
      slots.push_back(pages_.back());
    }
  }
  // The slots slide with their container, one page per swipe or arrow.
  list_ = std::make_unique<tarnquill::PixelListScrollView>(std::move(slots), tarnquill::ListScrollView::Content{},
                                                           container);
  list_->addEventListener(
      tarnquill::ListScrollView::EVENT_SCROLL_FINISHED, tarnquill::ListenerId{this, "GuideScreen::onPageMoved"},
      [this](const tarnquill::EventArgs&) { onPageMoved(); }, lifeToken());
}

void GuideScreen::updateContent() {
  const TutorialManager* tutorials = TutorialManager::instance;
  if (!tutorials) return;
  for (const auto& tutorial : tutorials->tutorials()) {
    if (!tutorial->active() || tutorial->isType(Tutorial::TYPE_SPECIFIC) || tutorial->isType(Tutorial::TYPE_HAMSTER))
      continue;
    // Skips tutorials already collected. New ones go to the end and none is removed, so existing
    // page indexes stay valid across updates.
    if (std::find(content_.begin(), content_.end(), tutorial.get()) == content_.end())
      content_.push_back(tutorial.get());
  }
  if (!list_) return;
  tarnquill::ListScrollView::Content items;
  // Each entry must hold exactly a Tutorial*, the type GuidePage::updateContent() casts to.
  for (Tutorial* tutorial : content_) items.emplace_back(tutorial);
  list_->setContent(std::move(items));
}

int GuideScreen::currentPage() const { return list_ ? list_->centralContentIndex() : 0; }

void GuideScreen::refreshArrows() {
  const bool any = !content_.empty();
  const int current = currentPage();
  // With no page yet the guide says so, and no swipe is offered.
  if (auto empty = viewComponent->getChildByName("guideEmptyText")) empty->setVisible(!any);
  if (auto hint = viewComponent->getChildByName("swipeHintText")) hint->setVisible(any);
  if (arrowLeft_) arrowLeft_->setVisible(any && current > 0);
  // With three pages, index 0 shows the right arrow only, 1 shows both and 2 the left only; a
  // single page shows neither.
  if (arrowRight_) arrowRight_->setVisible(any && current < static_cast<int>(content_.size()) - 1);
}

void GuideScreen::markCentreSeen() {
  const int current = currentPage();
  // Also covers the empty guide, where index 0 is not below the size 0.
  if (current < 0 || current >= static_cast<int>(content_.size())) return;
  Tutorial* tutorial = content_[current];
  // Returning here keeps the save below to the first time a page is seen.
  if (tutorial->seen()) return;
  tutorial->setSeen(true);
  if (TutorialManager::instance) TutorialManager::instance->save();
}

void GuideScreen::showPage(int index) {
  if (!list_) return;
  // The lower bound of 0 is needed for an empty guide, as std::clamp requires its upper limit not
  // to be below the lower one. With three pages, an index of 7 becomes 2.
  const int last = std::max(0, static_cast<int>(content_.size()) - 1);
  list_->showContent(std::clamp(index, 0, last));
  refreshArrows();
  markCentreSeen();
}

void GuideScreen::onPageMoved() {
  refreshArrows();
  markCentreSeen();
}

void GuideScreen::updateView() {
  AbstractScreen::updateView();
  updateContent();
  // Keeps the player's place after new pages were added, and marks the page seen without waiting
  // for a scroll.
  showPage(currentPage());
}

void GuideScreen::goBack() {
  ScreenManager* screens = ScreenManager::instance;
  if (!screens || !backScreen_) return;
  // The cast brings gameScreen to the base type of backScreen_, so the two can be compared as the
  // same object.
  const bool toLevel =
      screens->gameScreen && backScreen_ == std::static_pointer_cast<AbstractViewManager>(screens->gameScreen);
  screens->showScreen(backScreen_);
  if (!toLevel) return;
  // The level returns paused: the pause screen is requested after the level screen is shown, and
  // the level's music follows only if there is level progress.
  screens->showPauseScreen(true);
  if (LevelManager::instance && LevelManager::instance->currentLevelProgress)
    screens->playLevelMusic(*LevelManager::instance->currentLevelProgress);
}

void GuideScreen::onBackKeyPressed(platform::Event& event) {
  AbstractScreen::onBackKeyPressed(event);
  goBack();
}

}  // namespace pelloria
