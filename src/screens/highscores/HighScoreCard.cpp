// A slot of the friends' high scores.
#include "screens/highscores/HighScoreCard.h"

#include <string>
#include <vector>

#include "data/messages/MailMessage.h"
#include "data/messages/MessageTypes.h"
#include "data/user/Friend.h"
#include "network/NetworkManager.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/main/UserIcon.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {

namespace {
// A life: the gift type and its item.
constexpr int kLifeItem = 1;
}  // namespace

HighScoreCard::HighScoreCard(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {}

HighScoreCard::~HighScoreCard() {
  // The icons stop listening to the row's person before the row goes.
  if (playerIcon_) playerIcon_->setUser(nullptr);
  if (friendIcon_) friendIcon_->setUser(nullptr);
}

// A child missing from the clip leaves its member null, so the later methods test the icons before
// using them.
void HighScoreCard::constructView() {
  AbstractViewManager::constructView();
  if (!viewComponent) return;
  if (auto icon = viewComponent->getChildByNameAs<platform::Clip>("playerIcon"))
    playerIcon_ = AbstractViewManager::create<UserIcon>(icon);
  if (auto icon = viewComponent->getChildByNameAs<platform::Clip>("friendIcon"))
    friendIcon_ = AbstractViewManager::create<UserIcon>(icon);
  if (auto skin = viewComponent->getChildByNameAs<platform::Clip>("sendLifeButton")) {
    sendLifeButton_ = std::make_shared<tarnquill::CustomButton>(skin);
    // The handler holds a bare pointer to the card, so the card's life token is registered along
    // with it.
    sendLifeButton_->addEventListener(
        platform::Event::CLICK, platform::ListenerId{this, "HighScoreCard::sendLife"},
        [this](platform::Event&) { sendLife(); }, lifeToken());
  }
}

std::shared_ptr<platform::DisplayObject> HighScoreCard::getViewComponent() { return viewComponent; }

std::shared_ptr<platform::DisplayObject> HighScoreCard::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

HudText HighScoreCard::text(const char* name) const { return HudText::find(viewComponent, name); }

void HighScoreCard::setShown(const char* name, bool on) const {
  if (auto object = part(name)) object->setVisible(on);
}

void HighScoreCard::updateContent(const std::any& item, int) {
  // The pointer form of any_cast gives null for an empty or differently typed item instead of
  // throwing, and the card then has no row.
  const auto* row = std::any_cast<std::shared_ptr<HighScoreContent>>(&item);
  row_ = row ? *row : nullptr;
  // Raised before the early return, so an empty item also makes the reply to an earlier send out
  // of date.
  ++showing_;
  if (!row_ || !viewComponent) return;
  const bool player = row_->isPlayer != 0;
  text("score").setText(std::to_string(row_->scores));
  // The player's row can't send to itself, and a friend who can't be sent a life now gets the
  // "done" mark in place of the button. On the player's row both stay hidden.
  const bool canSend =
      !player && row_->friendRecord && row_->friendRecord->canSendRequest(MessageTypes::GIFT, kLifeItem);
  setShown("sendLifeButton", canSend);
  setShown("sendLifeDone", !player && !canSend);
  // The slot is reused for other rows. A send still running for the previous row has its reply
  // dropped, so its animation and cross must be cleared here.
  setShown("connectionAnim", false);
  setShown("cross", false);

  setShown("playerIcon", player);
  setShown("playerName", player);
  setShown("friendIcon", !player);
  setShown("friendName", !player);
  if (!player) text("friendName").setText(row_->friendRecord ? row_->friendRecord->firstName() : std::string());
  // The icon that is not in use gets null, so it doesn't stay tied to the person of the previous
  // row.
  if (playerIcon_) playerIcon_->setUser(player ? row_->friendRecord : nullptr);
  if (friendIcon_) friendIcon_->setUser(player ? nullptr : row_->friendRecord);

  for (const char* place : {"playerPlaceNumber1", "playerPlaceNumber", "friendPlaceNumber1", "friendPlaceNumber"})
    setShown(place, false);
  // Position counts from 0. The first place has its own part and needs no number, while position 1
  // writes "2" into the general one.
  if (row_->position == 0) {
    setShown(player ? "playerPlaceNumber1" : "friendPlaceNumber1", true);
  } else {
    const char* place = player ? "playerPlaceNumber" : "friendPlaceNumber";
    setShown(place, true);
    text(place).setText(std::to_string(row_->position + 1));
  }
}

void HighScoreCard::sendLife() {
  // The message takes the shared pointer, so a row without one can't send.
  if (!row_ || row_->isPlayer || !row_->held || !NetworkManager::instance) return;
  auto message = std::make_shared<MailMessage>(MessageTypes::GIFT, kLifeItem, row_->held);
  // Hidden before the command goes out, so a second click can't send another life while the first
  // is pending.
  setShown("sendLifeButton", false);
  setShown("connectionAnim", true);
  // If showing_ is 4 here and a new row raises it to 5, the reply finds 4 != 5 and leaves the new
  // row alone.
  const int showing = showing_;
  NetworkManager::instance->sendMessagesCommand(
      {message}, true, [this, showing, message, alive = lifeToken()](GenericCommand&) {
        // The token is tested first, because reading showing_ needs a card that still exists.
        if (alive.expired() || showing != showing_) return;
        setShown("connectionAnim", false);
        // The outcome is read from the message itself, which the callback keeps alive by its
        // captured shared pointer.
        const std::string& state = message->sendStatus();
        if (state == MailMessage::STATE_SENT) {
          setShown("sendLifeDone", true);
          if (SocialManager::instance && message->getFriend())
            SocialManager::instance->showRequestBox(*message->getFriend(), message->getMessageText(),
                                                    "msgId=" + std::to_string(message->id()), message);
        } else if (state == MailMessage::STATE_SENT_ERROR) {
          // A failed send also counts as done, with the cross on it. The button stays hidden until
          // updateContent runs again.
          setShown("sendLifeDone", true);
          setShown("cross", true);
        } else {
          // Never answered: nothing was sent, so the button comes back.
          setShown("sendLifeButton", true);
        }
      });
}

}  // namespace pelloria
