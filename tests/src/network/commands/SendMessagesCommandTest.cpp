// Sending gifts and requests: each entry of the reply goes to the first unanswered message of
// its friend, type and item; processed ones are sent (with the send time and the mail store
// when saved, and counted by analytics), the others refused, and the rest stay unsent.
#include <gtest/gtest.h>

#include "FriendsFixture.h"
#include "data/messages/MessageItemTypes.h"
#include "network/commands/SendMessagesCommand.h"
#include "support/AnalyticsRecorder.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::FriendsFixture;

namespace {

class SendMessagesCommandTest : public FriendsFixture {
 protected:
  // "id state" of each message.
  static std::vector<std::string> states(const Messages& messages) {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(fmt::format("{} {}", m->id(), m->sendStatus()));
    return out;
  }
  pelloria::test::AnalyticsRecorder analytics;
};

TEST_F(SendMessagesCommandTest, EachEntryAnswersTheFirstMatchingMessage) {
  const int life = MessageItemTypes::LIFE_ITEM;
  struct Row {
    const char* name;
    Messages messages;
    const char* reply;  // none: the loopback server answers
    std::vector<std::string> states;
    const char* trace;
  };
  const std::vector<Row> rows = {
      {"two lives to one friend, matched in order",
       {message(1, life, f2), message(1, life, f2)},
       R"([{"id": 21, "account_id": "1002", "type": 1, "item": 1, "processed_status": true},
           {"id": 22, "account_id": 1002, "type": 1, "item": 1, "processed_status": true}])",
       {"21 STATE_SENT", "22 STATE_SENT"},
       "send_account_messages: 2 of 2 entries applied"},
      {"refused by the server",
       {message(101, life, f2)},
       R"([{"id": 23, "account_id": "1002", "type": 101, "item": 1, "processed_status": false}])",
       {"23 STATE_SENT_ERROR"},
       "send_account_messages: 1 of 1 entries applied"},
      {"entries that match none: another item, a stranger, a second answer",
       {message(1, life, f2), message(101, 21, f3)},
       R"([{"id": 24, "account_id": "1002", "type": 1, "item": 21, "processed_status": true},
           {"id": 25, "account_id": "999", "type": 101, "item": 21, "processed_status": true},
           {"id": 26, "account_id": "1003", "type": 101, "item": 21, "processed_status": true},
           {"id": 27, "account_id": "1003", "type": 101, "item": 21, "processed_status": true}])",
       {"-1 STATE_NONE", "26 STATE_SENT"},
       "send_account_messages: 1 of 4 entries applied"},
      {"a message without an entry, and an entry without its state",
       {message(1, life, f2), message(1, life, f3)},
       R"([{"id": 28, "account_id": "1003", "type": 1, "item": 1}])",
       {"-1 STATE_NONE", "-1 STATE_NONE"},
       "send_account_messages: 1 of 1 entries unreadable; skipped"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    platform::Trace::startCapture();
    answerNext("send_account_messages", json{{"messages", json::parse(row.reply)}});
    int calls = 0;
    network->sendMessagesCommand(row.messages, false, [&](GenericCommand& command) {
      ++calls;
      EXPECT_EQ(static_cast<SendMessagesCommand&>(command).messages(), row.messages);
    });
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(states(row.messages), row.states);
    EXPECT_TRUE(traced(row.trace));
  }
}

TEST_F(SendMessagesCommandTest, SavedMailKeepsTheTimeTheReplyWasReadAndAnswersKeepNone) {
  server.setUnprocessedTo("1003");
  const auto toF2 = message(MessageTypes::REQUEST, MessageItemTypes::LIFE_ITEM, f2);
  const auto toF3 = message(MessageTypes::REQUEST, MessageItemTypes::LIFE_ITEM, f3);
  network->sendMessagesCommand({toF2, toF3}, true, nullptr);
  // The reply is read a minute after the body left.
  platform::Clock::shiftWall(kMinute);
  ASSERT_TRUE(pumpIdle());
  const auto stored = server.messages();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].to, "1002");
  EXPECT_EQ(stored[0].from, "1001");
  EXPECT_EQ(toF2->id(), stored[0].id);
  EXPECT_EQ(toF2->sendStatus(), MailMessage::STATE_SENT);
  EXPECT_EQ(toF3->sendStatus(), MailMessage::STATE_SENT_ERROR);
  EXPECT_EQ(f2->requestsSentTime(), (std::map<int, int64_t>{{1, kStart + kMinute}}));
  EXPECT_TRUE(f3->requestsSentTime().empty());
  EXPECT_FALSE(f2->canSendRequest(MessageTypes::REQUEST, MessageItemTypes::LIFE_ITEM));
  const json onDisk = json::parse(pelloria::test::TempDir::read(dir / "userMessages.json"));
  EXPECT_EQ(onDisk["messages"].at(0)["userId"], "1002");
  EXPECT_EQ(onDisk["messages"].at(0)["messages"]["requests"].at(0)["t"], kStart + kMinute);
  EXPECT_EQ(trophies.giftsSent, std::vector<int>{1});
  ASSERT_EQ(analytics.events().size(), 1u);
  EXPECT_EQ(analytics.events()[0].substr(0, 12), "Life Request");

  // An answer to a friend's request: sent and counted as a response, no time kept.
  analytics.clear();
  std::filesystem::remove(dir / "userMessages.json");
  const auto answer = message(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, f2);
  network->sendMessagesCommand({answer}, false, nullptr);
  ASSERT_TRUE(pumpIdle());
  EXPECT_EQ(answer->sendStatus(), MailMessage::STATE_SENT);
  EXPECT_TRUE(f2->giftsSentTime().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "userMessages.json"));
  ASSERT_EQ(analytics.events().size(), 1u);
  EXPECT_EQ(analytics.events()[0].substr(0, 13), "Life Response");
}

}  // namespace
