// Mail and friends between two accounts of the real game, headless, over one loopback game
// server: A asks B for a life, B finds the request in its mail and accepts it, and A sees B's
// position on the map; the start popup asks for the friends' best scores of its level.
#include <gtest/gtest.h>

#include "data/level/LevelProgress.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/messages/MessagesManager.h"
#include "data/messages/RequestMessage.h"
#include "data/user/Friend.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "platform/core/Trace.h"
#include "screens/ScreenManager.h"
#include "screens/main/ExperimentMapView.h"
#include "screens/main/FriendsGrid.h"
#include "screens/main/LevelCard.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/options/CounterTextView.h"
#include "screens/start/ScreenStartEnd.h"
#include "social/SocialManager.h"
#include "support/GameFixture.h"
#include "support/LoopbackGameServer.h"
#include "support/TempDir.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::test::GameFixture;
using pelloria::test::LoopbackGameServer;

namespace {

class FriendsMailInGameTest : public ::testing::Test {
 protected:
  // The game's run to Play, signed in as `id` with one friend (the social layer's flags set
  // here: connected, account platform 2); gives the friend.
  std::shared_ptr<Friend> playAs(const char* id, const char* friendId) {
    heard = server.requests().size();
    if (game.running()) {
      game.restart();
    } else {
      game.start();
    }
    // The first synchronisation ends with the server's answer, not with the expiry.
    EXPECT_TRUE(game.stepUntil([&] { return ProfileManager::currentUser && server.requests().size() > heard; }));
    EXPECT_TRUE(waitFor([] { return ProfileManager::currentUser->synced(); }));
    EXPECT_TRUE(game.runToPlay());
    heard = server.requests().size();
    User& user = *ProfileManager::currentUser;
    user.setId(id);
    auto friendRecord = std::make_shared<Friend>(friendId);
    user.addFriend(friendRecord);
    SocialManager::instance->setIsSocialConnected(true);
    SocialManager::instance->platformId = SocialManager::PLATFORM_FACEBOOK;
    return friendRecord;
  }
  // Polls the server link (no frame, so no expiry) until the condition holds; false after the
  // wait (real time).
  bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    return GameFixture::pollUntil(done, milliseconds);
  }
  // The server heard the service since `heard`.
  bool heardAgain(const std::string& service, int milliseconds = 5000) {
    return waitFor(
        [&] {
          const auto requests = server.requests();
          for (size_t i = heard; i < requests.size(); ++i) {
            if (requests[i].service == service) return true;
          }
          return false;
        },
        milliseconds);
  }
  // Play on the map: the first comics count as seen, so the player at 1-1 skips the intro.
  void openMap() {
    game.markFirstComicsSeen();
    game.tap(400, 952);
    ASSERT_TRUE(game.stepUntil([&] { return game.screens()->currentScreen() == game.screens()->mainScreen; }, 120));
  }
  int mailBadge() {
    const auto& badge = game.screens()->mainScreen->mailCounter();
    return badge && badge->visible() ? badge->amount() : 0;
  }

  LoopbackGameServer server;
  GameFixture game{[this] {
    GameFixture::Options options;
    options.serverURL = server.baseUrl();
    return options;
  }()};
  size_t heard = 0;
};

