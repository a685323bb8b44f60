// The trophy popup in the real game, headless: its parts wrapped for their pop, one popup after
// another for the trophies of one level, and the story told once the player has connected.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/achievements/AchievementsManager.h"
#include "fb/ConnectFBPopup.h"
#include "fb/ConnectingFBPopup.h"
#include "platform/display/Clip.h"
#include "screens/ScreenManager.h"
#include "screens/trophy/TrophyPopup.h"
#include "social/SocialManager.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::test::GameFixture;

namespace {

class TrophyPopupTest : public ::testing::Test {
 protected:
  void startGame(json services = nullptr) {
    game.options().services = std::move(services);
    game.start();
    ASSERT_TRUE(game.runToPlay());
  }
  TrophyPopup& popup() { return *game.screens()->trophyWonPopup; }
  Achievement& trophy(size_t index) { return *AchievementsManager::instance().achievements().at(index); }
  bool onStage(const AbstractPopupScreen& shown) { return shown.popupView()->stage() != nullptr; }
  // Steps until the popup and its parts have come in.
  bool settled(AbstractPopupScreen& shown) {
    const bool in = game.stepUntil(
        [&] {
          if (!shown.shown()) return false;
          for (const auto& part : shown.getAnimatedViewObjects())
            if (part->visible() && !part->isShown()) return false;
          return true;
        },
        240);
    game.step(8);  // buttons take taps 0.1 s after they have appeared
    return in;
  }
  std::vector<json> socialJournal() {
    std::vector<json> lines;
    std::ifstream in(game.dataDir() / "journals" / "social.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line, nullptr, false));
    return lines;
  }

  GameFixture game;
};

TEST_F(TrophyPopupTest, AWrappedTextKeepsItsFieldsPlaceNameAndChildIndex) {
  startGame();
  auto art = tarnquill::ClassHelper::createClipByName(TrophyPopup::CLASS_NAME);
  ASSERT_TRUE(art);
  for (const char* name : {"trophyNameTitle", "cheeseText", "cheeseNumberText"}) {
    SCOPED_TRACE(name);
    auto field = art->getChildByName(name);
    ASSERT_TRUE(field);
    auto part = popup().viewComponent->getChildByName(name);
    ASSERT_TRUE(part);
    EXPECT_NE(part, field);
    EXPECT_EQ(popup().viewComponent->getChildIndex(part.get()), art->getChildIndex(field.get()));
    EXPECT_DOUBLE_EQ(part->x(), field->x());
    EXPECT_DOUBLE_EQ(part->y(), field->y());
    // Inside: the pop animation's clip, the new clip of the field's name, and the field at 0, 0.
    auto text = popup().text(name).field();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->name(), name);
    EXPECT_DOUBLE_EQ(text->x(), 0);
    EXPECT_DOUBLE_EQ(text->y(), 0);
    auto* holder = text->parent();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->name(), name);
    EXPECT_DOUBLE_EQ(holder->x(), 0);
    EXPECT_DOUBLE_EQ(holder->y(), 0);
  }
  // Setting the trophy writes its title and reward into the wrapped fields.
  Achievement& first = trophy(0);
  popup().setAchievement(&first);
  EXPECT_EQ(popup().text("trophyNameTitle").text(), first.titleString());
  EXPECT_EQ(popup().text("cheeseNumberText").text(), std::to_string(first.reward()));
}

TEST_F(TrophyPopupTest, TwoTrophiesShowOneAfterTheOtherAndThenCallBack) {
  startGame();
  int calls = 0;
  AchievementsManager::instance().showAchievementsWon({&trophy(0), &trophy(4)}, [&] { ++calls; });
  ASSERT_TRUE(settled(popup()));
  EXPECT_EQ(popup().achievement(), &trophy(0));
  game.back();
  ASSERT_TRUE(game.stepUntil([&] { return !onStage(popup()); }, 120));
  const int64_t hidden = game.frame();
  ASSERT_TRUE(game.stepUntil([&] { return onStage(popup()); }, 120));
  // 0.1 s is six frames.
  EXPECT_EQ(game.frame() - hidden, 6);
  EXPECT_EQ(popup().achievement(), &trophy(4));
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(settled(popup()));
  game.back();
  ASSERT_TRUE(game.stepUntil([&] { return !onStage(popup()); }, 120));
  const int64_t lastHidden = game.frame();
  ASSERT_TRUE(game.stepUntil([&] { return calls > 0; }, 120));
  EXPECT_EQ(game.frame() - lastHidden, 6);
  game.step(30);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(onStage(popup()));
}

TEST_F(TrophyPopupTest, AGuestConnectsFromTheTrophyAndTellsItsFriendsOnce) {
  startGame({{"social",
              {{"account", {{"id", "1001"}, {"firstName", "Ann"}}},
               {"sessionOpen", false},
               {"openSession", "success"},
               {"trophyObject", "id"}}}});
  ASSERT_FALSE(SocialManager::instance->isSocialConnected());
  Achievement& won = trophy(4);
  game.screens()->showTrophyWonPopup(won);
  ASSERT_TRUE(settled(popup()));

  // As a guest: the connect prompt of the trophy over the popup, which stays.
  game.tapOn(popup().tellFriendsButton()->button()->skin());
  auto& prompt = *game.screens()->connectPopup;
  ASSERT_TRUE(settled(prompt));
  EXPECT_TRUE(popup().shown());
  EXPECT_EQ(std::get<int>(*prompt.currentScreenType()), TrophyPopup::CONNECT_TROPHY);

  // Connected through the prompt and the connecting popup.
  game.tapOn(prompt.connectButton()->button()->skin());
  auto& connecting = *game.screens()->connectingPopup;
  ASSERT_TRUE(game.stepUntil([&] { return SocialManager::instance->isSocialConnected(); }, 600));
  ASSERT_TRUE(game.stepUntil([&] { return connecting.okButton()->isShown(); }, 600));
  game.step(8);
  game.tapOn(connecting.okButton()->button()->skin());
  ASSERT_TRUE(game.stepUntil([&] { return !onStage(connecting) && !onStage(prompt); }, 240));
  ASSERT_TRUE(popup().shown());
  size_t heard = socialJournal().size();

  // Tell friends again: the story, and the popup hides.
  game.tapOn(popup().tellFriendsButton()->button()->skin());
  ASSERT_TRUE(game.stepUntil([&] { return !onStage(popup()); }, 240));
  game.step(60);
  const auto lines = socialJournal();
  std::vector<std::string> calls;
  for (size_t i = heard; i < lines.size(); ++i) {
    if (lines[i].value("call", "").empty()) continue;
    calls.push_back(lines[i].dump());
  }
  int objects = 0;
  int stories = 0;
  // The title: the string and the trophy's title with nothing between.
  const std::string title = "I won a trophy in Pelloria: " + won.titleString();
  for (const auto& call : calls) {
    if (call.find("me/objects/pelloria:trophy") != std::string::npos) {
      ++objects;
      EXPECT_NE(call.find(title), std::string::npos) << call;
    }
    if (call.find("share_open_graph") != std::string::npos && call.find("pelloria:get") != std::string::npos) ++stories;
  }
  EXPECT_EQ(objects, 1);
  EXPECT_EQ(stories, 1);
}

}  // namespace
