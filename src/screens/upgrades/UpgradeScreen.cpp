// The upgrade screen.
#include "screens/upgrades/UpgradeScreen.h"

#include "data/DataTypes.h"
#include "data/hamster/Hamster.h"
#include "data/hamster/upgrade/types/UpgradeType.h"
#include "data/lives/LifeUpgradeType.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "utils/helpers/HudText.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/ui/CheeseViewComponent.h"
#include "screens/ui/LivesViewComponent.h"
#include "screens/upgrades/HamsterCard.h"
#include "screens/upgrades/UpgradeCard.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "utils/helpers/FrameHelper.h"
#include "utils/helpers/TextHelper.h"

namespace pelloria {

namespace {

// Lays out the hamsters and their upgrades as cards and decides what a tap on them does. init()
// builds the cards from cardTable() for the current user, and updateView() refreshes them with the
// life price and the tutorial pointers, also whenever the cheese changes. A hamster to be
// celebrated is stored first; onScreenShown() then plays its animation and the notice follows.
// While a guided upgrade runs, card taps are limited to that upgrade, and onDone() holds the
// player here until it is bought.
constexpr const char* kPointers[] = {"tutorial1Shade", "tutorial1", "tutorialDoneShade", "tutorialDone"};
// Arrows for hamsters 1 to 3, so the index is the hamster's minus one; hamster 0 has none.
constexpr const char* kArrows[] = {"tutArrowRunner", "tutArrowPsycho", "tutArrowWise"};

// Adding and removing a listener must use the same owner and text, so both go through these
// helpers.
tarnquill::ListenerId cheeseId(const void* owner) { return {owner, "UpgradeScreen::onCheeseChanged"}; }
tarnquill::ListenerId cardId(const void* owner) { return {owner, "UpgradeScreen::onUpgradeItemClick"}; }
platform::ListenerId noticeId(const void* owner) { return {owner, "UpgradeScreen::hideUnlockedPopup"}; }

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}

bool guidedUpgradeRunning() {
  return TutorialManager::instance && TutorialManager::instance->isSpecificUpgradeActive();
}

}  // namespace

// A row holds the card clip, the tree clip, the hamster, the branch and the level:
// "upgrRunnerCookies" is hamster 1, branch 1, level 0. A negative branch marks the hamster's own
// card. That row must come before its upgrades, because init() carries its tree on to them. The
// hamster rows must also stay in order, because onScreenShown() picks a hamster's card by its type
// number.
const std::vector<UpgradeScreen::CardRow>& UpgradeScreen::cardTable() {
  static const std::vector<CardRow> table = {
      {"vozuvCard", "vozuvUpgradesTree", 0, -1, -1},
      {"upgrVozuvSwap", nullptr, 0, 0, 0},
      {"upgrVozuvAim", nullptr, 0, 0, 1},
      {"upgrVozuvAimCooldown", nullptr, 0, 0, 2},
      {"upgrVozuvAimCooldown2", nullptr, 0, 0, 3},
      {"runnerCard", "runnerUpgradesTree", 1, -1, -1},
      {"upgrRunnerThoughts", nullptr, 1, 0, 0},
      {"upgrRunnerThoughtsCooldown", nullptr, 1, 0, 1},
      {"upgrRunnerCookies", nullptr, 1, 1, 0},
      {"upgrRunnerCookiesCombo", nullptr, 1, 1, 1},
      {"upgrRunnerCookiesDouble", nullptr, 1, 1, 2},
      {"psychoCard", "psychoUpgradesTree", 2, -1, -1},
      {"upgrPsychoCooldown1", nullptr, 2, 0, 0},
      {"upgrPsychoCooldown2", nullptr, 2, 0, 1},
      {"upgrPsychoCooldown3", nullptr, 2, 0, 2},
      {"upgrPsycho2ndRow", nullptr, 2, 1, 0},
      {"upgrPsycho3rdRow", nullptr, 2, 1, 1},
      {"wiseCard", "wiseUpgradesTree", 3, -1, -1},
      {"upgrWiseClocks1", nullptr, 3, 0, 0},
      {"upgrWiseClocks2", nullptr, 3, 0, 1},
      {"upgrWiseClocks3", nullptr, 3, 0, 2},
      {"upgrWiseStop", nullptr, 3, 1, 0},
      {"upgrWiseRewind", nullptr, 3, 1, 1},
  };
  return table;
}