TEST_F(FriendsMailInGameTest, ALifeAskedByOneFriendIsReceivedAndAcceptedByTheOther) {
  // A ("1001") asks B ("1002") for a life, keeping the send time.
  auto b = playAs("1001", "1002");
  const auto request = std::make_shared<MailMessage>(MessageTypes::REQUEST, MessageItemTypes::LIFE_ITEM, b);
  int calls = 0;
  NetworkManager::instance->sendMessagesCommand({request}, true, [&](GenericCommand&) { ++calls; });
  ASSERT_TRUE(waitFor([&] { return calls == 1; }));
  ASSERT_EQ(server.messages().size(), 1u);
  const auto asked = server.messages()[0];
  EXPECT_EQ(asked.to, "1002");
  EXPECT_EQ(asked.from, "1001");
  EXPECT_EQ(asked.type, MessageTypes::REQUEST);
  EXPECT_EQ(request->id(), asked.id);
  EXPECT_EQ(request->sendStatus(), MailMessage::STATE_SENT);
  EXPECT_FALSE(b->canSendRequest(MessageTypes::REQUEST, MessageItemTypes::LIFE_ITEM));
  const json sendTimes = json::parse(pelloria::test::TempDir::read(game.dataDir() / "userMessages.json"));
  EXPECT_EQ(sendTimes["messages"].at(0)["userId"], "1002");

  // B's next run: the request is in the mail and on the badge.
  auto a = playAs("1002", "1001");
  openMap();
  EXPECT_EQ(mailBadge(), 0);
  platform::Trace::startCapture();
  NetworkManager::instance->getMessagesCommand();
  MessagesManager& mail = MessagesManager::instance();
  ASSERT_TRUE(waitFor([&] { return !mail.messages().empty(); }));
  ASSERT_EQ(mail.messages().size(), 1u);
  auto received = std::dynamic_pointer_cast<RequestMessage>(mail.messages()[0]);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->id(), asked.id);
  EXPECT_EQ(received->itemId(), MessageItemTypes::LIFE_ITEM);
  EXPECT_EQ(received->getFriend(), a);
  EXPECT_TRUE(platform::Trace::capturedContains("network: get_account_messages: 1 of 1 entries applied"));
  EXPECT_EQ(mailBadge(), 1);

  // B accepts it: the answer goes out first, then the server marks the request processed.
  mail.acceptMessages({received});
  ASSERT_TRUE(waitFor([&] { return server.messages().at(0).processed && mail.messages().empty(); }));
  ASSERT_EQ(server.messages().size(), 2u);
  EXPECT_EQ(server.messages()[1].to, "1001");
  EXPECT_EQ(server.messages()[1].from, "1002");
  EXPECT_EQ(server.messages()[1].type, MessageTypes::GIFT);
  EXPECT_EQ(received->sendStatus(), MailMessage::STATE_PROCESSED);
  EXPECT_EQ(mailBadge(), 0);
  // The accept saved B's record with a synchronisation: the server now holds it for 1002.
  const int bGame = NetworkManager::instance->gameId().get<int>();
  ASSERT_TRUE(waitFor([&] { return server.record(bGame).value("account_id", json()) == "1002"; }));
  const json bRecord = server.record(bGame);

  // A's next run: B's friend record moves to B's stored position, and B's photo to its card.
  b = playAs("1001", "1002");
  openMap();
  EXPECT_EQ(b->lastLevel(), -1);
  NetworkManager::instance->updateFriendsProgress();
  ASSERT_TRUE(waitFor([&] { return b->lastLevel() != -1; }));
  EXPECT_EQ(b->lastExperiment(), bRecord["highest_experiment_card"].get<int>());
  EXPECT_EQ(b->lastLevel(), bRecord["highest_level"].get<int>());
  const LevelCard* card = game.screens()->mainScreen->mapScreen()->page(b->lastExperiment())->levelCard(b->lastLevel());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->friendsGrid().friendAt(0), b.get());
}

TEST_F(FriendsMailInGameTest, TheStartPopupAsksForItsLevelsBestScoresAndTheEndPopupsDoNot) {
  server.addAccount("1002",
                    json::parse(R"({"experiment_cards": [{"id": 0, "levels": [{"id": 0, "highscore": 900}]}]})"));
  auto b = playAs("1001", "1002");
  openMap();
  game.tap(200, 430);
  ASSERT_TRUE(game.stepUntil([&] { return game.screens()->currentPopupScreen() == game.screens()->screenStart; }, 120));
  ASSERT_TRUE(heardAgain("get_friends_highscores"));
  const json body = server.requests().back().body;
  EXPECT_EQ(body["experiment"], 0);
  EXPECT_EQ(body["level"], 0);
  EXPECT_EQ(body["friends_highscores"], json::parse(R"([{"account_id": "1002", "platform_name": "Facebook"}])"));
  ASSERT_TRUE(waitFor([&] { return b->getHighScoresForLevel(0, 0) == 900; }));

  heard = server.requests().size();
  game.screens()->showHighScoresForLevel(*ProfileManager::currentUser->getLevelProgress(0, 0), false);
  game.step(10);
  EXPECT_FALSE(heardAgain("get_friends_highscores", 300));
}

}  // namespace
