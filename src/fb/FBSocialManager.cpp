// The phone build's social layer.
#include "fb/FBSocialManager.h"

#include <fmt/format.h>

#include "analytics/AnalyticsManager.h"
#include "data/DataHooks.h"
#include "data/achievements/Achievement.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/level/LevelProgress.h"
#include "payments/PaymentManager.h"
#include "data/messages/MailMessage.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/boosters/BoosterType.h"
#include "data/user/Friend.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "network/ServerAddress.h"
#include "screens/start/LevelPopupHooks.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/SocialClient.h"
#include "system/ServicesSettings.h"
#include "system/SystemProperties.h"

namespace pelloria {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The owner paired with a fixed name makes the same id on each call, so onPhotoReport can remove
// exactly the listeners that getPhotoURL added without storing a handle.
const tarnquill::ListenerId kPhotoId(const void* owner) { return {owner, "FBSocialManager::onPhotoReport"}; }
// Names the pending "/me" expiry, so a reply, a failure, a newer request or the destructor can
// cancel it by rebuilding the same id.
platform::ListenerId meExpiryId(const void* owner) { return {owner, "FBSocialManager::onMeExpired"}; }

// Shared by "/me" and "/me/friends", so both replies are read with the same two keys, id and
// first_name.
const json kUserFields = {{"fields", "id, first_name"}};

std::string text(const char* id) { return DataHooks::textOrNull(std::string(id)); }

// The text with the first occurrence of the placeholder replaced.
std::string replaceFirst(std::string text, std::string_view placeholder, const std::string& value) {
  // A text without the placeholder comes back unchanged. With "Level XX" and "7" the result is
  // "Level 7"; a second "XX" would stay. Texts with two placeholders are filled by nesting two
  // calls.
  const auto at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

// Every byte but the unreserved ones as %XX: the text can only be one path segment.
std::string percentEncoded(std::string_view text) {
  std::string out;
  // Read as unsigned char so that bytes from 0x80 up keep their value and print as two hex digits.
  // "a/b" becomes "a%2Fb", and a two-byte UTF-8 letter such as C3 A9 becomes "%C3%A9".
  for (const unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

// Gives 0 to 15 for a hex digit in either case, and -1 for other characters, which formDecoded
// takes as the sign of a broken escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One part of form text: "+" is a blank, %XX a byte; a broken escape stays as it is.
std::string formDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      // Both digits must exist and be hex before they are read, so "%4" at the end of the text or
      // "%zz" is copied as it stands. "%5B" gives 5 * 16 + 11 = 91, the "[" of keys such as
      // "to[0]", and the index then skips the two digits.
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Form text ("a=1&b=2") as its keys and values, decoded; a later key wins.
std::map<std::string, std::string> formFields(std::string_view text) {
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  // The last pair sets end to the text's size, so start becomes size + 1 and the loop stops. An
  // empty text makes one pass with an empty pair and gives an empty map.
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(start, end - start);
    // Skips the gap in "a=1&&b=2" or after a trailing "&", which would otherwise add an empty key.
    if (!pair.empty()) {
      const std::size_t eq = pair.find('=');
      // The pair is split before it is decoded, so an escaped "&" or "=" stays part of its key or
      // value. Without "=" the whole pair becomes the key and its value is empty.
      const std::string key = formDecoded(pair.substr(0, eq));
      fields[key] = eq == std::string_view::npos ? std::string() : formDecoded(pair.substr(eq + 1));
    }
    start = end + 1;
  }
  return fields;
}

// A null or array reply counts as an error too, so after this check the callers can look keys up
// on the reply as an object.
bool isError(const json& reply) { return !reply.is_object() || reply.contains("error"); }

}  // namespace

FBSocialManager::FBSocialManager(std::shared_ptr<platform::Stage> stage) : stage_(std::move(stage)) {
  platformId = PLATFORM_ANDROID;
  const ServicesSettings::Values& settings = ServicesSettings::get();
  appId = settings.socialAppId;
  currentURL = settings.storyBaseURL;
  std::string why;
  // A refused endpoint leaves pictureEndpoint_ empty, which turns pictures off. The reason is not
  // kept here; getPhotoURL asks for it again when a picture is first wanted.
  if (auto endpoint = ServerAddress::accept(settings.socialPictureEndpoint, &why)) pictureEndpoint_ = *endpoint;
  // The layer never calls the level story's callback; the slot does, once the layer has it.
  LevelPopupHooks::postOnWallLevel = [this](LevelProgress& level, std::function<void()> callback) {
    postOnWallLevel(level, callback);
    if (callback) callback();
  };
  // Looks the network manager up at the time of the call, so the slot may be filled before that
  // manager exists.
  LevelPopupHooks::updateFriendsProgress = [] {
    if (NetworkManager::instance) NetworkManager::instance->updateFriendsProgress();
  };
}

// The level story slot holds a raw pointer to this object, so it must be emptied before the object
// goes. The expiry call also points here and is cancelled first.
FBSocialManager::~FBSocialManager() {
  platform::Tweener::killDelayedCallsTo(meExpiryId(this));
  LevelPopupHooks::postOnWallLevel = nullptr;
  LevelPopupHooks::updateFriendsProgress = nullptr;
}

platform::SocialClient& FBSocialManager::client() const { return platform::OutsideServices::social(); }

// ---- Start-up and connecting ----------------------------------------------------------------

void FBSocialManager::init() {
  platform::SocialClient& social = client();
  if (!social.isSupported()) {
    platform::trace("social: no social-network client on this device");
    onConnectionFailed();
    return;
  }
  isConnecting_ = true;
  // The listener is set before the client's init, so a status reported during that call is already
  // traced.
  social.setListener({platform::ServiceCallback<const std::string&>(
      [](const std::string& status) { platform::trace("social: {}", status); }, lifeToken())});
  social.init(appId);
  if (social.isSessionOpen()) {
    onConnected();
    return;
  }
  platform::trace("social: no open session, playing as a guest");
  // Cleared before onConnectionFailed, so listeners of the failure event no longer find an attempt
  // in progress.
  isConnecting_ = false;
  onConnectionFailed();
}

// Forgets the earlier result, then takes one of three ways: no client fails at once, an open
// session is used directly, otherwise the client is asked to open one and the answer decides.
// onConnected or onConnectionFailed then sets the connected flag through its setter.
void FBSocialManager::connect() {
  isConnecting_ = true;
  isSocialConnected_ = false;
  platform::SocialClient& social = client();
  if (!social.isSupported()) {
    onConnectionFailed();
    return;
  }
  if (social.isSessionOpen()) {
    onConnected();
    return;
  }
  social.openSessionWithReadPermissions(
      READ_PERMISSIONS, platform::SocialClient::SessionAnswer(
                            [this](platform::SocialClient::SessionResult result, const std::string& error) {
                              // Any result but Success ends as a guest through the same failure
                              // path as init, with the error text added to the trace when there is
                              // one.
                              if (result != platform::SocialClient::SessionResult::Success) {
                                platform::trace("social: no session opened ({}{}{})",
                                                platform::sessionResultName(result), error.empty() ? "" : ": ", error);
                                onConnectionFailed();
                                return;
                              }
                              // Asked without an answer callback: the connection goes on whatever
                              // the player decides about publishing.
                              client().requestPublishPermissions(POST_PERMISSIONS, nullptr);
                              onConnected();
                              // Counts sessions newly opened here; a session that was already open
                              // returned earlier and is not reported.
                              if (AnalyticsManager::instance) AnalyticsManager::instance->onFBConnect();
                            },
                            lifeToken()));
}

// The account platform is switched before the connected flag, so code reacting to the flag already
// sees the new platform. "/me" is sent from here only when the player's record exists and is
// inited.
void FBSocialManager::onConnected() {
  platformId = PLATFORM_FACEBOOK;
  setIsSocialConnected(true);
  if (User* record = user(); record && record->inited()) getUser(record);
}

// Shared by all the failure paths, including an expired or failed "/me" after a session had
// opened. Setting meRequest_ to 0 makes a late reply unmatched, since request numbers start at 1.
// The flag and platform are settled before the event and onInited, so their listeners see the
// guest state.
void FBSocialManager::onConnectionFailed() {
  platform::Tweener::killDelayedCallsTo(meExpiryId(this));
  meRequest_ = 0;
  setIsSocialConnected(false);
  if (SystemProperties::platformId == PLATFORM_ANDROID) platformId = PLATFORM_ANDROID;
  dispatchEvent(EVENT_SOCIAL_CONNECTION_FAILED);
  onInited();
}

// The argument is not used: onUserReply looks the record up again when the reply arrives. Each
// call takes a new number and replaces the waiting one. If request 1 is still open when request 2
// starts, the reply to 1 finds 2 waiting and is dropped.
void FBSocialManager::getUser(User*) {
  const uint64_t request = ++lastRequest_;
  meRequest_ = request;
  platform::Tweener::killDelayedCallsTo(meExpiryId(this));
  // The number and the timer are both in place before the request goes out, so a reply arriving
  // within graphRequest itself still matches and stops the timer.
  platform::Tweener::delayedCall(
      ME_EXPIRY_SECONDS, meExpiryId(this), [this, request] { onMeExpired(request); }, lifeToken());
  graphRequest("/me", kUserFields, "GET", [this, request](const json& reply) { onUserReply(request, reply); });
}

void FBSocialManager::onMeExpired(uint64_t request) {
  // Only the request still waiting may expire; an answered or replaced one must not turn a
  // connected player back into a guest.
  if (request != meRequest_) return;
  platform::trace("social: /me got no answer in {} s", ME_EXPIRY_SECONDS);
  onConnectionFailed();
}

void FBSocialManager::onUserReply(uint64_t request, const json& reply) {
  if (request != meRequest_) return;  // expired, or asked again since
  // Marks the request as answered before its reply is handled, so neither its timer nor a second
  // reply can act on it again.
  meRequest_ = 0;
  platform::Tweener::killDelayedCallsTo(meExpiryId(this));
  User* record = user();
  // An open session is not enough: without a usable "/me" reply or a record to fill, the player
  // goes back to being a guest.
  if (isError(reply) || !record) {
    platform::trace("social: /me failed");
    onConnectionFailed();
    return;
  }
  // A reply without an id passes null to setId. A missing first name, or one that is not a string,
  // leaves the record's name as it was.
  record->setId(reply.value("id", json()));
  if (auto name = reply.find("first_name"); name != reply.end() && name->is_string())
    record->setFirstName(name->get<std::string>());
  // Ready is reported once the id and name are set. The picture and the friends are asked for
  // afterwards, so the start does not wait for them.
  onInited();
  getPhotoURL(*record);
  getFriends();
}

// Sets the guest platform without the build platform check made in onConnectionFailed, and closes
// the client's session before the base class does its own logout.
void FBSocialManager::logout() {
  platformId = PLATFORM_ANDROID;
  client().closeSessionAndClearToken();
  SocialManager::logout();
}

// ---- Friends and pictures -------------------------------------------------------------------

std::optional<std::string> FBSocialManager::pictureAddress(const json& id) const {
  const auto idText = Friend::idText(id);
  if (pictureEndpoint_.empty() || !idText) return std::nullopt;
  // Encoding keeps the id within one path segment: an id "a/b" gives "/a%2Fb/picture?type=square"
  // after the endpoint, not two segments.
  return pictureEndpoint_ + "/" + percentEncoded(*idText) + "/picture?type=square";
}

void FBSocialManager::getPhotoURL(Friend& friendRecord) {
  const auto address = pictureAddress(friendRecord.id());
  if (!address) {
    // Traced once per manager, since this point is reached for every picture asked for. The
    // endpoint is checked again here just to obtain the reason.
    if (pictureEndpoint_.empty() && !pictureEndpointRefusalTraced_) {
      std::string why;
      ServerAddress::accept(ServicesSettings::get().socialPictureEndpoint, &why);
      platform::trace("social: no pictures, the picture endpoint is refused ({})", why);
      pictureEndpointRefusalTraced_ = true;
    }
    return;
  }
  // The report may come within loadPicture itself: listen first.
  Friend* target = &friendRecord;
  // Loaded and failed are both listened for under one id and handled alike, so a picture that
  // fails still moves the chain on to the next friend.
  for (const char* key : {Friend::EVENT_PHOTO_LOADED, Friend::EVENT_PHOTO_FAILED}) {
    friendRecord.addEventListener(
        key, kPhotoId(this), [this, target](const tarnquill::EventArgs&) { onPhotoReport(*target); }, lifeToken());
  }
  friendRecord.loadPicture(*address);
}

void FBSocialManager::onPhotoReport(Friend& friendRecord) {
  // Both listeners go on the first report, before the next load starts, so one load moves the
  // chain by one step and a later load of this friend starts with fresh listeners.
  friendRecord.removeEventListener(Friend::EVENT_PHOTO_LOADED, kPhotoId(this));
  friendRecord.removeEventListener(Friend::EVENT_PHOTO_FAILED, kPhotoId(this));
  // While the index is still -1, as when the player's own picture reports before the friends
  // arrive, no chain is started.
  if (loadingUserId >= 0) loadNextUserPhoto();
}

void FBSocialManager::loadNextUserPhoto() {
  // Moves on before loading: from -1 to friend 0, then one step for each report. With two friends
  // the indices are 0 and 1, and 2 ends the chain. The list's size is read anew each time, as is
  // the player's record.
  ++loadingUserId;
  User* record = user();
  if (!record || loadingUserId >= static_cast<int>(record->friends().size())) return;
  // Held while it loads: a report within loadPicture must not outlive it.
  std::shared_ptr<Friend> next = record->friends()[static_cast<std::size_t>(loadingUserId)];
  if (next) getPhotoURL(*next);
}

void FBSocialManager::getFriends() {
  graphRequest("/me/friends", kUserFields, "GET", [this](const json& reply) {
    User* record = user();
    if (!record || isError(reply)) return;
    auto data = reply.find("data");
    // An error, or a list that is missing or empty, stops here: the picture chain is left alone
    // and neither onFriendsReceived nor the server commands run.
    if (data == reply.end() || !data->is_array() || data->empty()) return;
    for (const json& entry : *data) {
      if (!entry.is_object()) continue;
      const json id = entry.value("id", json());
      // Entries without a usable id are passed over, so one bad entry does not cost the rest of
      // the list.
      if (!Friend::idText(id)) continue;
      auto friendRecord = std::make_shared<Friend>(id);
      if (auto name = entry.find("first_name"); name != entry.end() && name->is_string())
        friendRecord->setFirstName(name->get<std::string>());
      record->addFriend(std::move(friendRecord));
    }
    // Restarts the chain at the head of the list. Pictures load one after another while the
    // friends' progress and the mail are already being asked for below.
    loadingUserId = -1;
    loadNextUserPhoto();
    record->onFriendsReceived();
    if (NetworkManager::instance) {
      NetworkManager::instance->updateFriendsProgress();
      NetworkManager::instance->getMessagesCommand();
    }
  });
}

void FBSocialManager::friendsSelected(const json& response) {
  // requestMessage gives the type and item for the messages; without it there is nothing to send
  // to the chosen friends.
  if (!response.is_object() || !requestMessage) return;
  auto params = response.find("params");
  if (params == response.end() || !params->is_string()) return;
  User* record = user();
  if (!record) return;
  const auto fields = formFields(params->get<std::string>());
  std::vector<std::shared_ptr<MailMessage>> messages;
  // The keys are counted up from "to[0]" until one is missing. For "to[0]=11&to[1]=12" the loop
  // looks up friends 11 and 12 and stops at "to[2]". An id that is not among the player's friends
  // is skipped, but the count goes on.
  for (int i = 0;; ++i) {
    auto chosen = fields.find(fmt::format("to[{}]", i));
    if (chosen == fields.end()) break;
    std::shared_ptr<Friend> friendRecord = record->getFriend(json(chosen->second));
    if (!friendRecord) continue;
    // Each friend gets a message of their own with the same type and item, and all go to the
    // server in one command.
    messages.push_back(
        std::make_shared<MailMessage>(requestMessage->messageType(), requestMessage->itemId(), friendRecord));
  }
  if (messages.empty() || !NetworkManager::instance) return;
  NetworkManager::instance->sendMessagesCommand(std::move(messages), true, [](GenericCommand&) {});
}

// ---- Dialogs --------------------------------------------------------------------------------

void FBSocialManager::showRequestBox(Friend& friendRecord, const std::string& message, const std::string& requestKey,
                                     std::shared_ptr<MailMessage> mailMessage) {
  if (!isSocialConnected()) return;
  json parameters = {{"method", "apprequests"}, {"message", message}, {"to", friendRecord.id()}};
  // The key the request carries back to the game (the server's message id).
  if (!requestKey.empty()) parameters["data"] = requestKey;
  // Gifts and requests also name the item they are about, a gift as "send" and a request as
  // "askfor". Other messages, or none, open the plain dialog.
  if (mailMessage && (mailMessage->isGift() || mailMessage->isRequest())) {
    parameters["action_type"] = mailMessage->isGift() ? "send" : "askfor";
    parameters["object_id"] = mailMessage->itemId();
  }
  client().dialog("apprequests", parameters);
}

void FBSocialManager::showMultiRequestBox(std::shared_ptr<MailMessage> mailMessage,
                                          std::optional<std::vector<std::string>> exceptFriendIds) {
  if (!mailMessage) return;
  json parameters = {{"method", "apprequests"},
                     {"title", MailMessage::getMessageItemTypeText(mailMessage->messageType(), mailMessage->itemId())},
                     {"message", mailMessage->getMessageText()},
                     {"frictionless", true}};
  // Sent just when there is someone to leave out; a missing or empty list leaves the key away.
  if (exceptFriendIds && !exceptFriendIds->empty()) parameters["exclude_ids"] = *exceptFriendIds;
  // Stored before the dialog opens, because friendsSelected reads it from there when the answer
  // comes. It is also replaced when the player is not connected and no dialog follows.
  requestMessage = std::move(mailMessage);
  if (!isSocialConnected()) return;
  client().dialog(
      "apprequests", parameters,
      platform::SocialClient::ReplyAnswer([this](const json& answer) { friendsSelected(answer); }, lifeToken()));
}

// ---- Stories --------------------------------------------------------------------------------

void FBSocialManager::graphRequest(const std::string& path, const json& parameters, const std::string& method,
                                   std::function<void(const json&)> answer) {
  // Without an answer function the reply object stays empty, which is how the stories are sent:
  // their result is not looked at.
  platform::SocialClient::ReplyAnswer reply;
  if (answer) reply = platform::SocialClient::ReplyAnswer(std::move(answer), lifeToken());
  client().graphRequest(path, parameters, method, std::move(reply));
}

void FBSocialManager::postStory(const std::string& action, const std::string& object, const std::string& picture,
                                const std::string& title, const std::string& text) {
  if (!isSocialConnected()) return;
  // ordered_json keeps the keys in the order written here. A picture that already begins with
  // "http", such as a friend's photo address, is used as it is; a path such as
  // "/achievements/images/levelPassed_fb.png" gets the base address in front.
  ordered_json story = {{"app_id", appId},
                        {"type", fmt::format("{}:{}", fbNameSpace, object)},
                        {"url", currentURL + "/achievements/redirect.html"},
                        {"image", picture.rfind("http", 0) == 0 ? picture : currentURL + picture},
                        {"title", title},
                        {"description", text}};
  // The story travels as JSON text inside the parameters, under the object's own word. For
  // "complete" and "level" the path is "me/pelloria:complete" and the key is "level".
  graphRequest(fmt::format("me/{}:{}", fbNameSpace, action), json{{object, story.dump()}}, "POST", nullptr);
}

// The callback is left unused, so code calling this directly must not wait for it; the slot filled
// in the constructor calls it instead.
void FBSocialManager::postOnWallLevel(LevelProgress& level, std::function<void()>) {
  if (!isSocialConnected()) return;
  const std::string title = level.title().value_or("");
  // XX takes the level's title and YYY its score. A level without a title puts an empty string in
  // place of XX.
  postStory("complete", "level", "/achievements/images/levelPassed_fb.png",
            replaceFirst(text("tellFriendsLevelTitle"), "XX", title),
            replaceFirst(replaceFirst(text("tellFriendsLevel"), "XX", title), "YYY", std::to_string(level.scores())));
  if (AnalyticsManager::instance) AnalyticsManager::instance->onFBStoryLevel(level);
}

void FBSocialManager::postOnWallBeatedFriendsLevel(LevelProgress& level) {
  User* record = user();
  if (!isSocialConnected() || !record) return;
  const std::string levelTitle = level.title().value_or("");
  // A copy: a story must not see the list change under it.
  const auto friends = record->friends();
  for (const auto& friendRecord : friends) {
    if (!friendRecord) continue;
    const int score = friendRecord->getHighScoresForLevel(level.experiment(), level.levelNumber());
    // Picks the friends passed by this very result: their score must be above 0, at least the
    // previous score and below the current one. With 500 before and 900 now, friends at 500 and
    // 700 get a story, while 300 was passed earlier and 900 is only equalled.
    if (score <= 0 || score < level.prevScores() || score >= level.currentScores()) continue;
    postStory(
        "beat", "friend", friendRecord->photoURL(),
        replaceFirst(replaceFirst(text("tellFriendsLevelTitle"), "FFF", friendRecord->firstName()), "XX", levelTitle),
        replaceFirst(text("tellFriendsBeat"), "YYY", std::to_string(level.currentScores())));
  }
}

void FBSocialManager::postOnWallExperiment(ExperimentProgress& experiment) {
  // The type counts from 0 but the text from 1, so type 0 is shown as 1. The connection check is
  // left to postStory.
  postStory("unlock", "experiment", "/achievements/images/exp_unlockedPost.png",
            replaceFirst(text("tellFriendsExperimentTitle"), "EEE", std::to_string(experiment.type() + 1)),
            text("tellFriendsExperiment"));
}

void FBSocialManager::postOnWallGiftSent(const MailMessage& gift) {
  // These stay null until a case sets all three together; a null object afterwards means the gift
  // has no story.
  const char* object = nullptr;
  const char* picture = nullptr;
  const char* textId = nullptr;
  switch (gift.itemType()) {
    case MessageItemTypes::KEY_ITEM:
      object = "lockpick", picture = "/achievements/images/giftKey_fb1.png", textId = "tellFriendsLocpick";
      break;
    case MessageItemTypes::LIFE_ITEM:
      object = "life", picture = "/achievements/images/giftLife_fb1.png", textId = "tellFriendsLife";
      break;
    case MessageItemTypes::BOOSTER_LEVEL_ITEM: {
      // A booster gift packs its details into the item id, and the first decoded value is compared
      // with the booster types. An id that cannot be decoded goes on as -1.
      const auto decoded = MessageItemTypes::decodeBoosterLevelId(gift.itemId());
      const int booster = decoded ? (*decoded)[0] : -1;
      if (booster == BoosterType::TYPE_ADD_BALLS) {
        object = "moves", picture = "/achievements/images/giftMoves_fb1.png", textId = "tellFriendsMoves";
      } else if (booster == BoosterType::TYPE_ADD_TIME) {
        object = "time", picture = "/achievements/images/giftTime_fb1.png", textId = "tellFriendsTime";
      }
      break;
    }
    default:
      break;
  }
  // Must come before the text lookup, since textId is null whenever object is.
  if (!object) return;
  std::string description = text(textId);
  if (gift.getFriend()) description = replaceFirst(std::move(description), "FFF", gift.getFriend()->firstName());
  postStory("gift", object, picture, text("tellFriendsGiftTitle"), description);
}

void FBSocialManager::postOnWallAchievement(const std::string& message, Achievement* achievement) {
  if (!isSocialConnected()) return;
  // The trophy is shared in two steps: it is first created as an object on the network, then the
  // share dialog is opened with the id from the reply. Without an achievement a fixed description
  // is used.
  const ordered_json trophy = {{"app_id", appId},
                               {"title", message},
                               {"description", achievement ? achievement->descriptionString() : "What about you?"},
                               {"image", currentURL + "/achievements/images/achievement_fb.png"},
                               {"url", currentURL + "/achievements/redirect.html"}};
  graphRequest(fmt::format("me/objects/{}:trophy", fbNameSpace), json{{"object", trophy.dump()}}, "POST",
               [this](const json& reply) {
                 // The connection is checked again because the player may have logged out while
                 // the request was on its way.
                 if (isError(reply) || !isSocialConnected()) return;
                 client().dialog("share_open_graph",
                                 {{"method", "share_open_graph"},
                                  {"action_type", fmt::format("{}:get", fbNameSpace)},
                                  {"action_properties", json{{"trophy", reply.value("id", json())}}.dump()}});
               });
  // Reported as soon as the request is sent, without waiting for the reply or for the share
  // dialog.
  if (achievement && AnalyticsManager::instance) AnalyticsManager::instance->onFBStoryAchievement(*achievement);
}

void FBSocialManager::showPaymentDialog(ShopPackage& shopPackage) {
  if (PaymentManager::instance) PaymentManager::instance->buyShopPackage(shopPackage);
}

}  // namespace pelloria
