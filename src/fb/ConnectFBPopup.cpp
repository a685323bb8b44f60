// The connect prompt.
#include "fb/ConnectFBPopup.h"

#include "fb/ConnectingFBPopup.h"
#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {

// The parts of each type: the button's caption, then the help text.
struct TypeParts {
  int type;
  const char* caption;
  const char* help;
};
// Each row becomes one addScreenType call in constructView, so a further screen type needs its row
// here. The lives and lock-pick types share one caption and differ only in the help text.
constexpr TypeParts kTypes[] = {
    {ConnectFBPopup::SCREEN_LIVES_HELP, "btnTextAskFriends", "livesHelpText"},
    {ConnectFBPopup::SCREEN_UNLOCK_HELP, "btnTextAskFriends", "picklocksHelpText"},
    {ConnectFBPopup::SCREEN_TROPHY_BOAST, "tellFriendsText", "trophiesBoastText"},
};

}  // namespace

ConnectFBPopup::ConnectFBPopup()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::connectFBScreenTexts) {}

// The listener was registered with a bare this, so it has to come off before the prompt is gone.
ConnectFBPopup::~ConnectFBPopup() { stopListening(); }

void ConnectFBPopup::constructView() {
  AbstractPopupScreen::constructView();
  connectButton_ = initAnimatedCustomButton("connectButton");
  for (const TypeParts& type : kTypes) {
    DisplayObjects parts;
    for (const char* name : {type.caption, type.help}) {
      // A name the clip lacks is skipped, so the list may be shorter than two but never holds a
      // null.
      if (auto object = part(name)) parts.push_back(object);
    }
    addScreenType(type.type, std::move(parts));
  }
}

std::shared_ptr<platform::DisplayObject> ConnectFBPopup::part(const std::string& name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

void ConnectFBPopup::preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) {
  // The click reports the inner button, hence the comparison with button(). Without a connect
  // button every click goes to the base class.
  if (!connectButton_ || button != connectButton_->button()) {
    AbstractPopupScreen::preAnimationButtonClick(button);
    return;
  }
  // The prompt stays beneath the connecting popup.
  pressedButton = nullptr;
  ScreenManager* screens = ScreenManager::instance;
  if (!screens || !screens->connectingPopup) return;
  // Drops the registration of an earlier press first, so that repeated presses leave one listener
  // and one hide gives one call.
  stopListening();
  connecting_ = screens->connectingPopup;
  screens->connectingPopup->addEventListener(EVENT_HIDDEN, this, &ConnectFBPopup::onConnectingHidden);
  screens->showConnectingPopup();
}

void ConnectFBPopup::onConnectingHidden() {
  // Locked before stopListening, which resets the weak pointer and would leave no state to read.
  auto connecting = connecting_.lock();
  stopListening();
  // Closed while still connecting: the prompt stays for another try.
  if (!connecting || connecting->state() == ConnectingFBPopup::STATE_CONNECTING) return;
  // Reached for a failed connection as well as a successful one: only STATE_CONNECTING keeps the
  // prompt up.
  if (isShown) hide();
}

void ConnectFBPopup::postAnimationButtonLogic() {
  // Hidden another way first: what the connecting popup does later is none of the prompt's.
  stopListening();
  AbstractPopupScreen::postAnimationButtonLogic();
}

void ConnectFBPopup::stopListening() {
  if (auto connecting = connecting_.lock())
    connecting->removeEventListener(EVENT_HIDDEN, this, &ConnectFBPopup::onConnectingHidden);
  connecting_.reset();
}

}  // namespace pelloria
