// Accepting mail: the ids the server processed name the command's gifts and requests, each
// once, and the mail manager applies them (a life capped, a key only where it can go, a booster
// for a level with its log event), saves with a synchronisation and the badge and the map
// follow; an empty list does nothing at all.
#include <gtest/gtest.h>

#include "FriendsFixture.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/level/LevelProgress.h"
#include "data/messages/MessageItemTypes.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::FriendsFixture;

namespace {

class AcceptMessagesCommandTest : public FriendsFixture {
 protected:
  void SetUp() override {
    FriendsFixture::SetUp();
    // The synchronisation that follows a save fails, so the change logs keep what it added.
    server.failAlways("partial_synchronization", Fault::refuse());
  }
  std::map<std::string, size_t> logCounts() {
    std::map<std::string, size_t> counts;
    for (const auto& log : ServerLogsManager::instance().encodedLogs()) counts[log["name"]] = log["events"].size();
    return counts;
  }
  int ticketsOf(int experiment) { return static_cast<int>(user().experimentProgress()[experiment]->tickets().size()); }
};

TEST_F(AcceptMessagesCommandTest, TheProcessedGiftsAndRequestsAreAppliedOnceEach) {
  const int levelBalls = MessageItemTypes::encodeBoosterLevelId(100, 0, 3);
  struct Row {
    const char* name;
    std::function<void()> before;
    std::vector<std::shared_ptr<MailMessage>> messages;
    const char* processed;  // the reply's processed_messages_id; none: no key
    std::vector<std::string> mailLeft;
    std::function<void()> check;
    std::map<std::string, size_t> newLogEvents;
    bool saved;
    std::map<std::string, int> refreshes;
  };
  const auto gift = [&](int item, const std::shared_ptr<Friend>& from, int id) {
    return message(MessageTypes::GIFT, item, from, id);
  };
  const auto answered = std::make_shared<RequestMessage>(1, f3, 6);
  const std::vector<Row> rows = {
      {"an empty list", nullptr, {gift(1, f2, 5)}, "[]", {"1 1 1002 5"}, nullptr, {}, false, {}},
      {"no list", nullptr, {gift(1, f2, 5)}, nullptr, {"1 1 1002 5"}, nullptr, {}, false, {}},
      {"an id of none of the messages", nullptr, {gift(1, f2, 5)}, "[99]", {"1 1 1002 5"}, nullptr, {}, false, {}},
      {"a life below the maximum",
       [&] { user().setLives(3); },
       {gift(1, f2, 5)},
       "[5]",
       {},
       [&] { EXPECT_EQ(user().storedLives(), 4); },
       {{"Lives", 1}},
       true,
       {{"mail", 1}, {"mailbox", 1}}},
      {"a life at full lives",
       [&] { user().setLives(user().maxLives()); },
       {gift(1, f2, 5)},
       "[5]",
       {},
       [&] { EXPECT_EQ(user().storedLives(), user().maxLives()); },
       {},
       true,
       {{"mail", 1}, {"mailbox", 1}}},
      {"an id listed twice",
       [&] { user().setLives(2); },
       {gift(1, f2, 5)},
       "[5, 5]",
       {},
       [&] { EXPECT_EQ(user().storedLives(), 3); },
       {{"Lives", 1}},
       true,
       {{"mail", 1}, {"mailbox", 1}}},
      {"a key for an open experiment",
       nullptr,
       {gift(MessageItemTypes::encodeKeyId(0), f2, 5)},
       "[5]",
       {},
       [&] { EXPECT_EQ(ticketsOf(0), 0); },
       {},
       true,
       {{"mail", 1}, {"mailbox", 1}}},
      {"a key of a friend whose ticket is there",
       [&] { user().addTicketToExperiment(1, "1002"); },
       {gift(MessageItemTypes::encodeKeyId(1), f2, 5)},
       "[5]",
       {},
       [&] { EXPECT_EQ(ticketsOf(1), 1); },
       {},
       true,
       {{"mail", 1}, {"mailbox", 1}}},
      {"a booster for a level",
       nullptr,
       {gift(levelBalls, f3, 5)},
       "[5]",
       {},
       [&] { EXPECT_EQ(user().getLevelProgress(0, 3)->getLevelBooster(100)->amount, 1); },
       {{"Boosters", 1}},
       true,
       {{"mail", 1}, {"mailbox", 1}, {"map", 1}}},
      {"a plain booster",
       nullptr,
       {gift(MessageItemTypes::encodeBoosterId(2), f2, 5)},
       "[5]",
       {},
       nullptr,
       {},
       true,
       {{"mail", 1}, {"mailbox", 1}}},
      {"an answered request and an invitation",
       [&] { answered->giftMessage()->onMessageSent(); },
       {answered, message(MessageTypes::INVITE_FRIEND, 1, f2, 7)},
       "[7, 6]",
       {"110 1 1002 7"},
       [&] { EXPECT_EQ(answered->sendStatus(), MailMessage::STATE_PROCESSED); },
       {},
       true,
       {{"mail", 1}, {"mailbox", 1}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    mail().clear();
    for (const auto& m : row.messages) mail().addMessage(m);
    if (row.before) row.before();
    screens.calls.clear();
    forgetSave();
    const int partials = countOf("partial_synchronization");
    const auto logsBefore = logCounts();
    json reply = json::object();
    if (row.processed) reply["processed_messages_id"] = json::parse(row.processed);
    answerNext("accept_account_messages", reply);

    mail().acceptMessages(row.messages);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(mailLines(), row.mailLeft);
    if (row.check) row.check();
    std::map<std::string, size_t> added;
    for (const auto& [name, count] : logCounts()) {
      if (count != logsBefore.at(name)) added[name] = count - logsBefore.at(name);
    }
    EXPECT_EQ(added, row.newLogEvents);
    EXPECT_EQ(saved(), row.saved);
    EXPECT_EQ(countOf("partial_synchronization") - partials, row.saved ? 1 : 0);
    EXPECT_EQ(screens.calls, row.refreshes);
  }
}

TEST_F(AcceptMessagesCommandTest, ASecondAcceptOfTheSameGiftGivesNothing) {
  user().setLives(2);
  const auto life = message(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, f2, 5);
  mail().addMessage(life);
  for (int i = 0; i < 2; ++i) {
    answerNext("accept_account_messages", json{{"processed_messages_id", {5}}});
    mail().acceptMessages({life});
    ASSERT_TRUE(pumpIdle());
  }
  EXPECT_EQ(countOf("accept_account_messages"), 2);
  EXPECT_EQ(user().storedLives(), 3);
  EXPECT_EQ(countOf("partial_synchronization"), 1);
}

}  // namespace
