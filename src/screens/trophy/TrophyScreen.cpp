// The trophies screen.
#include "screens/trophy/TrophyScreen.h"

#include <algorithm>
#include <string>

#include "data/achievements/AchievementsManager.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/trophy/TrophyCard.h"
#include "screens/ui/ViewButton.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria {

// Builds a row of cards with two arrows and fills it with the trophies that are not hidden.
// constructView makes the list before it calls updateContent, because the content is gathered and
// handed over only once. Later refreshes go through updateView, and the end of a scroll updates
// the arrows as well.
TrophyScreen::TrophyScreen()
    : AbstractScreen(popupArt(CLASS_NAME, "trophies"), ScreenConfigs::achievementScreenTexts) {}

TrophyScreen::~TrophyScreen() = default;

void TrophyScreen::constructView() {
  AbstractScreen::constructView();
  arrowLeft_ = makeViewButton(*this, "arrowLeft", [this] {
    if (list_) list_->swipeLeft();
  });
  arrowRight_ = makeViewButton(*this, "arrowRight", [this] {
    if (list_) list_->swipeRight();
  });
  backButton_ = makeViewButton(*this, "btnBack", [this] { goBack(); });
  if (auto container = viewComponent->getChildByNameAs<platform::Clip>("trophiesContainer")) {
    tarnquill::ListScrollView::Items slots;
    // The bound is inclusive, so item0 to item8 are tried. A missing slot is skipped, and later
    // cards move up: without item3, cards_[3] is the card of item4.
    for (int i = 0; i <= listItemsAmount; ++i) {
      if (auto slot = container->getChildByNameAs<platform::Clip>("item" + std::to_string(i))) {
        cards_.push_back(std::make_shared<TrophyCard>(slot));
        // The list and cards_ share each card.
        slots.push_back(cards_.back());
      }
    }
    list_ = std::make_unique<tarnquill::PixelListScrollView>(std::move(slots), tarnquill::ListScrollView::Content{},
                                                             container);
    list_->setCentered(false);
    list_->setInvisibleSlots(INVISIBLE_SLOTS);
    list_->setSwipeAmount(SWIPE_AMOUNT);
    list_->addEventListener(
        tarnquill::ListScrollView::EVENT_SCROLL_FINISHED, tarnquill::ListenerId{this, "TrophyScreen::refreshArrows"},
        [this](const tarnquill::EventArgs&) { refreshArrows(); }, lifeToken());
  }
  updateContent();
}

void TrophyScreen::updateContent() {
  if (contentMade_) return;
  contentMade_ = true;
  for (const auto& trophy : AchievementsManager::instance().achievements()) {
    if (trophy->hideInScreen()) continue;
    // A trophy listed twice is kept at its first place only. The pointers stay owned by the
    // manager.
    if (std::find(content_.begin(), content_.end(), trophy.get()) == content_.end()) content_.push_back(trophy.get());
  }
  if (!list_) return;
  tarnquill::ListScrollView::Content items;
  // Each item has to hold exactly an Achievement*, the type TrophyCard::updateContent casts to.
  for (Achievement* trophy : content_) items.emplace_back(trophy);
  list_->setContent(std::move(items));
}

void TrophyScreen::updateView() {
  AbstractScreen::updateView();
  if (list_) list_->updateView();
  // The arrows come after the list, as they depend on which items it shows.
  refreshArrows();
}

void TrophyScreen::refreshArrows() {
  // With no trophies both arrows are hidden, whatever the list reports about its ends.
  const bool any = !content_.empty();
  if (arrowLeft_) arrowLeft_->setVisible(any && list_ && !list_->isFirstItemShown());
  if (arrowRight_) arrowRight_->setVisible(any && list_ && !list_->isLastItemShown());
}

void TrophyScreen::goBack() {
  if (ScreenManager::instance) ScreenManager::instance->showMainScreen();
}

void TrophyScreen::onBackKeyPressed(platform::Event& event) {
  AbstractScreen::onBackKeyPressed(event);
  goBack();
}

}  // namespace pelloria
