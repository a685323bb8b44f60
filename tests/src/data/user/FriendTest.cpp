// A friend's record: ids by value, position and scores, the rule for sending the same gift or
// request again, the stored send times, and the photo.
#include <gtest/gtest.h>

#include "../RecordFixture.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "platform/core/Trace.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::RecordFixture;

namespace {

// Photos arrive when the test says; art is made only in name.
class RecordingDisplay : public RecordDisplay {
 public:
  // Each call adds one entry to all three lists, so urls[i], pending[i] and failures[i] belong to
  // the same request. A test ends that request by calling one of the two callbacks.
  void loadPicture(const std::string& url, std::function<void(std::shared_ptr<platform::BitmapData>)> done,
                   std::function<void()> failed) override {
    urls.push_back(url);
    pending.push_back(std::move(done));
    failures.push_back(std::move(failed));
  }
  // Only the order of what was asked for is noted. The null result means these tests check which
  // kind of picture was chosen, not the picture.
  std::shared_ptr<platform::DisplayObject> createPhoto(const std::shared_ptr<platform::BitmapData>&) override {
    made.push_back("photo");
    return nullptr;
  }
  std::shared_ptr<platform::DisplayObject> createArt(const std::string& className) override {
    made.push_back(className);
    return nullptr;
  }
  std::vector<std::string> urls;
  std::vector<std::function<void(std::shared_ptr<platform::BitmapData>)>> pending;
  std::vector<std::function<void()>> failures;
  std::vector<std::string> made;
};

class FriendTest : public RecordFixture {
 protected:
  static constexpr int64_t kDay = 24 * kHour;
};

TEST_F(FriendTest, IdsCompareByValue) {
  struct Row {
    json a;
    json b;
    bool same;
  };
  // A number matches the text it would be written as: 42.0 equals "42", while "042" is a different
  // text. Null equals only null and not 0, and letter case counts. The huge values make sure a
  // number beyond the integer range is compared as it is and does not turn into 0 or into another
  // id.
  const Row rows[] = {
      {42, "42", true},       {"42", 42, true},      {42, 42, true},          {"a", "a", true},
      {42, 43, false},        {"042", 42, false},    {nullptr, 0, false},     {nullptr, nullptr, true},
      {42.0, "42", true},     {"abc", "ABC", false}, {1e300, "1e+300", true}, {1e300, 1e300, true},
      {-9.9e300, "0", false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Friend::sameId(r.a, r.b), r.same) << r.a.dump() << " " << r.b.dump();
  }
}

TEST_F(FriendTest, TheIdWriterAnnouncesOnlyANewIdAndTheRecordKeepsOne) {
  Friend f(7);
  int changes = 0;
  f.addEventListener(Friend::EVENT_ID_CHANGED, tarnquill::ListenerId{this, "id"},
                     [&](const tarnquill::EventArgs&) { ++changes; });
  platform::Trace::startCapture();
  // The text "7" is the same id as the number 7, so nothing is announced. The change to 8 and the
  // change to null give the two events expected below.
  f.setId("7");
  f.setId(8);
  f.setId(nullptr);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(f.id().is_null());
  EXPECT_TRUE(platform::Trace::capturedContains("user id 8"));
  platform::Trace::stopCapture();

  // The player's record ignores none; only clearId removes its id.
  countEvents();
  // Raised so the test can see clearId lower it even when there was no id to remove.
  user().setFullSyncDone(true);
  user().clearId();  // no id yet: nothing announced, and the next sync is a full one
  EXPECT_FALSE(user().fullSyncDone());
  EXPECT_EQ(events[Friend::EVENT_ID_CHANGED], 0);
  user().setId("me");
  // Ignored, so the "me" that follows is no change either, and the count stays at one.
  user().setId(nullptr);
  user().setId("me");
  EXPECT_EQ(user().id(), "me");
  EXPECT_EQ(events[Friend::EVENT_ID_CHANGED], 1);
  user().clearId();
  EXPECT_TRUE(user().id().is_null());
  EXPECT_EQ(events[Friend::EVENT_ID_CHANGED], 2);
}

TEST_F(FriendTest, ANewFriendAndItsPositionAndScores) {
  Friend f("f");
  // The values of a friend nobody has described yet: a placeholder name, -1 for a score that is
  // not known, and position (-1, -1), which is no level.
  EXPECT_EQ(f.firstName(), "Unknown");
  EXPECT_EQ(f.getHighScoresForLevel(0, 0), -1);
  EXPECT_TRUE(f.isLastLevel(-1, -1));
  int moves = 0;
  f.addEventListener(Friend::EVENT_LAST_LEVEL_CHANGED, tarnquill::ListenerId{this, "pos"},
                     [&](const tarnquill::EventArgs&) { ++moves; });
  f.setLastLevel(2, 4);
  // Setting the same position again must stay silent, so listeners hear only real moves.
  f.setLastLevel(2, 4);
  EXPECT_EQ(moves, 1);
  EXPECT_TRUE(f.isLastLevel(2, 4));
  f.setHighScore(2, 4, 900);
  f.setHighScore(0, 1, 5);
  EXPECT_EQ(f.getHighScoresForLevel(2, 4), 900);
  EXPECT_EQ(f.getHighScoresForLevel(0, 1), 5);
  // Experiment and level must both match: the score at (2, 4) is not found under (1, 4).
  EXPECT_EQ(f.getHighScoresForLevel(1, 4), -1);
}

TEST_F(FriendTest, TheSameGiftOrRequestGoesOnceADay) {
  const int life = MessageItemTypes::LIFE_ITEM;
  const int key = MessageItemTypes::encodeKeyId(1);
  const int64_t now = platform::Clock::wallMillis();
  struct Row {
    int sentType;  // what was sent, and how long ago
    int sentItem;
    int64_t ago;
    int askType;  // what is asked now
    int askItem;
    bool may;
  };
  // Type 1 is a gift and 101 a request, and each keeps its own time for every item. The limit is
  // exact: one millisecond short of a day still blocks and a full day allows. For keys the age
  // does not matter, so even 365 days later the answer is no.
  const Row rows[] = {
      {1, life, 23 * kHour, 1, life, false}, {1, life, kDay - 1, 1, life, false},     {1, life, kDay, 1, life, true},
      {1, life, 2 * kDay, 1, life, true},    {101, key, 365 * kDay, 101, key, false},  // a key only once
      {1, key, 365 * kDay, 1, key, false},   {101, life, kHour, 1, life, true},  // a request does not hold back a gift
      {1, life, kHour, 101, life, true},                                         // nor a gift a request
      {1, life, kHour, 1, key, true},                                            // another item
      {1, life, kHour, 110, life, true},                                         // invitations have no times
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.sentType << "/" << r.sentItem << " " << r.ago);
    Friend f("f");
    // With nothing sent yet each kind may go, so a refusal below can only come from the time
    // stored next.
    EXPECT_TRUE(f.canSendRequest(r.askType, r.askItem));
    f.updateSentMessageTime(r.sentType, r.sentItem, now - r.ago);
    EXPECT_EQ(f.canSendRequest(r.askType, r.askItem), r.may);
    // The moment may be given or left to the clock, and both ways must give the same answer.
    EXPECT_EQ(f.canSendRequest(r.askType, r.askItem, now), r.may);
  }
  // The phone's clock decides, not the server-corrected one.
  Friend f("f");
  f.updateSentMessageTime(1, life, now - 23 * kHour);
  // By the corrected clock 25 hours have passed since the gift, which would allow another; by the
  // phone's clock only 23 have, so it is still refused.
  User::setServerTime(now + 2 * kHour);
  EXPECT_FALSE(f.canSendRequest(1, life));
  f.updateSentMessageTime(110, life, now);
  EXPECT_TRUE(f.canSendRequest(110, life));
}

