// The shop.
#include "screens/shop/ShopScreen.h"

#include <algorithm>

#include "analytics/AnalyticsManager.h"
#include "data/DataTypes.h"
#include "data/shop/ShopPackage.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/lifecycle/NativeApplication.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "screens/shop/ShopCard.h"
#include "screens/start/ScreenStartEnd.h"
#include "screens/ui/CheeseViewComponent.h"
#include "screens/ui/LivesViewComponent.h"
#include "screens/ui/ViewButton.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria {

// Offers the cheese packages on a row of cards and takes the player back to where the shop was
// opened. constructView turns the art's slots into cards and gives them to the scroll list;
// updateContent filters the packages into content_ and passes them on to that list. The cards call
// back into icon, buy and connect. The arrows depend on both content_ and the list's position, so
// refreshArrows has to follow a change of either. prevScreen must be set before onClosePressed can
// leave.
ShopScreen::ShopScreen() : AbstractScreen(popupArt(CLASS_NAME), ScreenConfigs::shopScreenTexts) {}

ShopScreen::~ShopScreen() = default;

void ShopScreen::constructView() {
  AbstractScreen::constructView();
  backButton_ = makeViewButton(*this, "backButton", [this] { onClosePressed(); });
  if (auto clip = viewComponent->getChildByNameAs<platform::Clip>("HUDLives"))
    livesView_ = AbstractViewManager::create<LivesViewComponent>(clip, false);
  if (auto clip = viewComponent->getChildByNameAs<platform::Clip>("HUDCheese"))
    cheeseView_ = AbstractViewManager::create<CheeseViewComponent>(clip);

  auto container = viewComponent->getChildByNameAs<platform::Clip>("itemsContainer");
  tarnquill::ListScrollView::Items slots;
  if (container) {
    // The callbacks hold a bare pointer to this screen, so no card may be used after the screen is
    // gone.
    ShopCard::Actions actions{
        .icon = [this](const ShopPackage& package) { return icon(package); },
        .buy = [this](ShopPackage& package) { buy(package); },
        .connect = [this] { connect(); },
    };
    for (int i = 0; i < 10; ++i) {
      auto slot = container->getChildByNameAs<platform::Clip>("item" + std::to_string(i));
      // A gap in the numbering is skipped, so a card's index can differ from its slot's number:
      // without "item3", "item4" becomes cards_[3].
      if (!slot) continue;
      // Slots past the build's page stay out of the list, and out of sight.
      if (i >= listItemsAmount) {
        slot->setVisible(false);
        continue;
      }
      // The same card goes into both lists: cards_ for access from outside, slots for the
      // scrolling.
      cards_.push_back(AbstractViewManager::create<ShopCard>(slot, actions));
      slots.push_back(cards_.back());
    }
  }
  // The list starts without content. It has to exist before updateContent runs below, since that
  // method hands over nothing while list_ is null.
  list_ = std::make_unique<tarnquill::PixelListScrollView>(std::move(slots), tarnquill::ListScrollView::Content{},
                                                           container);
  list_->setCentered(false);
  list_->setInvisibleSlots(MOVE);
  list_->setVisibleSlots(CARDS_IN_VIEW);
  list_->setSwipeAmount(MOVE);
  // The position settles only when the slide ends, so the arrows are refreshed then and not at the
  // press.
  list_->addEventListener(
      tarnquill::ListScrollView::EVENT_SCROLL_FINISHED, tarnquill::ListenerId{this, "ShopScreen::onScrolled"},
      [this](const tarnquill::EventArgs&) { refreshArrows(); }, lifeToken());
  arrowLeft_ = makeViewButton(*this, "arrowLeft", [this] {
    if (!content_.empty()) list_->swipeLeft();
  });
  arrowRight_ = makeViewButton(*this, "arrowRight", [this] {
    if (!content_.empty()) list_->swipeRight();
  });
  updateContent();
  list_->updateView();
  refreshArrows();
}

int ShopScreen::first() const { return list_ ? list_->centralContentIndex() : 0; }

