// What the friends', mail, high-score and daily-gift commands share: each body's keys beside
// the metadata, in order, as the server hears them; and a failed command (a refusal, an HTTP
// error, the expiry) that changes nothing and still calls its caller back once.
#include <gtest/gtest.h>

#include "FriendsFixture.h"
#include "data/level/LevelProgress.h"
#include "data/messages/MessageItemTypes.h"

using namespace pelloria;
using nlohmann::json;
using nlohmann::ordered_json;
using pelloria::testing::FriendsFixture;

namespace {

class FriendsCommandTest : public FriendsFixture {
 protected:
  // The last body the server heard, as sent, and its metadata apart.
  ordered_json lastBody(ordered_json* metadata = nullptr) {
    const auto requests = server.requests();
    ordered_json body = ordered_json::parse(requests.back().raw);
    EXPECT_EQ(body.begin().key(), "metadata");
    if (metadata) *metadata = body["metadata"];
    body.erase("metadata");
    return body;
  }

  // Arms the fault for every service, runs each command, ends it (through the expiry when
  // `expire`) and checks that nothing changed and that each callback ran once.
  void checkAFailureChangesNothing(Fault fault, bool expire) {
    f2->setLastLevel(0, 2);
    f2->setHighScore(0, 0, 700);
    user().setLives(3);
    const auto received = message(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, f2, 40);
    mail().addMessage(received);
    const auto toSend = message(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, f3);
    user().saveProfile();
    forgetSave();
    const auto profile = user().encodeProfile();
    const auto sendTimes = platform::LocalStore::getLocal("userMessages")->get("messages");
    for (const std::string& service : pelloria::test::LoopbackGameServer::services()) server.failAlways(service, fault);

    int sent = 0, accepted = 0, daily = 0;
    std::optional<Messages> processed;
    network->updateFriendsProgress();
    network->updateHighScores(*user().getLevelProgress(0, 0));
    network->getMessagesCommand();
    RecordLinks::sync().sendMessagesCommand({toSend}, true, [&] { ++sent; });
    RecordLinks::sync().acceptMessagesCommand({received}, [&](const Messages& list) {
      ++accepted;
      processed = list;
      mail().onMessagesAccepted(list);
    });
    RecordLinks::sync().saveDailyGiftCommand(kStart, [&] { ++daily; });
    if (expire) {
      for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(pumpUntilHeard(static_cast<size_t>(i + 1)));
        advanceSeconds(30);
      }
    }
    ASSERT_TRUE(pumpIdle());
    advanceSeconds(31);

    EXPECT_EQ(server.servicesHeard().size(), 6u);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(daily, 1);
    ASSERT_TRUE(processed);
    EXPECT_TRUE(processed->empty());
    EXPECT_EQ(f2->lastExperiment(), 0);
    EXPECT_EQ(f2->lastLevel(), 2);
    EXPECT_EQ(f2->getHighScoresForLevel(0, 0), 700);
    EXPECT_EQ(f3->lastLevel(), -1);
    EXPECT_EQ(mailLines(), std::vector<std::string>{"1 1 1002 40"});
    EXPECT_EQ(received->sendStatus(), MailMessage::STATE_NONE);
    EXPECT_EQ(toSend->sendStatus(), MailMessage::STATE_NONE);
    EXPECT_EQ(toSend->id(), -1);
    EXPECT_TRUE(f3->giftsSentTime().empty());
    EXPECT_EQ(platform::LocalStore::getLocal("userMessages")->get("messages"), sendTimes);
    EXPECT_EQ(user().encodeProfile(), profile);
    EXPECT_FALSE(saved());
    EXPECT_TRUE(screens.calls.empty());
    EXPECT_FALSE(traced("entries applied"));
  }
};

