// The connecting popup.
#include "fb/ConnectingFBPopup.h"

#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "social/SocialManager.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {

constexpr const char* kConnectingTitle = "connectingPopupTitle";
constexpr const char* kConnectedTitle = "successPopupTitle";
constexpr const char* kConnectedText = "connectedToFBDescription";
constexpr const char* kErrorText = "notconnectedToFBDescription";
// All the texts draw() hides before it shows those of the current state. One left out of this list
// would stay visible after a change of state.
constexpr const char* kTexts[] = {kConnectingTitle, kConnectedTitle, kConnectedText, kErrorText};
constexpr const char* kLoopStart = "start";
constexpr const char* kLoopDone = "done";

}  // namespace

ConnectingFBPopup::ConnectingFBPopup()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::connectingScreenTexts) {}

// Does nothing unless a connection was still being awaited, since listen() ignores a value it
// already has.
ConnectingFBPopup::~ConnectingFBPopup() { listen(false); }

void ConnectingFBPopup::constructView() {
  AbstractPopupScreen::constructView();
  connectionAnim_ = viewComponent ? viewComponent->getChildByNameAs<platform::Clip>("connectionAnim") : nullptr;
  checkmark_ = initAnimatedViewManagerByNameWithAnimation(
      "checkmark", tarnquill::ClassHelper::createClipByName(PART_ANIMATION), 0, {}, PART_ANIMATION_CONTAINER);
  cross_ = initAnimatedViewManagerByNameWithAnimation("cross", tarnquill::ClassHelper::createClipByName(PART_ANIMATION),
                                                      0, {}, PART_ANIMATION_CONTAINER);
  okButton_ = initAnimatedCustomButton("okButton");
  // Comes last because draw() works on the clip, marks and button fetched above, and skips those
  // still null.
  draw();
}

