// A card of the upgrade screen.
#include "screens/upgrades/UpgradeCard.h"

#include "data/hamster/upgrade/Upgrade.h"
#include "data/hamster/upgrade/types/UpgradeType.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "screens/ScreenManager.h"
#include "screens/options/CounterTextView.h"
#include "screens/upgrades/UpgradeScreen.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "utils/helpers/FrameHelper.h"

namespace pelloria {

namespace {
// Presents one upgrade on a clip and passes the player's taps on. setUpgradeProgress() binds the
// upgrade, and updateView() redraws the state, badge, price and buy button from it. A buy click
// asks the upgrade to buy itself; its EVENT_BUY starts the animation, whose last frame leads back
// to updateView(). A tap on the card itself is just sent on as EVENT_CLICK. The card does not own
// the upgrade, so a life token tells whether the pointer may still be used.
platform::ListenerId cardTapId(const void* owner) { return {owner, "UpgradeCard::onCardClick"}; }
platform::ListenerId buyTapId(const void* owner) { return {owner, "UpgradeCard::onBuyClick"}; }
tarnquill::ListenerId boughtId(const void* owner) { return {owner, "UpgradeCard::onUpgradeBought"}; }
tarnquill::ListenerId unlockedId(const void* owner) { return {owner, "UpgradeCard::onUpgradeUnlocked"}; }
}  // namespace

UpgradeCard::UpgradeCard(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {}

UpgradeCard::~UpgradeCard() {
  destroy();
  // destroy() leaves the buy button's listener in place, so it is removed separately.
  if (buyButton_) buyButton_->removeEventListener(platform::Event::CLICK, buyTapId(this));
}

// Has to run on a fully built object: virtual init calls made from the constructor would not reach
// a derived card's overrides.
void UpgradeCard::constructView() {
  AbstractViewManager::constructView();
  if (!viewComponent) return;
  viewComponent->stop();
  viewComponent->setButtonMode(true);
  viewComponent->setUseHandCursor(true);
  card_ = viewComponent->getChildByNameAs<platform::Clip>("card");
  if (card_) card_->stop();
  initCounterText();
  initInfoButton();
  if (auto skin = viewComponent->getChildByNameAs<platform::Clip>("buyButton")) {
    buyButton_ = std::make_shared<tarnquill::CustomButton>(skin);
    buyButton_->addEventListener(
        platform::Event::CLICK, buyTapId(this), [this](platform::Event&) { onBuyClick(); }, lifeToken());
    priceText_ = HudText::find(skin->getChildByNameAs<platform::Container>("btnName"), "boosterPriceText");
  }
  boughtAnim_ = viewComponent->getChildByNameAs<platform::Clip>("upgrBoughtAnim");
  if (boughtAnim_) {
    boughtAnim_->stop();
    // The animation lies over the card and must not catch the taps meant for it.
    boughtAnim_->setMouseEnabled(false);
    boughtAnim_->setMouseChildren(false);
  }
  animationWait_ = std::make_unique<FrameHelper>(boughtAnim_);
  listenToCard(true);
  // No upgrade is bound at this point, so this hides the card until setUpgradeProgress().
  updateView();
}

void UpgradeCard::initCounterText() {
  if (auto badge = viewComponent->getChildByNameAs<platform::Clip>("newsCounterUpgrades")) {
    counter_ = AbstractViewManager::create<CounterTextView>(badge);
    counter_->setText("!");
  }
}

void UpgradeCard::initInfoButton() { info_ = viewComponent->getChildByName("info"); }

void UpgradeCard::listenToCard(bool on) {
  if (!card_) return;
  // Removing first keeps one listener when the card is switched on twice, so a tap is sent once.
  card_->removeEventListener(platform::Event::CLICK, cardTapId(this));
  if (!on) return;
  card_->addEventListener(
      platform::Event::CLICK, cardTapId(this), [this](platform::Event&) { dispatchEvent(EVENT_CLICK, this); },
      lifeToken());
}

void UpgradeCard::setUpgradeProgress(Upgrade* upgrade) {
  // Lets go of the former upgrade while upgrade_ still points to it. Passing null then leaves the
  // card unbound and hidden.
  destroy();
  upgrade_ = upgrade;
  if (upgrade_) {
    upgradeAlive_ = upgrade_->lifeToken();
    upgrade_->addEventListener(
        Upgrade::EVENT_BUY, boughtId(this), [this](const tarnquill::EventArgs&) { onUpgradeBought(); }, lifeToken());
    // An unlock shows at the next refresh.
    upgrade_->addEventListener(
        Upgrade::EVENT_UNLOCK, unlockedId(this), [](const tarnquill::EventArgs&) {}, lifeToken());
  }
  listenToCard(true);
  updateView();
}

void UpgradeCard::destroy() {
  // An expired token means the upgrade is gone and must not be touched. The pointer is not
  // cleared, and the call may be repeated: the upgrade screen makes it, and the destructor makes
  // it again.
  if (upgrade_ && !upgradeAlive_.expired()) {
    upgrade_->removeEventListener(Upgrade::EVENT_BUY, boughtId(this));
    upgrade_->removeEventListener(Upgrade::EVENT_UNLOCK, unlockedId(this));
  }
  listenToCard(false);
}

std::shared_ptr<platform::Clip> UpgradeCard::stateView() const { return card_; }

void UpgradeCard::updateStateView() {
  auto state = stateView();
  if (!state || !upgrade_) return;
  // Locked is tested first and wins over the other two states.
  if (!upgrade_->isUnlocked()) {
    state->gotoAndStop(STATE_LOCKED);
  } else if (upgrade_->isBought()) {
    state->gotoAndStop(STATE_BOUGHT);
  } else {
    state->gotoAndStop(STATE_NOT_BOUGHT);
  }
}

void UpgradeCard::updateCounterView() {
  if (!counter_) return;
  const User* user = ProfileManager::currentUser;
  // A cost equal to the balance is affordable: 50 cheese buys an upgrade that costs 50. Without a
  // user or an upgrade type nothing is.
  const bool affordable =
      upgrade_ && upgrade_->upgradeType() && user && upgrade_->upgradeType()->cost() <= user->cheeseAmount();
  counter_->setText("!");
  counter_->setVisible(upgrade_ && upgrade_->isUnlocked() && !upgrade_->isBought() && affordable);
}

void UpgradeCard::updateView() {
  if (!viewComponent) return;
  // Any refresh takes the animation off, even halfway through, so playAnimation() has to come
  // after updateView(), not before it.
  if (boughtAnim_ && boughtAnim_->parent()) boughtAnim_->parent()->removeChild(boughtAnim_.get());
  animating_ = false;
  if (!upgrade_) {
    viewComponent->setVisible(false);
    return;
  }
  viewComponent->setVisible(true);
  updateStateView();
  updateCounterView();
  if (buyButton_) {
    // hideBuyButton_ overrides the upgrade's state until the unlock sequence ends.
    buyButton_->setVisible(!hideBuyButton_ && upgrade_->isUnlocked() && !upgrade_->isBought());
    if (upgrade_->upgradeType()) priceText_.setText(std::to_string(upgrade_->upgradeType()->cost()));
  }
}

int UpgradeCard::unlockAnimationFrames() const { return boughtAnim_ ? boughtAnim_->totalFrames() : 0; }

void UpgradeCard::onBuyClick() {
  if (!upgrade_) return;
  const TutorialManager* tutorials = TutorialManager::instance;
  // While a guided upgrade runs, a click on the button of a different upgrade is ignored.
  if (tutorials && tutorials->isSpecificUpgradeActive() && tutorials->specificTutorial() &&
      tutorials->specificTutorial()->upgrade() != upgrade_)
    return;
  // After a success nothing is left to do here, as the display follows from EVENT_BUY.
  if (upgrade_->buy()) return;
  const User* user = ProfileManager::currentUser;
  // A refusal may have other causes, so the popup opens only when the balance is below the cost,
  // as with 30 cheese against 50.
  const bool shortOfCheese = user && upgrade_->upgradeType() && user->cheeseAmount() < upgrade_->upgradeType()->cost();
  ScreenManager* screens = ScreenManager::instance;
  if (shortOfCheese && screens) screens->showNoCheeseScreen(screens->upgradeScreen);
}

void UpgradeCard::onUpgradeBought() {
  if (boughtAnim_) playAnimation(SOUND_BOUGHT);
}

void UpgradeCard::playAnimation(const char* sound) {
  if (!boughtAnim_) return;
  // updateView() took the clip off the display list; adding it again also puts it above the other
  // children.
  viewComponent->addChild(boughtAnim_);
  boughtAnim_->setVisible(true);
  boughtAnim_->gotoAndPlay(1);
  animating_ = true;
  playSound(platform::Sound::create(sound));
  // The end goes through the virtual onAnimationEnded(), which lets HamsterCard release its buy
  // button first.
  animationWait_->waitForFrame(FrameHelper::Frame(boughtAnim_->totalFrames()), [this] { onAnimationEnded(); });
}

void UpgradeCard::onAnimationEnded() {
  if (boughtAnim_) boughtAnim_->stop();
  updateView();
}

}  // namespace pelloria
