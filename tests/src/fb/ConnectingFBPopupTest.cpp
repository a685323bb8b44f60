// The connecting popup in the real game over the social stand-in: what each state draws, the
// outcomes of connecting, the popup opened while connected, and no listener left behind.
#include "fb/ConnectingFBPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/fb/ConnectPopupsFixture.h"
#include "platform/display/Clip.h"

namespace pelloria::test {
namespace {

using nlohmann::json;

constexpr int kConnecting = ConnectingFBPopup::STATE_CONNECTING;
constexpr int kConnected = ConnectingFBPopup::STATE_CONNECTED;
constexpr int kError = ConnectingFBPopup::STATE_ERROR;

// A client that is not supported makes the popup's own attempt fail without any waiting, so the
// tests that use this start from a popup already settled in the error state.
const json kNoClient = {{"supported", false}};

// shownParts reports names in this order and the tests compare whole vectors, so the expected
// lists below must keep it too. A part that is not listed here goes unnoticed by those
// comparisons.
const std::vector<std::string> kParts = {"connectingPopupTitle",
                                         "successPopupTitle",
                                         "connectedToFBDescription",
                                         "notconnectedToFBDescription",
                                         "connectionAnim",
                                         "checkmark",
                                         "cross",
                                         "okButton"};

// The parts of the popup that show, in kParts' order.
std::vector<std::string> shownParts(const ConnectingFBPopup& popup) {
  std::vector<std::string> out;
  for (const auto& name : kParts) {
    if (ConnectGame::shows(popup.part(name))) out.push_back(name);
  }
  return out;
}

// Shows the connecting popup and steps until its show animation has ended.
bool showConnecting(ConnectGame& g) {
  g.game->screens()->showConnectingPopup();
  // Connecting starts as the show animation ends, so on return the attempt is already under way,
  // or already over when there is no client. False means 120 frames were not enough, which callers
  // assert against.
  return g.game->stepUntil([&] { return g.connecting().shown(); }, 120);
}

// Three first states times three cases give nine pairs of writes on one popup, so whatever an
// earlier pair leaves behind is still there when the next one begins.
TEST(ConnectingFBPopupStates, EachWriteRedrawsAndOkComesAfterTheMark) {
  struct Case {
    int state;
    std::vector<std::string> drawn;     // right after the write
    std::vector<std::string> finished;  // once the mark has appeared
    const char* anim;                   // "playing" from "start", "done" or "start" stopped
  };
  const std::vector<Case> cases = {
      {kConnecting, {"connectingPopupTitle", "connectionAnim"}, {"connectingPopupTitle", "connectionAnim"}, "playing"},
      {kConnected,
       {"successPopupTitle", "connectedToFBDescription", "connectionAnim", "checkmark"},
       {"successPopupTitle", "connectedToFBDescription", "checkmark", "okButton"},
       "done"},
      {kError, {"notconnectedToFBDescription", "cross"}, {"notconnectedToFBDescription", "cross", "okButton"}, "start"},
  };
  // No social client: the popup's own connect fails at once, and the test writes the states after it.
  ConnectGame g(kNoClient);
  ASSERT_TRUE(g.ready);
  ASSERT_TRUE(showConnecting(g));
  ConnectingFBPopup& popup = g.connecting();
  // The popup's own attempt must be over before the test writes states by hand; an outcome
  // arriving later would overwrite them.
  ASSERT_EQ(popup.state(), kError);
  // Every order of writes: each one draws its state from scratch.
  for (const int first : {kConnected, kError, kConnecting}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("state " + std::to_string(first) + " then " + std::to_string(c.state));
      popup.setState(first);
      // Gives the first state time to get past what it draws at once. After connected, for
      // example, the checkmark may be up and must be gone again when the error state is written.
      g.game->step(30);
      popup.setState(c.state);
      EXPECT_EQ(shownParts(popup), c.drawn);
      const auto& anim = popup.connectionAnim();
      ASSERT_TRUE(anim);
      // The label is a char pointer, so it is wrapped in a string to compare the text and not the
      // address.
      if (std::string(c.anim) == "playing") {
        EXPECT_TRUE(anim->isPlaying());
        EXPECT_EQ(anim->currentFrame(), anim->frameOfLabel("start"));
      } else {
        EXPECT_FALSE(anim->isPlaying());
        // Here the case's word doubles as the frame label: connected rests on "done", the error on
        // "start".
        EXPECT_EQ(anim->currentFrame(), anim->frameOfLabel(c.anim));
      }
      // Four frames are too few for the mark. This also catches a button left over from the first
      // state.
      g.game->step(4);
      EXPECT_FALSE(ConnectGame::shows(popup.part("okButton"))) << "not before the mark has appeared";
      // By now 34 frames have passed since the second write, enough for the mark and the button.
      // Connecting has neither, so its two lists are equal.
      g.game->step(30);
      EXPECT_EQ(shownParts(popup), c.finished);
      if (c.state == kConnecting) {
        EXPECT_TRUE(anim->isPlaying()) << "the loop goes on";
        EXPECT_LT(anim->currentFrame(), anim->frameOfLabel("done"));
      }
    }
  }
}

TEST(ConnectingFBPopupStates, OkHidesThePopup) {
  ConnectGame g(kNoClient);
  ASSERT_TRUE(g.ready);
  ASSERT_TRUE(showConnecting(g));
  // The error state was reached in showConnecting; 40 frames exceed the 34 after which the states
  // test finds the button shown.
  g.game->step(40);
  ASSERT_TRUE(ConnectGame::shows(g.connecting().part("okButton")));
  g.game->tapOn(g.connecting().part("okButton"));
  EXPECT_TRUE(g.game->stepUntil([&] { return !ConnectGame::onStage(g.connecting()); }, 120));
  // Hiding leaves the last state in place, so the next opening has to write its own.
  EXPECT_EQ(g.connecting().state(), kError);
}

// ---- Connecting -----------------------------------------------------------------------------

TEST(ConnectingFBPopupConnect, TheOutcomeOfConnectDecidesTheState) {
  struct Case {
    const char* what;
    json social;
    bool stallSync;  // the popup's synchronisation gets no answer
    int state;
  };
  const std::vector<Case> cases = {
      {"a login that succeeds", {{"account", kConnectAccount}, {"openSession", "success"}}, false, kConnected},
      {"a login whose synchronisation expires",
       {{"account", kConnectAccount}, {"openSession", "success"}},
       true,
       kConnected},
      {"the player cancels", {{"account", kConnectAccount}, {"openSession", "cancel"}}, false, kError},
      {"the network answers an error", {{"account", kConnectAccount}, {"openSession", "error"}}, false, kError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConnectGame g(c.social);
    ASSERT_TRUE(g.ready);
    // The game may have synchronised by itself while starting, so the test looks for growth over
    // this count and not for a fixed number.
    const int syncsBefore = g.heard("full_synchronization");
    // Set before the popup opens, so that the next synchronisation to arrive, the popup's own, is
    // the one left without an answer.
    if (c.stallSync) g.server.failNext("full_synchronization", LoopbackGameServer::Fault::stall());
    g.game->screens()->showConnectingPopup();
    EXPECT_EQ(g.connecting().state(), kConnecting);
    ASSERT_TRUE(g.game->stepUntil([&] { return g.connecting().shown(); }, 120));
    if (c.state == kConnected) {
      ASSERT_TRUE(g.waitFor([&] { return g.heard("full_synchronization") > syncsBefore; }))
          << "the popup synchronises the record for the new account";
      if (c.stallSync) {
        // The two steps enclose the limit in game time: at 29 s the popup still waits, at 30.5 s
        // it has given up. It then shows connected all the same, since the login itself succeeded.
        g.game->stepMs(29'000);
        EXPECT_EQ(g.connecting().state(), kConnecting) << "still waiting for the synchronisation";
        g.game->stepMs(1'500);
        g.server.releaseStalls();
      } else {
        EXPECT_TRUE(g.waitFor([&] { return g.connecting().state() != kConnecting; }));
      }
      EXPECT_TRUE(g.social().isSocialConnected());
    } else {
      EXPECT_TRUE(g.waitFor([&] { return g.connecting().state() != kConnecting; }));
      EXPECT_EQ(g.heard("full_synchronization"), syncsBefore) << "no synchronisation after a failure";
    }
    EXPECT_EQ(g.connecting().state(), c.state);
  }
}

TEST(ConnectingFBPopupConnect, WithoutASocialClientTheErrorFollowsTheShowAnimation) {
  ConnectGame g(kNoClient);
  ASSERT_TRUE(g.ready);
  g.game->screens()->showConnectingPopup();
  // Going one frame at a time lets the state be checked in each frame before the end, and makes
  // the check after the loop fall in the very frame where shown() turned true.
  for (int frames = 0; !g.connecting().shown(); ++frames) {
    ASSERT_EQ(g.connecting().state(), kConnecting) << "nothing starts during the show animation";
    ASSERT_LT(frames, 120);
    g.game->step();
  }
  EXPECT_EQ(g.connecting().state(), kError) << "in the frame the show animation ended";
  EXPECT_FALSE(ConnectGame::shows(g.connecting().part("connectingPopupTitle")));
}

TEST(ConnectingFBPopupConnect, OpenedWhileConnectedItShowsTheConnectedStateAtOnce) {
  // The session is open from the start, so the game connects while it starts up and the popup
  // finds nothing left to do.
  ConnectGame g(json{{"account", kConnectAccount}, {"sessionOpen", true}});
  ASSERT_TRUE(g.ready);
  ASSERT_TRUE(g.social().isSocialConnected());
  const int syncsBefore = g.heard("full_synchronization");
  ASSERT_TRUE(showConnecting(g));
  EXPECT_EQ(g.connecting().state(), kConnected);
  g.game->step(40);
  EXPECT_TRUE(ConnectGame::shows(g.connecting().part("checkmark")));
  EXPECT_TRUE(ConnectGame::shows(g.connecting().part("okButton")));
  EXPECT_EQ(g.heard("full_synchronization"), syncsBefore) << "nothing is started";
}

TEST(ConnectingFBPopupConnect, NoListenerIsLeftAfterTheOutcome) {
  for (const char* answer : {"success", "cancel"}) {
    SCOPED_TRACE(answer);
    ConnectGame g(json{{"account", kConnectAccount}, {"openSession", answer}});
    ASSERT_TRUE(g.ready);
    // Other parts of the game may listen to these events as well, so the counts are compared with
    // those from before the popup opened and not with zero.
    const auto counts = [&] {
      return std::vector<size_t>{g.social().listenerCount(SocialManager::EVENT_SOCIAL_INITED),
                                 g.social().listenerCount(SocialManager::EVENT_SOCIAL_CONNECTION_FAILED)};
    };
    const auto before = counts();
    ASSERT_TRUE(showConnecting(g));
    ASSERT_TRUE(g.waitFor([&] { return g.connecting().state() != kConnecting; }));
    // Checked before OK is tapped: the listeners must go with the outcome, not with the hiding.
    EXPECT_EQ(counts(), before);
    g.game->step(40);
    g.game->tapOn(g.connecting().part("okButton"));
    g.game->step(40);
    ASSERT_FALSE(ConnectGame::onStage(g.connecting()));
    // A connect from elsewhere, and a synchronisation, leave the hidden popup as it is.
    bool synced = false;
    // The address of the local flag makes the id unique, and the same id removes the listener
    // below, before the flag it writes to goes out of scope.
    const tarnquill::ListenerId heardSync{&synced, "test"};
    g.user().addEventListener(User::EVENT_SYNCED, heardSync, [&](const tarnquill::EventArgs&) { synced = true; });
    // Connecting is the state a forgotten listener would change, to connected or to error, so
    // finding it unchanged at the end shows that nobody reacted.
    g.connecting().setState(kConnecting);
    g.social().connect();
    g.user().syncUser();
    EXPECT_TRUE(g.waitFor([&] { return synced && !g.social().isConnecting(); }));
    g.user().removeEventListener(User::EVENT_SYNCED, heardSync);
    EXPECT_EQ(g.connecting().state(), kConnecting);
  }
}

}  // namespace
}  // namespace pelloria::test
