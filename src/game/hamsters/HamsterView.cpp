// The hamster view base: binding, showing by ownership, branch codes and frame animations.
#include "game/hamsters/HamsterView.h"

#include "data/hamster/Hamster.h"
#include "data/hamster/upgrade/types/UpgradeType.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"

namespace pelloria {

namespace {
// The clip and everything in it stop taking pointer input.
void makeDeaf(platform::DisplayObject& object) {
  object.setMouseEnabled(false);
  if (auto* container = dynamic_cast<platform::Container*>(&object)) {
    container->setMouseChildren(false);
    for (const auto& child : container->children()) makeDeaf(*child);
  }
}
}  // namespace

HamsterView::HamsterView(std::shared_ptr<platform::Clip> clip, int hamsterIndex)
    : AbstractViewManager(std::move(clip)), hamsterIndex_(hamsterIndex) {
  // A missing clip is replaced by an empty one, so viewComponent is non-null for makeDeaf, the
  // FrameHelper and the other methods, which use it unchecked.
  if (!viewComponent) viewComponent = std::make_shared<platform::Clip>();
  makeDeaf(*viewComponent);
  frameHelper = std::make_unique<FrameHelper>(viewComponent);
}

HamsterView::~HamsterView() = default;

void HamsterView::updateHamsterProgress() {
  if (hamsterIndex_ < 0) return;
  if (User* record = user()) setHamsterProgress(record->getHamsterByType(hamsterIndex_));
}

void HamsterView::setHamsterProgress(Hamster* value) {
  // The binding comes first because updateUpgrades reads it. setState is virtual, so a derived
  // view enters its own idle state here, before the hamster is shown or hidden.
  hamster_ = value;
  setState(STATE_IDLE);
  updateUpgrades(false);
}

void HamsterView::setState(const std::string& newState) {
  state = newState;
  if (state == STATE_IDLE) playIdleAnimation();
}

void HamsterView::updateUpgrades(bool lent) {
  // Without a hamster the clip is hidden directly: neither hideHamster nor onUpgradesUpdated runs,
  // so a derived view gets no call here.
  if (!hamster_) {
    viewComponent->setVisible(false);
    return;
  }
  // The lent mark is set before ownership is asked below, since a lent hamster is shown like a
  // bought one.
  hamster_->bonusUnlock = lent;
  hamster_->updateUpgrades(lent);
  if (hamster_->isBoughtOrBonus()) {
    showHamster();
  } else {
    hideHamster();
  }
  // Runs after showing or hiding, in both cases, so derived views can pass the new branch levels
  // to their parts.
  onUpgradesUpdated();
}

void HamsterView::hideHamster() {
  viewComponent->gotoAndStop(1);
  viewComponent->setVisible(false);
}

void HamsterView::showHamster() { viewComponent->setVisible(true); }

void HamsterView::onUpgradesUpdated() {}

void HamsterView::playAnimation(const FrameHelper::Frame& start, const FrameHelper::Frame& end,
                                std::function<void()> callback) {
  // The wait is set first: a start frame that is the end frame still calls back when shown.
  frameHelper->waitForFrame(end, std::move(callback));
  if (const auto* label = std::get_if<std::string>(&start)) {
    viewComponent->gotoAndPlay(*label);
  } else {
    viewComponent->gotoAndPlay(std::get<int>(start));
  }
}

void HamsterView::setFrame(const FrameHelper::Frame& frame) {
  if (const auto* label = std::get_if<std::string>(&frame)) {
    viewComponent->gotoAndStop(*label);
  } else {
    viewComponent->gotoAndStop(std::get<int>(frame));
  }
}

void HamsterView::playIdleAnimation() { setFrame(FrameHelper::Frame(std::string(FRAME_IDLE))); }

void HamsterView::update(int) {}

void HamsterView::onAction() { dispatchEvent(EVENT_ACTION); }

int HamsterView::branchLevel(int branch) const {
  // Ownership is checked before the upgrade: an unowned hamster gives -2 whatever its branches
  // hold, while an owned one with an empty branch gives -1. In HamsterBase::setHelmetUpgrade both
  // codes leave the decorations off.
  if (!hamster_ || !hamster_->isBoughtOrBonus()) return LEVEL_NOT_OWNED;
  const Upgrade* effective = branch == 0 ? hamster_->branch1() : hamster_->branch2();
  if (!effective || !effective->upgradeType()) return LEVEL_NO_UPGRADE;
  return effective->upgradeType()->upgradeLevel();
}

int HamsterView::branch1UpgradeLevel() const { return branchLevel(0); }

int HamsterView::branch2UpgradeLevel() const { return branchLevel(1); }

User* HamsterView::user() const { return ProfileManager::currentUser; }

}  // namespace pelloria