UpgradeScreen::UpgradeScreen()
    : AbstractScreen(popupArt(CLASS_NAME, "upgrade screen"), ScreenConfigs::upgradeScreenTexts) {}

UpgradeScreen::~UpgradeScreen() {
  // Cards are shared pointers and may be held elsewhere, so they are detached here explicitly.
  for (auto& card : upgradeCards_) card->destroy();
  if (user_ && !userAlive_.expired()) user_->removeEventListener(User::EVENT_CHEESE_CHANGED, cheeseId(this));
  // This listener sits on the stage, not on the screen. The final `true` must match the one it was
  // added with.
  if (auto stage = this->stage(); stage && noticeListening_)
    stage->removeEventListener(platform::Event::MOUSE_DOWN, noticeId(this), true);
}

// Wires the fixed parts only. The cards wait for init(), which needs the user and the rules.
void UpgradeScreen::constructView() {
  AbstractScreen::constructView();
  if (auto skin = viewComponent->getChildByNameAs<platform::Clip>("btnDone")) {
    doneButton_ = std::make_shared<tarnquill::CustomButton>(skin);
    doneButton_->addEventListener(
        platform::Event::CLICK, platform::ListenerId{this, "UpgradeScreen::onDone"},
        [this](platform::Event&) { onDone(); }, lifeToken());
  }
  if (auto panel = viewComponent->getChildByNameAs<platform::Clip>("buyLife")) {
    if (auto skin = panel->getChildByNameAs<platform::Clip>("buyButton")) {
      lifeButton_ = std::make_shared<tarnquill::CustomButton>(skin);
      lifeButton_->addEventListener(
          platform::Event::CLICK, platform::ListenerId{this, "UpgradeScreen::onBuyLife"},
          [this](platform::Event&) { onBuyLife(); }, lifeToken());
      if (auto name = skin->getChildByNameAs<platform::Container>("btnName"))
        lifePriceText_ = HudText::find(name, "boosterPriceText").field();
    }
    lifeBoughtAnim_ = panel->getChildByNameAs<platform::Clip>("upgrBoughtAnim");
    if (lifeBoughtAnim_) {
      lifeBoughtAnim_->stop();
      lifeBoughtAnim_->setVisible(false);
    }
  }
  lifeAnimationWait_ = std::make_unique<FrameHelper>(lifeBoughtAnim_);
  unlockWait_ = std::make_unique<FrameHelper>(viewComponent);
  if (auto clip = viewComponent->getChildByNameAs<platform::Clip>("HUDCheese"))
    cheeseView_ = AbstractViewManager::create<CheeseViewComponent>(clip, this);
  if (auto clip = viewComponent->getChildByNameAs<platform::Clip>("HUDLives"))
    livesView_ = AbstractViewManager::create<LivesViewComponent>(clip);
  // Kept here because clearPointers() takes the clips off the display list, where a search by name
  // would no longer find them. A missing clip is stored as null, so positions still match
  // kPointers.
  for (const char* name : kPointers) pointers_.push_back(viewComponent->getChildByName(name));
  clearPointers();
  setShown(part("tutHamsterUnlocked"), false);
  for (const char* name : kArrows) setShown(part(name), false);
  bindUser();
}

std::shared_ptr<platform::DisplayObject> UpgradeScreen::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

