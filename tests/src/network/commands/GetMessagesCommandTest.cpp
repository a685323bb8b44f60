// The player's mail: friends' gifts and requests join the mail list once, anything else is
// skipped, and the mail list drops what no longer applies before the badge is refreshed.
#include <gtest/gtest.h>

#include "FriendsFixture.h"
#include "data/messages/MessageItemTypes.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::FriendsFixture;

namespace {

class GetMessagesCommandTest : public FriendsFixture {};

TEST_F(GetMessagesCommandTest, FriendsGiftsAndRequestsJoinTheMailListAndTheRestIsSkipped) {
  struct Row {
    const char* name;
    const char* messages;
    std::vector<std::string> mail;  // "type item friend id"
    const char* trace;
  };
  const std::vector<Row> rows = {
      {"a gift from a friend and a request from a stranger",
       R"([{"id": 5, "type": 1, "item": 1, "account_id_from": "1002"},
           {"id": 6, "type": 101, "item": 1, "account_id_from": "999"}])",
       {"1 1 1002 5"},
       "get_account_messages: 1 of 2 entries applied"},
      {"a request, the sender's id a number",
       R"([{"id": 7, "type": 101, "item": 21, "account_id_from": 1003}])",
       {"101 21 1003 7"},
       "get_account_messages: 1 of 1 entries applied"},
      {"an invitation",
       R"([{"id": 8, "type": 110, "item": 1, "account_id_from": "1002"}])",
       {},
       "get_account_messages: 0 of 1 entries applied"},
      {"a key gift for an experiment already open",
       R"([{"id": 9, "type": 1, "item": 20, "account_id_from": "1002"},
           {"id": 10, "type": 1, "item": 21, "account_id_from": "1002"}])",
       {"1 21 1002 10"},
       "get_account_messages: 2 of 2 entries applied"},
      {"entries without a key, of the wrong kind, or no objects",
       R"([{"id": 11, "type": 1, "item": 1}, {"id": "x", "type": 1, "item": 1, "account_id_from": "1002"}, 12])",
       {},
       "get_account_messages: 3 of 3 entries unreadable; skipped"},
      {"no list", R"(null)", {}, "get_account_messages: 0 of 0 entries applied"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    mail().clear();
    screens.calls.clear();
    platform::Trace::startCapture();
    answerNext("get_account_messages", json{{"messages", json::parse(row.messages)}});
    network->getMessagesCommand();
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(mailLines(), row.mail);
    EXPECT_TRUE(traced(row.trace));
    EXPECT_EQ(screens.calls, (std::map<std::string, int>{{"mail", 1}, {"mailbox", 1}}));
  }
}

TEST_F(GetMessagesCommandTest, TheSameMailFetchedTwiceIsListedOnce) {
  const int gift = server.addMessage("1001", "1002", MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM);
  const int request = server.addMessage("1001", "1003", MessageTypes::REQUEST, MessageItemTypes::LIFE_ITEM);
  server.addMessage("1002", "1003", MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM);  // someone else's
  network->getMessagesCommand();
  network->getMessagesCommand();
  ASSERT_TRUE(pumpIdle());
  EXPECT_EQ(countOf("get_account_messages"), 2);
  EXPECT_EQ(mailLines(),
            (std::vector<std::string>{fmt::format("1 1 1002 {}", gift), fmt::format("101 1 1003 {}", request)}));
  EXPECT_TRUE(traced("get_account_messages: 0 of 2 entries applied"));
  // A request arrives with the gift that answers it.
  auto asked = std::dynamic_pointer_cast<RequestMessage>(mail().messages().at(1));
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->giftMessage()->getFriend(), f3);
  EXPECT_EQ(asked->giftMessage()->messageType(), MessageTypes::GIFT);
}

}  // namespace
