// A gift, request or invitation exchanged with a friend through the game server.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tarnquill/events/CallbackEventDispatcher.h"

namespace platform {
class DisplayObject;
}  // namespace platform

namespace pelloria {

class Friend;

class MailMessage : public tarnquill::CallbackEventDispatcher {
 public:
  static constexpr const char* EVENT_MESSAGE_SENT = "EVENT_MESSAGE_SENT";
  // Processed and sent messages report the same event text.
  static constexpr const char* EVENT_MESSAGE_PROCESSED = "EVENT_MESSAGE_SENT";
  static constexpr const char* EVENT_MESSAGE_SEND_ERROR = "EVENT_MESSAGE_SEND_ERROR";

  static constexpr const char* STATE_NONE = "STATE_NONE";
  static constexpr const char* STATE_SENT = "STATE_SENT";
  static constexpr const char* STATE_PROCESSED = "STATE_PROCESSED";
  static constexpr const char* STATE_SENT_ERROR = "STATE_SENT_ERROR";

  // friend: the sender of a received message, the receiver of one to send.
  MailMessage(int messageType, int itemId, std::shared_ptr<Friend> friendRecord, int id = -1);
  ~MailMessage() override = default;

  const std::shared_ptr<Friend>& getFriend() const { return friend_; }
  int messageType() const { return messageType_; }
  int itemId() const { return itemId_; }
  // The item's kind: 1 life, 20 key, 50 booster, 100 booster for a level.
  int itemType() const { return itemType_; }
  const std::string& sendStatus() const { return sendStatus_; }
  // The server's message id, -1 until the server has given one.
  int id() const { return id_; }
  void setId(int id) { id_ = id; }

  bool isGift() const;
  bool isRequest() const;
  bool isInvite() const;

  // Art of the message (a new clip each call), or none.
  std::shared_ptr<platform::DisplayObject> getMessageIcon() const;
  static std::shared_ptr<platform::DisplayObject> getMessageItemTypeIcon(int itemId);
  static std::shared_ptr<platform::DisplayObject> getMessageItemTypeAskIcon(int itemId);
  // The art class names behind the icons, or none.
  static std::optional<std::string> itemTypeIconClass(int itemId);
  static std::optional<std::string> itemTypeAskIconClass(int itemId);

  std::string getMessageText() const;
  static std::string getMessageItemTypeText(int messageType, int itemId);

  // The server took the message; with a time, the friend records when it was sent.
  void onMessageSent(std::optional<int64_t> time = std::nullopt);
  // The server has processed (accepted) the message.
  void onMessageProcessed();
  // The server refused it.
  void onMessageSendError();

 private:
  int messageType_;
  int itemId_;
  int itemType_;
  std::shared_ptr<Friend> friend_;
  int id_;
  std::string sendStatus_ = STATE_NONE;
};

}  // namespace pelloria
