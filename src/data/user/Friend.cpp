// A social-network friend of the player.
#include "data/user/Friend.h"

#include <cmath>

#include "data/JsonFields.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/user/RecordLinks.h"
#include "platform/core/Trace.h"
#include "platform/time/Clock.h"

namespace pelloria {

using nlohmann::json;

// Keeps what is known of one account and tells listeners when its id, photo or map position
// changes. Ids arrive as JSON and are compared through their text form before one is stored.
// Pictures are fetched through RecordLinks::display(), whose answer may come after the record has
// gone. Send times sit in one map per message type, which canSendRequest reads,
// updateSentMessageTime fills, and the encode and decode pair carries to and from JSON.
Friend::Friend(json id) : id_(std::move(id)) {}

std::optional<std::string> Friend::idText(const json& id) {
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_unsigned()) return std::to_string(id.get<uint64_t>());
  if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
  if (id.is_number_float()) {
    // The bound lies just under 2^63 (about 9.223e18), so the cast cannot overflow. 1234.0 gives
    // "1234" and so matches the integer id 1234, while 12.5 keeps its JSON text.
    const double v = id.get<double>();
    // Only a whole number inside the 64-bit range reads as one.
    if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 9.2e18) {
      return std::to_string(static_cast<int64_t>(v));
    }
    return id.dump();
  }
  return std::nullopt;
}

bool Friend::sameId(const json& a, const json& b) {
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  const auto ta = idText(a);
  const auto tb = idText(b);
  // Text decides when both sides have it, so 42 equals "42"; a value with no text form, such as a
  // boolean or an object, is compared as raw JSON.
  if (ta && tb) return *ta == *tb;
  return a == b;
}

void Friend::setId(const json& id) {
  if (sameId(id, id_)) return;
  writeId(id);
}

void Friend::writeId(const json& id) {
  // Tested here as well as in setId because derived records can call this writer directly.
  if (sameId(id, id_)) return;
  id_ = id;
  platform::trace("user id {}", id_.is_string() ? id_.get<std::string>() : id_.dump());
  dispatchEvent(EVENT_ID_CHANGED);
}

void Friend::loadPicture(const std::string& url) {
  photoURL_ = url;
  // The callbacks capture a bare this, so each checks this weak token first and does nothing once
  // the record has gone.
  std::weak_ptr<void> alive = lifeToken();
  auto failed = [this, alive] {
    if (alive.expired()) return;
    platform::trace("photo of {} not loaded", idText(id_).value_or("the player"));
    dispatchEvent(EVENT_PHOTO_FAILED);
  };
  RecordLinks::display().loadPicture(
      url,
      [this, alive, failed](std::shared_ptr<platform::BitmapData> photo) {
        if (alive.expired()) return;
        // An answer without a picture counts as a failure, so listeners still get one of the two
        // events.
        if (!photo) {
          failed();
          return;
        }
        photoBitmapData_ = std::move(photo);
        isPhotoLoaded_ = true;
        dispatchEvent(EVENT_PHOTO_LOADED);
      },
      failed);
}

std::shared_ptr<platform::DisplayObject> Friend::createNewPhoto() const {
  if (photoBitmapData_) return RecordLinks::display().createPhoto(photoBitmapData_);
  return RecordLinks::display().createArt("playerIcon_default");
}

void Friend::setLastLevel(int experiment, int level) {
  if (lastExperiment_ == experiment && lastLevel_ == level) return;
  lastExperiment_ = experiment;
  lastLevel_ = level;
  dispatchEvent(EVENT_LAST_LEVEL_CHANGED);
}

bool Friend::isLastLevel(int experiment, int level) const {
  return lastExperiment_ == experiment && lastLevel_ == level;
}

void Friend::setHighScore(int experiment, int level, int score) { highScores_[levelKey(experiment, level)] = score; }

int Friend::getHighScoresForLevel(int experiment, int level) const {
  auto it = highScores_.find(levelKey(experiment, level));
  return it == highScores_.end() ? -1 : it->second;
}

std::map<int, int64_t>* Friend::sentMessagesTime(int messageType) {
  if (messageType == MessageTypes::GIFT) return &giftsSentTime_;
  // Types other than these two have no map: canSendRequest then allows the message and
  // updateSentMessageTime records nothing.
  if (messageType == MessageTypes::REQUEST) return &requestsSentTime_;
  return nullptr;
}

const std::map<int, int64_t>* Friend::sentMessagesTime(int messageType) const {
  return const_cast<Friend*>(this)->sentMessagesTime(messageType);
}

bool Friend::canSendRequest(int messageType, int itemId, std::optional<int64_t> date) const {
  const auto* times = sentMessagesTime(messageType);
  if (!times) return true;
  auto it = times->find(itemId);
  if (it == times->end()) return true;
  // A key goes to a friend only once.
  if (MessageItemTypes::decodeItemType(itemId) == MessageItemTypes::KEY_ITEM) return false;
  const int64_t now = date.value_or(platform::Clock::wallMillis());
  // With the period of 86,400,000 ms, an item sent at 1,000 may go again at 86,401,000 but not at
  // 86,400,999. A clock set back before the stored time gives a negative difference, which also
  // refuses.
  return now - it->second >= SEND_REQUEST_PERIOD;
}

void Friend::updateSentMessageTime(int messageType, int itemId, int64_t date) {
  if (auto* times = sentMessagesTime(messageType)) (*times)[itemId] = date;
}

json Friend::encodeMessagesTime() const {
  auto list = [](const std::map<int, int64_t>& times) {
    // Starting from an array makes an empty map come out as [] and not null.
    json out = json::array();
    for (const auto& [item, time] : times) out.push_back({{"it", item}, {"t", time}});
    return out;
  };
  return {{"gifts", list(giftsSentTime_)}, {"requests", list(requestsSentTime_)}};
}

// Merges into the maps without clearing them: items absent from the data keep their times, and a
// repeated item takes the last one read.
void Friend::decodeMessagesTime(const json& data) {
  if (!data.is_object()) return;
  auto read = [&data](const char* key, std::map<int, int64_t>& times) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_array()) return;
    for (const auto& entry : *it) {
      if (!entry.is_object()) continue;
      const auto item = JsonFields::asInt(entry.value("it", json()));
      const auto t = JsonFields::asTime(entry.value("t", json()));
      // A damaged entry is skipped alone; the rest of the list still loads.
      if (!item || !t) continue;
      times[*item] = *t;
    }
  };
  read("gifts", giftsSentTime_);
  read("requests", requestsSentTime_);
}

}  // namespace pelloria
