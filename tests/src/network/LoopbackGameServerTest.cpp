// The loopback game server that the network tests and local runs stand on: friends' progress
// and scores from the accounts' records, and mail sent, listed and accepted.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"
#include "support/LoopbackGameServer.h"

using nlohmann::json;
using pelloria::test::LoopbackGameServer;

namespace {

// Sends services to the loopback server over HTTP and compares the answers with what its store
// holds. A test first puts accounts, mail or a fixture straight into the server, then goes through
// reply(), which polls the client until the answer arrives. The other two helpers read that
// answer: call() takes out the result object, refused() the success flag. Each test gets a fresh
// server and client, so stored mail doesn't carry over.
class LoopbackGameServerTest : public ::testing::Test {
 protected:
  // The result object of one service's reply.
  json call(const std::string& service, const json& body) { return reply(service, body)["status"]["object"]; }
  // The whole reply.
  json reply(const std::string& service, const json& body) {
    std::optional<platform::HttpResponse> reply;
    http.postJson(server.servicesUrl() + service, body, [&](const platform::HttpResponse& r) { reply = r; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!reply && std::chrono::steady_clock::now() < deadline) {
      http.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A timeout, a failed request and an unreadable body all end as a null value. call() then
    // returns null too, so the test fails on its comparison and doesn't hang.
    if (!reply || !reply->ok) return json();
    const json parsed = json::parse(reply->body, nullptr, false);
    return parsed.is_discarded() ? json() : parsed;
  }
  bool refused(const std::string& service, const json& body) {
    // A reply without the flag counts as accepted. A lost reply is null, on which value() throws,
    // so it can't pass for a refusal.
    return reply(service, body)["status"].value("success", true) == false;
  }

  LoopbackGameServer server;
  platform::HttpClient http;
};

TEST_F(LoopbackGameServerTest, FriendsProgressScoresAndMailComeFromItsStore) {
  server.addAccount("f1", json::parse(R"({"highest_experiment_card": 1, "highest_level": 3,
      "experiment_cards": [{"id": 0, "levels": [{"id": 2, "highscore": 4100}]}]})"));
  // The second friend has no account on the server; both services leave it out of their lists.
  const json friends = json::parse(R"([{"account_id": "f1", "platform_name": "Facebook"},
                                       {"account_id": "nobody", "platform_name": "Facebook"}])");
  EXPECT_EQ(call("get_friends_progress", {{"friends_progress", friends}})["friends_progress"],
            json::parse(R"([{"account_id": "f1", "highest_experiment": 1, "highest_level": 3}])"));
  EXPECT_EQ(call("get_friends_highscores",
                 {{"experiment", 0}, {"level", 2}, {"friends_highscores", friends}})["friends_highscores"],
            json::parse(R"([{"account_id": "f1", "highscore": 4100}])"));

  const json sent =
      call("send_account_messages",
           {{"account_id", "me"},
            {"messages", json::parse(R"([{"type": 1, "item": 1, "account_id": "f1", "account_id_from": "me"}])")}});
  ASSERT_EQ(sent["messages"].size(), 1u);
  EXPECT_EQ(sent["messages"][0]["processed_status"], true);
  const json inbox = call("get_account_messages", {{"account_id", "f1"}});
  ASSERT_EQ(inbox["messages"].size(), 1u);
  EXPECT_EQ(inbox["messages"][0]["account_id_from"], "me");
  const int id = inbox["messages"][0]["id"];
  // Only the receiver can accept it, once.
  EXPECT_TRUE(refused("accept_account_messages", {{"account_id", "me"}, {"message_ids", {id}}}));
  EXPECT_EQ(call("accept_account_messages", {{"account_id", "f1"}, {"message_ids", {id}}})["processed_messages_id"],
            json::array({id}));
  EXPECT_TRUE(call("get_account_messages", {{"account_id", "f1"}})["messages"].empty());
}

TEST_F(LoopbackGameServerTest, MailInAnotherAccountsNameAndAcceptsOfAnotherAccountsMailAreRefused) {
  // The receiver comes first: one message waits for me and one for f2, both from f1.
  const int mine = server.addMessage("me", "f1", 1, 1);
  const int theirs = server.addMessage("f2", "f1", 1, 1);
  // The message's sender and the request's account are set separately, so a row can make them
  // disagree.
  auto send = [](json from, json sender) {
    return json{{"account_id", std::move(sender)},
                {"messages", {{{"type", 1}, {"item", 1}, {"account_id", "f1"}, {"account_id_from", std::move(from)}}}}};
  };
  struct Row {
    const char* name;
    const char* service;
    json body;
    bool refused;
    size_t kept;  // new messages stored
  };
  // Ids match across types, so the number 7 goes with the text "7", while two nulls are equal but
  // still refused. In the last row one foreign id is enough to refuse the whole list.
  const std::vector<Row> rows = {
      {"a forged sender", "send_account_messages", send("f2", "me"), true, 0},
      {"no sender at all", "send_account_messages", send(nullptr, nullptr), true, 0},
      {"the sender's id as a number", "send_account_messages", send(7, "7"), false, 1},
      {"mail of another account among one's own",
       "accept_account_messages",
       {{"account_id", "me"}, {"message_ids", {mine, theirs}}},
       true,
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Read anew for each row because the store grows: it holds 2 messages until the third row adds
    // one, so the last row starts from 3.
    const size_t before = server.messages().size();
    EXPECT_EQ(refused(row.service, row.body), row.refused);
    EXPECT_EQ(server.messages().size(), before + row.kept);
  }
  // Nothing of the refused accept was taken.
  for (const auto& m : server.messages()) EXPECT_FALSE(m.processed);
  // An id that no message has, 999, is passed over without refusing the rest, unlike the id of
  // another account's mail.
  EXPECT_EQ(
      call("accept_account_messages", {{"account_id", "me"}, {"message_ids", {mine, 999}}})["processed_messages_id"],
      json::array({mine}));
}

TEST_F(LoopbackGameServerTest, MailToAnAccountSetUnprocessedIsAnsweredSoAndNotKept) {
  EXPECT_EQ(server.loadFixture(json::parse(R"({"unprocessedTo": ["300"]})"), "."), "");
  const json sent = call("send_account_messages", json::parse(R"({"account_id": "me", "messages": [
      {"type": 1, "item": 1, "account_id": "300", "account_id_from": "me"},
      {"type": 101, "item": 1, "account_id": "f1", "account_id_from": "me"}]})"));
  ASSERT_EQ(sent["messages"].size(), 2u);
  // The answers keep the order of the messages sent, though only the second message is stored.
  EXPECT_EQ(sent["messages"][0]["processed_status"], false);
  EXPECT_EQ(sent["messages"][1]["processed_status"], true);
  ASSERT_EQ(server.messages().size(), 1u);
  EXPECT_EQ(server.messages()[0].to, "f1");
  // A bare text in place of a list and an id that isn't a number both give an error text. Each
  // goes into a new server, so this test's own is untouched.
  for (const char* bad : {R"({"unprocessedTo": "300"})", R"({"unprocessedTo": ["3a"]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(pelloria::test::LoopbackGameServer().loadFixture(json::parse(bad), "."), "");
  }
}

TEST_F(LoopbackGameServerTest, TheDailyGiftIsKeptPerGameAndComesBackWithTheRecord) {
  const int game = server.addAccount("me", json::object());
  EXPECT_TRUE(call("update_daily_gift", {{"metadata", {{"game_id", game}}},
                                         {"game_id", game},
                                         {"cycle_number", 2},
                                         {"start_gift_cycle_time", "2024-03-01T10:00:00.000+00:00"}})
                  .is_object());
  EXPECT_EQ(server.dailyGiftCycle(game), 2);
  // The game sent here is empty, so the cycle and its start can only come from what
  // update_daily_gift stored before.
  const json record = call("full_synchronization", {{"metadata", {{"game_id", game}}}, {"game", json::object()}});
  EXPECT_EQ(record["cycle_number"], 2);
  EXPECT_EQ(record["start_gift_cycle_time"], "2024-03-01T10:00:00.000+00:00");
  EXPECT_EQ(record["id"], game);
}

}  // namespace
