// A social-network friend of the player: name and photo, map position, best scores, and when
// each gift and request was last sent to them. Also the base of the player's own record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tarnquill/events/CallbackEventDispatcher.h"

namespace platform {
class BitmapData;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class Friend : public tarnquill::CallbackEventDispatcher {
 public:
  static constexpr const char* EVENT_PHOTO_LOADED = "EVENT_PHOTO_LOADED";
  // The photo could not be loaded; the default picture stays.
  static constexpr const char* EVENT_PHOTO_FAILED = "EVENT_PHOTO_FAILED";
  static constexpr const char* EVENT_LAST_LEVEL_CHANGED = "EVENT_LAST_LEVEL_CHANGED";
  static constexpr const char* EVENT_ID_CHANGED = "EVENT_ID_CHANGED";
  // The same gift or request goes to the same friend at most once in this time.
  static constexpr int64_t SEND_REQUEST_PERIOD = 86'400'000;

  // A social account id (text or number; null for none).
  explicit Friend(nlohmann::json id = nullptr);
  ~Friend() override = default;

  // Ids compare by value, a number and its decimal text counting as equal.
  static bool sameId(const nlohmann::json& a, const nlohmann::json& b);
  // An id as text (numbers in decimal); none for null or anything that is no id.
  static std::optional<std::string> idText(const nlohmann::json& id);

  const nlohmann::json& id() const { return id_; }
  virtual void setId(const nlohmann::json& id);

  const std::string& firstName() const { return firstName_; }
  void setFirstName(std::string name) { firstName_ = std::move(name); }
  const std::string& photoURL() const { return photoURL_; }
  bool isPhotoLoaded() const { return isPhotoLoaded_; }
  const std::shared_ptr<platform::BitmapData>& photoBitmapData() const { return photoBitmapData_; }

  // Loads the photo and keeps its address; "EVENT_PHOTO_LOADED" once it has arrived, else
  // "EVENT_PHOTO_FAILED" (possibly within this call).
  void loadPicture(const std::string& url);
  // A new display of the photo centred on its origin, or of the default icon before it loaded.
  std::shared_ptr<platform::DisplayObject> createNewPhoto() const;

  // The furthest position on the map (level 100: the experiment's safe).
  int lastExperiment() const { return lastExperiment_; }
  int lastLevel() const { return lastLevel_; }
  void setLastLevel(int experiment, int level);
  virtual bool isLastLevel(int experiment, int level) const;

  void setHighScore(int experiment, int level, int score);
  // The best score there, -1 when none is known.
  virtual int getHighScoresForLevel(int experiment, int level) const;

  // Whether that message may go to this friend now (date: the phone's clock when none).
  bool canSendRequest(int messageType, int itemId, std::optional<int64_t> date = std::nullopt) const;
  void updateSentMessageTime(int messageType, int itemId, int64_t date);
  // {"gifts": [{"it", "t"}...], "requests": [...]}, as the mail store keeps them.
  nlohmann::json encodeMessagesTime() const;
  void decodeMessagesTime(const nlohmann::json& data);

  const std::map<int, int64_t>& giftsSentTime() const { return giftsSentTime_; }
  const std::map<int, int64_t>& requestsSentTime() const { return requestsSentTime_; }

 protected:
  // The id writer shared by every record: stores, traces and announces a new id.
  void writeId(const nlohmann::json& id);

 private:
  std::map<int, int64_t>* sentMessagesTime(int messageType);
  const std::map<int, int64_t>* sentMessagesTime(int messageType) const;
  static int levelKey(int experiment, int level) { return experiment * 100 + level; }

  nlohmann::json id_;
  std::string firstName_ = "Unknown";
  std::string photoURL_;
  std::shared_ptr<platform::BitmapData> photoBitmapData_;
  bool isPhotoLoaded_ = false;
  int lastExperiment_ = -1;
  int lastLevel_ = -1;
  std::map<int, int> highScores_;
  std::map<int, int64_t> giftsSentTime_;
  std::map<int, int64_t> requestsSentTime_;
};

}  // namespace pelloria