TEST_F(FriendTest, SendTimesRoundTripThroughTheirStoredForm) {
  Friend f("f");
  f.updateSentMessageTime(1, 1, 1000);
  f.updateSentMessageTime(1, 21, 2000);
  f.updateSentMessageTime(101, 1, 3000);
  const json stored = f.encodeMessagesTime();
  EXPECT_EQ(stored["gifts"].size(), 2u);
  // In the stored form "it" holds the item and "t" the time it was sent. The request for item 1
  // stays apart from the gift of the same item.
  EXPECT_EQ(stored["requests"], json::parse(R"([{"it": 1, "t": 3000}])"));
  Friend back("f");
  back.updateSentMessageTime(1, 40022, 5);  // kept: another item
  // Decoding merges: items in the stored form are set and the others stay, so 40022 survives.
  back.decodeMessagesTime(stored);
  // None of these entries may leave a trace. They have an item that is text, no item, no object at
  // all, a time too large for 64 bits, and a time given as text.
  back.decodeMessagesTime(json::parse(R"({"gifts": [{"it": "x", "t": 1}, {"t": 1}, 7, {"it": 50, "t": 1e300},
      {"it": 51, "t": "1000"}]})"));
  back.decodeMessagesTime(json("junk"));
  EXPECT_EQ(back.giftsSentTime(), (std::map<int, int64_t>{{1, 1000}, {21, 2000}, {40022, 5}}));
  EXPECT_EQ(back.requestsSentTime(), (std::map<int, int64_t>{{1, 3000}}));
}

