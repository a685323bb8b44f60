// The trophy popup.
#include "screens/trophy/TrophyPopup.h"

#include <string>

#include "data/achievements/Achievement.h"
#include "platform/display/Clip.h"
#include "resources/StringsLibrary.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {

// A part in the pop animation's inner clip.
class PoppingPart : public AnimatedViewManager {
 public:
  // Fixes the animation and the container name, so initAppearingPart can have a part built from
  // its clip alone.
  explicit PoppingPart(std::shared_ptr<platform::Clip> clip)
      : AnimatedViewManager(std::move(clip), tarnquill::ClassHelper::createClipByName(TrophyPopup::PART_ANIMATION),
                            TrophyPopup::PART_CONTAINER) {}
};

}  // namespace

TrophyPopup::TrophyPopup()
    : AbstractPopupScreen(popupArt(TrophyPopup::CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::trophyWonScreenTexts) {}

TrophyPopup::~TrophyPopup() = default;

HudText TrophyPopup::text(const std::string& name) const {
  // The stored fields come first: once a text is wrapped, its holder bears the same name, so a
  // search of the view could meet the holder instead of the field.
  auto it = texts_.find(name);
  return it != texts_.end() ? it->second : HudText::find(viewComponent, name);
}

void TrophyPopup::constructView() {
  AbstractPopupScreen::constructView();
  // This must run before the first wrapping below. The right side of the assignment is evaluated
  // first (C++17), so text() finds no entry yet and searches the view.
  for (const char* name : {"trophyNameTitle", "cheeseText", "cheeseNumberText"}) texts_[name] = text(name);
  initAppearingText("trophyNameTitle", 0);
  initAppearingPart(viewComponent->getChildByNameAs<platform::Clip>("cheeseReward"), 1);
  initAppearingText("cheeseText", 2);
  initAppearingText("cheeseNumberText", 3);
  tellFriendsButton_ = initAnimatedCustomButton("tellFriendsButton", 5);
}

std::shared_ptr<AnimatedViewManager> TrophyPopup::initAppearingText(const char* name, int frameDelay) {
  auto field = viewComponent ? viewComponent->getChildByName(name) : nullptr;
  if (!field) return nullptr;
  // A part that is already a clip is animated as it stands; only other display objects get a
  // holder.
  auto holder = std::dynamic_pointer_cast<platform::Clip>(field);
  if (!holder) {
    // The new clip takes the field's place, position and name; the field sits in it at 0, 0.
    holder = std::make_shared<platform::Clip>();
    holder->setName(field->name());
    holder->setX(field->x());
    holder->setY(field->y());
    platform::Container* parent = field->parent();
    // The index is asked for while the field is still a child, which keeps the drawing order. With
    // the field at index 4, the holder goes in at 4 and pushes the field to 5; removing the field
    // leaves the holder at 4. The local shared pointer keeps the field alive in between.
    parent->addChildAt(holder, parent->getChildIndex(field.get()));
    parent->removeChild(field.get());
    field->setX(0);
    field->setY(0);
    holder->addChild(field);
  }
  return initAppearingPart(holder, frameDelay);
}

std::shared_ptr<AnimatedViewManager> TrophyPopup::initAppearingPart(const std::shared_ptr<platform::Clip>& clip,
                                                                    int frameDelay) {
  if (!clip) return nullptr;
  // The part is passed on by its name, not as a clip, which is why a new holder has to take over
  // the field's name first.
  return initCustomAnimatedViewManager<PoppingPart>(clip->name(), frameDelay);
}

void TrophyPopup::setAchievement(Achievement* trophy) {
  // Only the pointer is kept, so the trophy must outlive its use here. Null leaves the old title
  // and reward in the texts.
  achievement_ = trophy;
  writeAchievement();
}

void TrophyPopup::writeAchievement() {
  if (!achievement_) return;
  text("trophyNameTitle").setText(achievement_->titleString());
  text("cheeseNumberText").setText(std::to_string(achievement_->reward()));
}

void TrophyPopup::doLocalization() {
  AbstractPopupScreen::doLocalization();
  // The wrapped texts are out of the list's reach.
  if (auto word = StringsLibrary::getString("cheeseText")) text("cheeseText").setText(*word);
  // Written again after the localized texts, so the trophy's title and number stand whichever of
  // setAchievement and doLocalization runs last.
  writeAchievement();
}

void TrophyPopup::doPostOnWall(Achievement* trophy) {
  // Without the string the message is just the title; without a trophy it is just the string.
  std::string message = StringsLibrary::getString("IwonATrophy").value_or("");
  if (trophy) message += trophy->titleString();
  if (SocialManager::instance) SocialManager::instance->postOnWallAchievement(message, trophy);
}

void TrophyPopup::preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) {
  if (tellFriendsButton_ && button == tellFriendsButton_->button()) {
    if (!SocialManager::instance || !SocialManager::instance->isSocialConnected()) {
      // The popup stays; the button can be pressed again once connected.
      pressedButton = nullptr;
      if (ScreenManager::instance) ScreenManager::instance->showConnectPopup(CONNECT_TROPHY);
      return;
    }
    doPostOnWall(achievement_);
  }
  AbstractPopupScreen::preAnimationButtonClick(button);
}

}  // namespace pelloria