void UpgradeScreen::bindUser() {
  // Keeps the current binding while that user lives, so calls from both constructView() and init()
  // add one listener. Once the user is gone, the next call binds to the new one.
  if (user_ && !userAlive_.expired()) return;
  User* user = ProfileManager::currentUser;
  if (!user) return;
  user_ = user;
  userAlive_ = user->lifeToken();
  user->addEventListener(
      User::EVENT_CHEESE_CHANGED, cheeseId(this), [this](const tarnquill::EventArgs&) { updateView(); }, lifeToken());
}

void UpgradeScreen::init() {
  User* user = ProfileManager::currentUser;
  const DataTypes* rules = DataTypes::instance;
  // Without a user or rules the cards already built stay as they are.
  if (!user || !rules) return;
  bindUser();
  for (auto& card : upgradeCards_) card->destroy();
  upgradeCards_.clear();
  hamsterCards_.clear();
  // The tree of the latest hamster row, in which the upgrade rows after it find their clips.
  std::shared_ptr<platform::Clip> tree;
  for (const auto& row : cardTable()) {
    Hamster* hamster = user->getHamster(rules->getHamsterType(row.hamster));
    // For a hamster's own row, branch and level are both -1; the result must be the hamster
    // itself, since HamsterCard::hamster() casts the bound upgrade back.
    Upgrade* upgrade = hamster ? hamster->getUpgradeProgress(row.branch, row.level) : nullptr;
    std::shared_ptr<UpgradeCard> card;
    if (row.branch < 0) {
      // Set before the card's clip is tested, so a missing hamster card does not cost its upgrades
      // their tree.
      tree = viewComponent->getChildByNameAs<platform::Clip>(row.tree);
      auto clip = viewComponent->getChildByNameAs<platform::Clip>(row.card);
      if (!clip) {
        platform::trace("upgrade screen: no card {}", row.card);
        continue;
      }
      auto hamsterCard = AbstractViewManager::create<HamsterCard>(clip, tree);
      hamsterCards_.push_back(hamsterCard);
      card = hamsterCard;
    } else {
      auto clip = tree ? tree->getChildByNameAs<platform::Clip>(row.card) : nullptr;
      if (!clip) {
        platform::trace("upgrade screen: no card {}", row.card);
        continue;
      }
      card = AbstractViewManager::create<UpgradeCard>(clip);
    }
    // A null upgrade is allowed and hides the card.
    card->setUpgradeProgress(upgrade);
    // The listener is stored in the card itself, so it captures a raw pointer; a shared one would
    // keep the card alive through its own listener.
    card->addEventListener(
        UpgradeCard::EVENT_CLICK, cardId(this),
        [this, raw = card.get()](const tarnquill::EventArgs&) { onUpgradeItemClick(*raw); }, lifeToken());
    upgradeCards_.push_back(card);
  }
  for (auto& card : hamsterCards_) card->hideTree();
  // Matches the closed trees, so that the next showHamsterTree() is not taken for a repeat.
  currentHamsterTree_ = -1;
  updateView();
}

// Searches by the id of the upgrade type; cards without an upgrade or a type are passed over.
std::shared_ptr<UpgradeCard> UpgradeScreen::cardOf(int upgradeId) const {
  for (const auto& card : upgradeCards_) {
    const Upgrade* upgrade = card->upgrade();
    if (upgrade && upgrade->upgradeType() && upgrade->upgradeType()->id() == upgradeId) return card;
  }
  return nullptr;
}

// The pointers leave the display list but stay owned by pointers_, ready to be added again.
void UpgradeScreen::clearPointers() {
  for (auto& pointer : pointers_)
    if (pointer && pointer->parent()) pointer->parent()->removeChild(pointer.get());
}

bool UpgradeScreen::pointerShown(const char* name) const {
  // Relies on pointers_ having been filled in the order of kPointers. A pointer counts as shown
  // when it is a direct child of the screen.
  for (size_t i = 0; i < std::size(kPointers); ++i)
    if (std::string_view(kPointers[i]) == name) return pointers_[i] && pointers_[i]->parent() == viewComponent.get();
  return false;
}