void ShopScreen::updateContent() {
  // content_ is rebuilt from nothing each time. It holds bare pointers to packages that DataTypes
  // owns.
  content_.clear();
  const User* user = ProfileManager::currentUser;
  const bool saleTime = DataTypes::isSaleTime();
  if (DataTypes::instance) {
    for (const auto& owned : DataTypes::instance->shopPackages()) {
      ShopPackage* package = owned.get();
      if (std::find(content_.begin(), content_.end(), package) != content_.end()) continue;
      // A free offer is judged only by whether the player has claimed it, so its sale flag has no
      // effect outside the sale. Without a user, no offer counts as claimed.
      if (package->isBonusPackage()) {
        if (user && user->hasBonusCheeseGot(package->id())) continue;
      } else if (package->sale() && !saleTime) {
        continue;
      }
      content_.push_back(package);
    }
  }
  if (!list_) return;
  tarnquill::ListScrollView::Content items;
  for (ShopPackage* package : content_) items.emplace_back(package);
  list_->setContent(std::move(items));
}

void ShopScreen::refreshArrows() {
  const bool any = !content_.empty();
  const int at = first();
  if (arrowLeft_) arrowLeft_->setVisible(any && at != 0);
  // With 10 packages, position 4 leaves 6, more than the 4 in view, so the right arrow shows;
  // position 6 leaves exactly 4 and hides it. With 3 packages at position 0 neither arrow shows.
  if (arrowRight_) arrowRight_->setVisible(any && static_cast<int>(content_.size()) - at > CARDS_IN_VIEW);
}

void ShopScreen::updateView() {
  AbstractScreen::updateView();
  // The content comes first, because the list draws from it and the arrows count it.
  updateContent();
  if (cheeseView_) cheeseView_->updateView();
  if (list_) {
    // The slide measures the slots where they rest.
    list_->updateScrollDistance();
    list_->updateView();
  }
  refreshArrows();
}

std::shared_ptr<platform::DisplayObject> ShopScreen::icon(const ShopPackage& shopPackage) {
  auto it = icons_.find(shopPackage.id());
  if (it != icons_.end()) return it->second;
  std::shared_ptr<platform::DisplayObject> made;
  if (shopPackage.iconClass()) made = tarnquill::ClassHelper::createDisplayObjectByName(*shopPackage.iconClass());
  // A missing picture is stored as null too, so the lookup isn't repeated. Packages with the same
  // id share one display object.
  icons_[shopPackage.id()] = made;
  return made;
}

void ShopScreen::buy(ShopPackage& shopPackage) {
  // Paid packages go to the payment dialog and the shop stays open; the rest of the method is for
  // free offers only.
  if (!shopPackage.isBonusPackage()) {
    if (SocialManager::instance) SocialManager::instance->showPaymentDialog(shopPackage);
    return;
  }
  User* user = ProfileManager::currentUser;
  // The claim is checked again here because content_ was filtered earlier, and a card can still
  // show an offer claimed since then.
  if (!user || user->hasBonusCheeseGot(shopPackage.id())) return;
  // The link is optional: without one the cheese is still given.
  if (auto link = shopPackage.bonusLink(); link && !link->empty()) platform::NativeApplication::openWebPage(*link);
  user->getFreeCheese(shopPackage);
  // The screen is left before the purchase is reported, so shopPackage must stay valid after
  // closing.
  onClosePressed();
  if (AnalyticsManager::instance) AnalyticsManager::instance->onCheeseBought(shopPackage);
}

void ShopScreen::connect() {
  ScreenManager* screens = ScreenManager::instance;
  if (!screens) return;
  // The main screen comes first, so that the popup opens over it and not over the shop.
  screens->showMainScreen();
  screens->showConnectingPopup();
}

void ShopScreen::onClosePressed() {
  ScreenManager* screens = ScreenManager::instance;
  if (!screens || !prevScreen) return;
  // Going back to a running level takes two steps: the game screen returns, then it's asked for
  // its own prompt, which needs that screen to be up.
  if (screens->gameScreen && prevScreen == std::static_pointer_cast<AbstractViewManager>(screens->gameScreen)) {
    screens->showScreen(prevScreen);
    screens->gameScreen->showAboutToLooseScreen();
    return;
  }
  // The start screen isn't simply shown again; it's opened anew for the level progress currently
  // held by LevelManager.
  if (screens->screenStart && prevScreen == std::static_pointer_cast<AbstractViewManager>(screens->screenStart)) {
    if (LevelManager::instance && LevelManager::instance->currentLevelProgress)
      screens->showStartLevelScreen(*LevelManager::instance->currentLevelProgress);
    return;
  }
  screens->showScreen(prevScreen);
}

void ShopScreen::onBackKeyPressed(platform::Event& event) {
  AbstractScreen::onBackKeyPressed(event);
  onClosePressed();
}

}  // namespace pelloria