std::shared_ptr<platform::DisplayObject> ConnectingFBPopup::part(const std::string& name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

// Redraws even for an unchanged value, which restarts the loop or the mark's appearance.
void ConnectingFBPopup::setState(int value) {
  state_ = value;
  draw();
}

void ConnectingFBPopup::updateView() {
  AbstractPopupScreen::updateView();
  draw();
}

// ---- Drawing --------------------------------------------------------------------------------

void ConnectingFBPopup::draw() {
  // Both marks are cleared, whichever state was drawn before. Going from connected to error, for
  // instance, a checkmark still appearing can no longer bring up the OK button.
  for (const auto& mark : {checkmark_, cross_}) {
    if (mark) mark->removeEventListener(EVENT_SHOWN, this, &ConnectingFBPopup::onMarkShown);
  }
  waitingMark_.reset();
  for (const char* name : kTexts) {
    if (auto text = part(name)) text->setVisible(false);
  }
  if (connectionAnim_) connectionAnim_->setVisible(false);
  // The cast gives the button the marks' type so that one loop resets all three. Each is hidden as
  // well as made invisible, so the later show() starts from the hidden state.
  for (const auto& view : {checkmark_, cross_, std::static_pointer_cast<AnimatedViewManager>(okButton_)}) {
    if (!view) continue;
    view->hide();
    view->setVisible(false);
  }

  std::shared_ptr<AnimatedViewManager> mark;
  switch (state_) {
    case STATE_CONNECTING:
      if (auto title = part(kConnectingTitle)) title->setVisible(true);
      if (connectionAnim_) {
        connectionAnim_->setVisible(true);
        connectionAnim_->gotoAndPlay(kLoopStart);
      }
      break;
    case STATE_CONNECTED:
      for (const char* name : {kConnectedTitle, kConnectedText}) {
        if (auto text = part(name)) text->setVisible(true);
      }
      if (connectionAnim_) {
        connectionAnim_->setVisible(true);
        connectionAnim_->gotoAndStop(kLoopDone);
      }
      mark = checkmark_;
      break;
    case STATE_ERROR:
      if (auto text = part(kErrorText)) text->setVisible(true);
      // Only the frame is set here: the clip stays invisible from the reset above, and the cross
      // stands alone with the error text.
      if (connectionAnim_) connectionAnim_->gotoAndStop(kLoopStart);
      mark = cross_;
      break;
    // With an unknown state everything stays hidden and no mark is chosen, so no OK button
    // follows.
    default:
      break;
  }
  // While connecting there is no mark, so the OK button stays away until a result is drawn.
  if (!mark) return;
  // The OK button comes once the mark has appeared: at once while the popup is up, else from
  // the appear animations that start at the end of its show animation.
  waitingMark_ = mark;
  mark->setVisible(true);
  // Registered before show(), so that the event is caught however soon the mark reports it.
  mark->addEventListener(EVENT_SHOWN, this, &ConnectingFBPopup::onMarkShown);
  if (isShown) mark->show();
}

void ConnectingFBPopup::onMarkShown() {
  if (!waitingMark_) return;
  // One call per draw: the listener goes before the button appears, so a mark shown again later
  // does not restart the button.
  waitingMark_->removeEventListener(EVENT_SHOWN, this, &ConnectingFBPopup::onMarkShown);
  waitingMark_.reset();
  // In the connected state the stopped clip stays visible until the checkmark has fully appeared,
  // then makes way.
  if (connectionAnim_) connectionAnim_->setVisible(false);
  if (!okButton_) return;
  okButton_->setVisible(true);
  okButton_->show();
}

// ---- Connecting -----------------------------------------------------------------------------

void ConnectingFBPopup::onShown() {
  AbstractPopupScreen::onShown();
  SocialManager* social = SocialManager::instance;
  if (social && social->isSocialConnected()) {
    // Nothing to start: the account is there already.
    setState(STATE_CONNECTED);
    return;
  }
  // Listening starts before connect(), so a result announced during that call is not missed.
  listen(true);
  if (social) {
    social->connect();
  } else {
    // No event can come without a social manager, so the failure is reported directly and the
    // popup does not wait forever.
    onConnectionFailed();
  }
}

void ConnectingFBPopup::listen(bool on) {
  // Keeps registrations paired: a second listen(true) adds no duplicates, and the destructor may
  // call listen(false) after a result has already done so.
  if (on == listening_) return;
  listening_ = on;
  SocialManager* social = SocialManager::instance;
  User* user = ProfileManager::currentUser;
  if (on) {
    if (user) user->addEventListener(User::EVENT_SYNCED, this, &ConnectingFBPopup::onSynced);
    if (social) {
      social->addEventListener(SocialManager::EVENT_SOCIAL_INITED, this, &ConnectingFBPopup::onSocialInited);
      social->addEventListener(SocialManager::EVENT_SOCIAL_CONNECTION_FAILED, this,
                               &ConnectingFBPopup::onConnectionFailed);
    }
    return;
  }
  if (user) user->removeEventListener(User::EVENT_SYNCED, this, &ConnectingFBPopup::onSynced);
  if (social) {
    social->removeEventListener(SocialManager::EVENT_SOCIAL_INITED, this, &ConnectingFBPopup::onSocialInited);
    social->removeEventListener(SocialManager::EVENT_SOCIAL_CONNECTION_FAILED, this,
                                &ConnectingFBPopup::onConnectionFailed);
  }
}

void ConnectingFBPopup::onConnectionFailed() {
  listen(false);
  setState(STATE_ERROR);
}

void ConnectingFBPopup::onSocialInited() {
  if (SocialManager* social = SocialManager::instance) {
    // From here on only the end of the synchronisation counts: a later connection failure must not
    // turn the popup to the error state. The flag stays set because EVENT_SYNCED is still awaited.
    social->removeEventListener(SocialManager::EVENT_SOCIAL_CONNECTION_FAILED, this,
                                &ConnectingFBPopup::onConnectionFailed);
  }
  if (User* user = ProfileManager::currentUser) {
    // The user announces EVENT_SYNCED after a failed synchronisation too, so the popup then still
    // ends in the connected state.
    user->syncUser();
  } else {
    // Without a user nobody would announce the end, so the last step is taken at once.
    onSynced();
  }
}

void ConnectingFBPopup::onSynced() {
  // Clears the flag as well as the listeners, so the next time the popup is shown it can register
  // afresh.
  listen(false);
  setState(STATE_CONNECTED);
}

}  // namespace pelloria