void UpgradeScreen::updateView() {
  AbstractScreen::updateView();
  const User* user = ProfileManager::currentUser;
  const LifeUpgradeType* next = user ? user->nextLifeUpgrade() : nullptr;
  if (next) TextHelper::setText(lifePriceText_, std::to_string(next->cost()));
  // No next life upgrade means there is nothing to sell, so the button goes.
  if (lifeButton_) lifeButton_->setVisible(next != nullptr);
  for (auto& card : upgradeCards_) card->updateView();
  // Both pairs are taken off first, so the pair for the former step cannot linger beside the new
  // one.
  clearPointers();
  if (TutorialManager* tutorials = TutorialManager::instance) {
    const Upgrade* upgrade = tutorials->specificTutorial() ? tutorials->specificTutorial()->upgrade() : nullptr;
    const bool bought = upgrade && upgrade->isBought();
    // Buying finishes the guided upgrade; its pointer to Done stays until Done is pressed.
    const bool waitingForDone = bought && tutorials->specificTutorialUiEnabled();
    if (tutorials->isSpecificUpgradeActive() || waitingForDone) {
      // Before the purchase i runs over 0 and 1, the "tutorial1" pair; after it over 2 and 3, the
      // "tutorialDone" pair. The shade comes first in each, so the pointer lies above it.
      for (size_t i = bought ? 2 : 0, end = i + 2; i < end; ++i)
        if (pointers_[i]) viewComponent->addChild(pointers_[i]);
    }
  }
  if (cheeseView_) cheeseView_->updateView();
}

void UpgradeScreen::showHamsterTree(int hamsterId) {
  if (currentHamsterTree_ == hamsterId) return;
  // Closing the trees before opening one keeps two hamsters' trees from showing together.
  for (auto& card : hamsterCards_) card->hideTree();
  for (auto& card : hamsterCards_) {
    const Hamster* hamster = card->hamster();
    if (hamster && hamster->upgradeType() && hamster->upgradeType()->id() == hamsterId) {
      card->showTree();
      currentHamsterTree_ = hamsterId;
    }
  }
}

// Only remembers the hamster, which must stay alive until onScreenShown(); a second call replaces
// the first.
void UpgradeScreen::showHamsterUnlockAnimation(Hamster& hamster) { waitingHamster_ = &hamster; }

void UpgradeScreen::onUpgradeItemClick(UpgradeCard& card) {
  Upgrade* upgrade = card.upgrade();
  if (!upgrade) return;
  if (TutorialManager* tutorials = TutorialManager::instance; tutorials && tutorials->isSpecificUpgradeActive()) {
    // During a guided upgrade a tap on another card is dropped, and so is every tap when no
    // tutorial is set.
    if (!tutorials->specificTutorial() || tutorials->specificTutorial()->upgrade() != upgrade) return;
  }
  if (auto* hamsterCard = dynamic_cast<HamsterCard*>(&card)) {
    const Hamster* hamster = hamsterCard->hamster();
    const int id = hamster && hamster->upgradeType() ? hamster->upgradeType()->id() : -1;
    // A tap on a bought hamster opens its tree, and a further tap, with the tree already open,
    // falls through to the info screen. A hamster not yet bought goes straight there.
    if (hamster && hamster->isBought() && id != currentHamsterTree_) {
      showHamsterTree(id);
      return;
    }
  }
  if (ScreenManager::instance) ScreenManager::instance->showUpgradeInfoScreen(upgrade);
}

void UpgradeScreen::onBuyLife() {
  if (guidedUpgradeRunning()) return;
  User* user = ProfileManager::currentUser;
  if (!user) return;
  if (!user->buyLifeUpgrade(user->nextLifeUpgrade())) {
    ScreenManager* screens = ScreenManager::instance;
    if (screens) screens->showNoCheeseScreen(std::static_pointer_cast<AbstractViewManager>(shared_from_this()));
    return;
  }
  // Shows the price of the life upgrade that is next now, or hides the button after the last one.
  updateView();
  if (!lifeBoughtAnim_) return;
  lifeBoughtAnim_->gotoAndPlay(1);
  lifeBoughtAnim_->setVisible(true);
  // Waits for as many frames as the clip has, then hides it so that it does not start over.
  lifeAnimationWait_->delayCall(lifeBoughtAnim_->totalFrames(), [this] {
    lifeBoughtAnim_->stop();
    lifeBoughtAnim_->setVisible(false);
  });
}