TEST_F(FriendTest, ThePhotoArrivesOnceLoadedAndTheDefaultIconStandsBefore) {
  RecordingDisplay display;
  RecordLinks::setDisplay(&display);
  auto f = std::make_shared<Friend>("f");
  int loaded = 0;
  f->addEventListener(Friend::EVENT_PHOTO_LOADED, tarnquill::ListenerId{this, "photo"},
                      [&](const tarnquill::EventArgs&) { ++loaded; });
  // No picture has been asked for yet, so this call accounts for the default icon, the first entry
  // in the list checked below.
  f->createNewPhoto();
  f->loadPicture("https://pictures.example/f.jpg");
  EXPECT_EQ(f->photoURL(), "https://pictures.example/f.jpg");
  EXPECT_FALSE(f->isPhotoLoaded());
  ASSERT_EQ(display.pending.size(), 1u);
  // The pixels are the drawing side's; any owned object stands for them here.
  auto pixels = std::make_shared<char>(0);
  // The pointer shares ownership of the char but has the type of a bitmap. It may be passed around
  // and compared with null, but following it would read memory that is no bitmap.
  display.pending[0](
      std::shared_ptr<platform::BitmapData>(pixels, reinterpret_cast<platform::BitmapData*>(pixels.get())));
  EXPECT_TRUE(f->isPhotoLoaded());
  EXPECT_EQ(loaded, 1);
  f->createNewPhoto();
  EXPECT_EQ(display.made, (std::vector<std::string>{"playerIcon_default", "photo"}));
  // A photo arriving after its friend is gone is dropped.
  f->loadPicture("https://pictures.example/g.jpg");
  // This drops the only strong reference, so the callback still waiting in the display now belongs
  // to a friend that no longer exists.
  f.reset();
  display.pending[1](nullptr);
  // The display is local to this test, so the global link must be taken back before it is
  // destroyed.
  RecordLinks::setDisplay(nullptr);
}

TEST_F(FriendTest, APhotoThatFailsKeepsItsAddressAndTheDefaultIconAndIsReported) {
  RecordingDisplay display;
  RecordLinks::setDisplay(&display);
  auto f = std::make_shared<Friend>("f");
  std::vector<std::string> reports;
  // One listener per event, each reporting its own key, so a wrong event shows up by name in the
  // list.
  for (const char* key : {Friend::EVENT_PHOTO_LOADED, Friend::EVENT_PHOTO_FAILED})
    f->addEventListener(key, tarnquill::ListenerId{this, key},
                        [&reports, key](const tarnquill::EventArgs&) { reports.push_back(key); });
  f->loadPicture("https://pictures.example/f.jpg");
  f->loadPicture("https://pictures.example/g.jpg");
  // The first request fails while the second is still waiting. Each failure is reported, so two
  // entries are expected.
  display.failures[0]();
  display.pending[1](nullptr);  // an empty picture counts as a failure
  EXPECT_EQ(reports, (std::vector<std::string>{"EVENT_PHOTO_FAILED", "EVENT_PHOTO_FAILED"}));
  // The address is that of the last request; a failure does not remove it.
  EXPECT_EQ(f->photoURL(), "https://pictures.example/g.jpg");
  EXPECT_FALSE(f->isPhotoLoaded());
  f->createNewPhoto();
  EXPECT_EQ(display.made, (std::vector<std::string>{"playerIcon_default"}));
  // Without the art side nothing can load: the failure comes within the call.
  RecordLinks::setDisplay(nullptr);
  reports.clear();
  f->loadPicture("https://pictures.example/h.jpg");
  EXPECT_EQ(reports, (std::vector<std::string>{"EVENT_PHOTO_FAILED"}));
}

}  // namespace
