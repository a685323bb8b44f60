// The card of a hamster on the upgrade screen.
#include "screens/upgrades/HamsterCard.h"

#include "data/hamster/Hamster.h"
#include "platform/display/Clip.h"
#include "screens/options/CounterTextView.h"
#include "utils/helpers/FrameHelper.h"

namespace pelloria {

namespace {
// Adapts the upgrade card to a hamster, whose photo, tree arrow, badge and info picture lie inside
// the "card" clip. The base class calls the overrides here while it builds and refreshes the card.
// The tree clip's visibility is the one record of whether the tree is open: showTree() and
// hideTree() change it, and updateTreeView() derives the titles and the arrow from it.
void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}
}  // namespace

HamsterCard::HamsterCard(std::shared_ptr<platform::Clip> clip, std::shared_ptr<platform::Clip> tree)
    : UpgradeCard(std::move(clip)), tree_(std::move(tree)) {}

HamsterCard::~HamsterCard() = default;

void HamsterCard::initCounterText() {
  auto card = viewComponent->getChildByNameAs<platform::Clip>("card");
  if (!card) return;
  // stateView() returns this clip, so the state labels move the photo and leave the card's own
  // frame alone.
  photo_ = card->getChildByNameAs<platform::Clip>("upgr0");
  if (photo_) photo_->stop();
  arrowTree_ = card->getChildByNameAs<platform::Clip>("arrowTree");
  if (arrowTree_) arrowTree_->stop();
  if (auto badge = card->getChildByNameAs<platform::Clip>("newsCounterUpgrades")) {
    counter_ = AbstractViewManager::create<CounterTextView>(badge);
    counter_->setText("!");
  }
}

void HamsterCard::initInfoButton() {
  if (auto card = viewComponent->getChildByNameAs<platform::Clip>("card")) info_ = card->getChildByName("info");
}

std::shared_ptr<platform::DisplayObject> HamsterCard::part(const char* name) const {
  auto card = viewComponent ? viewComponent->getChildByNameAs<platform::Clip>("card") : nullptr;
  return card ? card->getChildByName(name) : nullptr;
}

// Null without an upgrade, and also when the bound upgrade is not a hamster.
Hamster* HamsterCard::hamster() const { return dynamic_cast<Hamster*>(upgrade()); }

bool HamsterCard::treeShown() const { return tree_ && tree_->visible(); }

void HamsterCard::updateCounterView() {
  if (!counter_) return;
  const Hamster* h = hamster();
  // The badge carries a count: with 2 upgrades available it shows 2, with 0 it is hidden.
  const int available = h ? h->getAvailableUpgradesAmount() : 0;
  counter_->setAmount(available);
  counter_->setVisible(available > 0);
}

void HamsterCard::updateTreeView() {
  const Hamster* h = hamster();
  const bool bought = h && h->isBought();
  const bool open = treeShown();
  setShown(part("titleIdle"), !open);
  setShown(part("titleSelected"), open);
  if (arrowTree_) {
    // The arrow shows only for a bought hamster, but its frame is set even while it is hidden.
    arrowTree_->setVisible(bought);
    arrowTree_->gotoAndStop(open ? "selected" : "idle");
  }
}

void HamsterCard::updateView() {
  UpgradeCard::updateView();
  // Without an upgrade the base has hidden the whole card, so its parts can stay as they are.
  if (!upgrade()) return;
  const Hamster* h = hamster();
  setShown(info_, h && !h->isBought());
  updateTreeView();
}

void HamsterCard::showTree() {
  // The visibility has to change first, since updateTreeView() reads it back.
  setShown(tree_, true);
  updateTreeView();
}

void HamsterCard::hideTree() {
  setShown(tree_, false);
  updateTreeView();
}

// Plays the same clip as a purchase, with another sound; its end arrives at the override below.
void HamsterCard::showUnlockAnimation() { playAnimation(SOUND_UNLOCKED); }

void HamsterCard::onAnimationEnded() {
  // The unlock sequence is over: the buy button comes back with this refresh.
  hideBuyButton_ = false;
  // Has to follow the clearing of the flag: this call runs updateView(), which decides from it
  // whether the buy button shows.
  UpgradeCard::onAnimationEnded();
}

}  // namespace pelloria