TEST_F(FriendsCommandTest, EachBodyCarriesItsKeysBesideTheMetadataInOrder) {
  user().setDailyGiftCycle(3);
  const auto life = message(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, f2);
  const auto key = message(MessageTypes::REQUEST, MessageItemTypes::encodeKeyId(1), f3);
  const auto friends = ordered_json::parse(R"([{"account_id": "1002", "platform_name": "Facebook"},
                                                {"account_id": "1003", "platform_name": "Facebook"}])");
  struct Row {
    const char* name;
    std::function<void()> before;
    std::function<void()> send;
    std::function<ordered_json(const ordered_json& metadata)> body;
  };
  const std::vector<Row> rows = {
      {"friends' progress", nullptr, [&] { network->updateFriendsProgress(); },
       [&](const ordered_json&) {
         return ordered_json{{"friends_progress", friends}};
       }},
      {"best scores of level 2-3", nullptr, [&] { network->updateHighScores(*user().getLevelProgress(1, 2)); },
       [&](const ordered_json&) {
         return ordered_json{{"experiment", 1}, {"level", 2}, {"friends_highscores", friends}};
       }},
      {"mail", nullptr, [&] { network->getMessagesCommand(); },
       [&](const ordered_json&) {
         return ordered_json{{"account_id", "1001"}, {"platform_name", "Facebook"}};
       }},
      {"sending a gift and a request", nullptr,
       [&] {
         network->sendMessagesCommand({life, key}, true, nullptr);
       },
       [&](const ordered_json& metadata) {
         auto entry = [&](int type, int item, const char* to) {
           return ordered_json{{"type", type},
                               {"item", item},
                               {"account_id", to},
                               {"platform_id", 2},
                               {"account_id_from", "1001"},
                               {"platform_id_from", 2},
                               {"date_time", metadata["datetime"]}};
         };
         return ordered_json{{"account_id", "1001"},
                             {"platform_name", "Facebook"},
                             {"messages", {entry(1, 1, "1002"), entry(101, 21, "1003")}}};
       }},
      {"accepting two", nullptr,
       [&] {
         network->acceptMessagesCommand(
             {message(MessageTypes::GIFT, 1, f2, 7), message(MessageTypes::REQUEST, 1, f3, 9)});
       },
       [&](const ordered_json&) {
         return ordered_json{{"account_id", "1001"}, {"platform_name", "Facebook"}, {"message_ids", {7, 9}}};
       }},
      {"the daily gift with a game id", [&] { network->setGameId(88); },
       [&] { network->saveDailyGiftCommand(kStart - kHour); },
       [&](const ordered_json&) {
         return ordered_json{{"cycle_number", 3}, {"game_id", 88}, {"start_gift_cycle_time", wire(kStart - kHour)}};
       }},
      {"the daily gift with a game id and no cycle time", [&] { network->setGameId(88); },
       [&] { network->saveDailyGiftCommand(std::nullopt); },
       [&](const ordered_json&) {
         return ordered_json{{"cycle_number", 3}, {"game_id", 88}};
       }},
      {"the daily gift without a game id", [&] { network->setGameId(nullptr); },
       [&] { network->saveDailyGiftCommand(kStart - kHour); },
       [&](const ordered_json&) {
         return ordered_json{{"cycle_number", 3}};
       }},
      {"a guest's mail",
       [&] {
         social.platform = 1;
         user().clearId();
       },
       [&] { network->getMessagesCommand(); },
       [&](const ordered_json&) {
         return ordered_json{{"account_id", nullptr}, {"platform_name", "Android"}};
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.before) row.before();
    row.send();
    ASSERT_TRUE(pumpIdle());
    ordered_json metadata;
    const ordered_json body = lastBody(&metadata);
    EXPECT_EQ(body.dump(), row.body(metadata).dump());
    EXPECT_EQ(metadata.contains("game_id"), !network->gameId().is_null());
  }
}

TEST_F(FriendsCommandTest, ARefusalChangesNothingAndCallsBackOnce) {
  checkAFailureChangesNothing(Fault::refuse(), false);
}

TEST_F(FriendsCommandTest, AnHttpErrorChangesNothingAndCallsBackOnce) {
  checkAFailureChangesNothing(Fault::httpError(503), false);
}

TEST_F(FriendsCommandTest, TheExpiryAtThirtySecondsChangesNothingAndCallsBackOnce) {
  checkAFailureChangesNothing(Fault::stall(), true);
  EXPECT_TRUE(traced("update_daily_gift Error: Connection time expired [30 sec]"));
}

}  // namespace