void UpgradeScreen::onScreenShown() {
  AbstractScreen::onScreenShown();
  Hamster* hamster = waitingHamster_;
  // Cleared at once, so the sequence plays for one showing and not again when the player returns.
  waitingHamster_ = nullptr;
  const int index = hamster && hamster->hamsterType() ? hamster->hamsterType()->type() : -1;
  // No waiting hamster gives -1, which ends in a plain refresh, as does a type number beyond the
  // cards.
  if (index < 0 || index >= static_cast<int>(hamsterCards_.size())) {
    updateView();
    return;
  }
  auto card = hamsterCards_[index];
  // The order matters: the refresh reads this flag to hide the buy button, and it would take the
  // animation off if it came after showUnlockAnimation().
  card->setHideBuyButton(true);
  updateView();
  card->showUnlockAnimation();
  // The notice waits for the animation's length; without a clip that is 0 frames.
  unlockWait_->delayCall(card->unlockAnimationFrames(), [this, index] { showUnlockedPopup(index); });
}

void UpgradeScreen::showUnlockedPopup(int hamsterIndex) {
  setShown(part("tutHamsterUnlocked"), false);
  for (const char* name : kArrows) setShown(part(name), false);
  // The first hamster gets no notice. Index 2, for example, shows kArrows[1], "tutArrowPsycho".
  if (hamsterIndex < 1 || hamsterIndex > 3) return;
  setShown(part(kArrows[hamsterIndex - 1]), true);
  setShown(part("tutHamsterUnlocked"), true);
  auto stage = this->stage();
  if (!stage) return;
  noticeListening_ = true;
  // Listening in the capture phase lets a press anywhere close the notice before the press reaches
  // its target.
  stage->addEventListener(
      platform::Event::MOUSE_DOWN, noticeId(this), [this](platform::Event&) { hideUnlockedPopup(); }, lifeToken(),
      true);
}

void UpgradeScreen::hideUnlockedPopup() {
  if (auto stage = this->stage()) stage->removeEventListener(platform::Event::MOUSE_DOWN, noticeId(this), true);
  noticeListening_ = false;
  setShown(part("tutHamsterUnlocked"), false);
  for (const char* name : kArrows) setShown(part(name), false);
}

bool UpgradeScreen::noticeShown() const {
  auto notice = part("tutHamsterUnlocked");
  return notice && notice->visible();
}

void UpgradeScreen::onDone() {
  ScreenManager* screens = ScreenManager::instance;
  if (TutorialManager* tutorials = TutorialManager::instance; tutorials && tutorials->specificTutorialUiEnabled()) {
    const Upgrade* upgrade = tutorials->specificTutorial() ? tutorials->specificTutorial()->upgrade() : nullptr;
    // Done is refused until the guided upgrade is bought, which keeps the player on this screen.
    if (!upgrade || !upgrade->isBought()) return;
    // Switched off before the map is told, so later refreshes no longer bring back the pointer to
    // Done.
    tutorials->setSpecificTutorialUiEnabled(false);
    if (screens && screens->mainScreen && screens->mainScreen->mapScreen())
      screens->mainScreen->mapScreen()->onSpecificTutorialFinished();
  }
  if (screens) screens->showMainScreen(false);
  clearPointers();
}

void UpgradeScreen::onBackKeyPressed(platform::Event& event) {
  AbstractScreen::onBackKeyPressed(event);
  // The back key follows the same rules as Done, including the refusal during a guided upgrade.
  onDone();
}

}  // namespace pelloria
