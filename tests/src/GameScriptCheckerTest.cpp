// The answers to `expect` lines from the real game: each verb passing and failing with what it
// found, the record in memory against the record on disk, and lines refused before a run.
#include <gtest/gtest.h>

#include "GameScriptChecker.h"
#include "data/level/LevelProgress.h"
#include "data/messages/MailMessage.h"
#include "data/messages/MessagesManager.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/Friend.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/services/OutsideServices.h"
#include "screens/ScreenManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace pelloria {
namespace {

using test::GameFixture;

// Runs a real game up to play for each test and puts script lines to the checker against its live
// state. A line goes through the script parser with the checker attached, and the parsed
// expectation is then checked at once, giving a verdict with what was expected and what was found.
// The tests change the game between batches of rows, and rows run in order, which matters because
// a trace check uses up the lines it reads. The last test builds its own game instead, since it
// needs services switched on before the start.
class GameScriptCheckerTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs against a
  // game that never reached play.
  void SetUp() override {
    game.start();
    ASSERT_TRUE(game.runToPlay());
  }
  // Parses "expect LINE" as a script would and checks it now.
  platform::ScriptVerdict expect(const std::string& line) {
    // A line refused by the parser becomes a failed verdict with the parse error as what was
    // found, so a mistyped row shows up in the test output instead of reaching at(0) on an empty
    // list.
    auto parsed = platform::InputScript::parse("expect " + line, &checker);
    if (!parsed.ok()) return {false, "a line the checker takes", parsed.error};
    return checker.check(parsed.commands.at(0).expectation);
  }
  User& user() { return *ProfileManager::currentUser; }

  struct Row {
    std::string line;
    bool passes;
    // Read only when the row should fail; passing rows leave it empty.
    std::string found;  // part of what a failure reports
  };
  void checkRows(const std::vector<Row>& rows) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.line);
      // Checked exactly once per row, because a second check of a trace line would no longer find
      // it.
      auto v = expect(row.line);
      EXPECT_EQ(v.passed, row.passes) << "expected " << v.expected << ", found " << v.found;
      if (!row.passes) {
        // A substring is enough, so a row can name the telling part and leave out values that
        // vary.
        EXPECT_NE(v.found.find(row.found), std::string::npos) << v.found;
      }
    }
  }

  GameFixture game;
  GameScriptChecker checker;
};

TEST_F(GameScriptCheckerTest, ScreensAndPopupsByTheirClassNames) {
  checkRows({
      {"screen ProfileScreen", true, ""},
      {"screen MainScreen", false, "screen ProfileScreen"},
      {"popup none", true, ""},
      {"popup LanguagePopup", false, "popup none"},
  });
  // A popup lies over the current screen without replacing it, so the screen row below still
  // passes while the popup is on show.
  game.screens()->showLanguagePopup();
  game.step(2);
  checkRows({
      {"popup LanguagePopup", true, ""},
      {"popup none", false, "popup LanguagePopup"},
      {"screen ProfileScreen", true, ""},
  });
  // Of two popups the top one is on show.
  game.screens()->showOptionsStartScreen(true);
  game.step(2);
  // The failure lists the popups from the top down. LanguagePopup is still open here, yet its row
  // fails because only the top one counts.
  checkRows({
      {"popup OptionsScreen", true, ""},
      {"popup LanguagePopup", false, "popup OptionsScreen over LanguagePopup"},
  });
}

TEST_F(GameScriptCheckerTest, TextsCountOnlyWhileTheyShow) {
  auto holder = std::make_shared<platform::Container>();
  auto field = std::make_shared<platform::TextField>();
  // The line break and the double space each match a single space in the script line. The match is
  // on the whole text, so the shorter "Tap where" fails.
  field->setText("Tap where\nyou  want");
  holder->addChild(field);
  game.stage().addChild(holder);
  checkRows({
      {"text Tap where you want", true, ""},
      {"text Tap where", false, "\"Tap where you want\""},
  });
  // The field itself is unchanged here; a transparent parent is enough to hide its text. Each way
  // of hiding is undone before the next is tried, so every failure has one cause.
  holder->setAlpha(0);
  checkRows({{"text Tap where you want", false, "the texts"}});
  holder->setAlpha(1);
  field->setVisible(false);
  checkRows({{"text Tap where you want", false, "the texts"}});
  field->setVisible(true);
  // Slid off the side of the stage, as a page of a paged list is.
  holder->setX(900);
  checkRows({{"text Tap where you want", false, "the texts"}});
  // Passing again after the move back shows that the position alone caused the failure, and gives
  // the removal below a clean start.
  holder->setX(0);
  checkRows({{"text Tap where you want", true, ""}});
  // The test still holds the container and its field, so this shows that a text off the stage does
  // not count even while its field is alive.
  game.stage().removeChild(holder.get());
  checkRows({{"text Tap where you want", false, "the texts"}});
}

TEST_F(GameScriptCheckerTest, TheRecordInMemoryAndTheRecordOnDisk) {
  // Saves a baseline first, so that the saved rows further down have a record on disk that differs
  // from memory.
  ProfileManager::instance->saveCurrentUser(false);
  user().setCheesePurchased(7);
  // Indexes here start at 0 while script lines count from 1, so (0, 0) is level 1-1. Setting a
  // score is also enough for the level to count as passed and to have stars, as the rows below
  // show.
  user().getLevelProgress(0, 0)->setScores(870);
  auto friendRecord = std::make_shared<Friend>(nlohmann::json("5"));
  user().addFriend(friendRecord);
  MessagesManager::instance().addMessage(std::make_shared<MailMessage>(1, 1, friendRecord, 1));
  MessagesManager::instance().addMessage(std::make_shared<MailMessage>(101, 1, friendRecord, 2));
  // An id that does not exist fails even when compared with 0, so a mistyped level, upgrade or
  // booster cannot pass as an empty one. The shots field fails in the same way while no level is
  // being played.
  checkRows({
      {"record cheese = 7", true, ""},
      {"record cheese >= 8", false, "record cheese = 7"},
      {"record lives = 5", true, ""},
      {"record passed 1-1 = 1", true, ""},
      {"record score 1-1 = 870", true, ""},
      {"record stars 1-1 > 0", true, ""},
      {"record passed 1-2 = 0", true, ""},
      {"record stars 9-99 = 0", false, "no level 9-99"},
      {"record upgrade 11 = 0", true, ""},
      {"record upgrade 0 = 1", true, ""},
      {"record upgrade 105 = 0", false, "no upgrade 105"},
      {"record booster 1 = 0", true, ""},
      {"record booster 99 = 0", false, "no booster 99"},
      {"record tutorial 0 = 0", true, ""},
      {"record tutorial 12345 = 0", false, "no tutorial 12345"},
      {"record shots = 0", false, "no level being played"},
      {"record friends = 1", true, ""},
      {"record mail = 2", true, ""},
      {"record mail = 1", false, "record mail = 2"},
      // Not saved yet: the disk still holds the record before the changes.
      {"saved cheese = 0", true, ""},
      {"saved passed 1-1 = 0", true, ""},
      {"saved upgrade 0 = 1", true, ""},
  });
  // From here the disk matches memory for the user's record. The tutorials are kept in a store of
  // their own, which this save does not write.
  ProfileManager::instance->saveCurrentUser(false);
  checkRows({
      {"saved cheese = 7", true, ""},
      {"saved passed 1-1 = 1", true, ""},
      {"saved score 1-1 = 870", true, ""},
      {"saved stars 1-1 != 0", true, ""},
      {"saved lives < 5", false, "saved lives = 5"},
      {"saved booster 1 = 0", true, ""},
      {"saved upgrade 11 = 0", true, ""},
      // Nothing has written the tutorials' store yet.
      {"saved tutorial 0 = 0", false, "no saved tutorials"},
      {"saved stars 9-99 = 0", false, "no saved level 9-99"},
  });
  // Changes memory only: the record row sees it at once, while the saved row still fails for want
  // of a store.
  TutorialManager::instance->getTutorial(0)->setActive(true);
  checkRows({{"record tutorial 0 = 1", true, ""}, {"saved tutorial 0 = 1", false, "no saved tutorials"}});
  // Writes the tutorials' store, after which an inactive tutorial reads as 0 from disk instead of
  // failing.
  TutorialManager::instance->save();
  checkRows({{"saved tutorial 0 = 1", true, ""}, {"saved tutorial 1 = 0", true, ""}});
}

TEST_F(GameScriptCheckerTest, TraceLinesSinceThePreviousTraceCheck) {
  // This is the newest line when the first row runs, so matching it leaves 0 lines for the second
  // row.
  platform::Trace::line("level 1-1 won with 870");
  checkRows({
      {"trace won with 870", true, ""},
      // Looked at once: the same line does not count again.
      {"trace won with 870", false, "none among the 0 lines"},
  });
  platform::Trace::line("something else");
  // The count covers only what came after the previous check, so the earlier win is not among the
  // 1 line looked at.
  checkRows({{"trace won with", false, "none among the 1 lines"}});
  // Two lines of one moment are checked in their order, each once.
  platform::Trace::line("first of two");
  platform::Trace::line("second of two");
  // A match uses up the lines as far as the matching one and no further. The first check leaves
  // "second of two" unread, the second takes it, and the third has 0 lines left.
  checkRows({
      {"trace first of two", true, ""},
      {"trace second of two", true, ""},
      {"trace first of two", false, "none among the 0 lines"},
  });
}

TEST_F(GameScriptCheckerTest, RefusesUnknownVerbsAndFieldsBeforeTheRun) {
  // Parsing judges the form of a line, not whether the thing exists. Level 0-1 is refused here
  // because levels count from 1, while 9-99 is well formed and fails only when it is checked.
  const std::pair<const char*, const char*> cases[] = {
      {"expect colour red", "unknown expectation \"colour\""},
      {"expect screen", "expect screen NAME takes one name"},
      {"expect screen Main Screen", "takes one name"},
      {"expect popup", "takes one name"},
      {"expect text", "expect text TEXT needs a text"},
      {"expect trace", "needs a text"},
      {"expect record", "needs a field"},
      {"expect record gold = 3", "unknown field \"gold\""},
      {"expect record stars = 3", "needs a level E-L"},
      {"expect record stars 0-1 = 3", "needs a level E-L"},
      {"expect record stars 1-x = 3", "needs a level E-L"},
      {"expect record booster x = 3", "needs an id"},
      {"expect record cheese == 3", "needs an operator"},
      {"expect record cheese = three", "needs an operator"},
      {"expect record cheese = 3 4", "needs an operator"},
      {"expect saved shots = 3", "the field \"shots\" is not saved"},
      {"expect saved state = 10", "is not saved"},
      {"expect journal", "expect journal needs a service"},
      {"expect journal shop open",
       "expect journal needs a service (analytics, adverts, social, billing, pages, server)"},
      {"expect journal server", "expect journal SERVICE TEXT needs a text"},
  };
  for (const auto& [line, error] : cases) {
    SCOPED_TRACE(line);
    // The checker is passed to the parser so that its verbs and fields are judged now; nothing is
    // checked against the game.
    auto parsed = platform::InputScript::parse(line, &checker);
    EXPECT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error.find(error), std::string::npos) << parsed.error;
  }
}

TEST_F(GameScriptCheckerTest, JournalLinesOfAServiceFromTheMemoryRecorder) {
  // The game runs without a services option here, so the event goes to the recorder in memory and
  // no journal file is needed.
  platform::OutsideServices::analytics().logEvent("Level Won", nlohmann::ordered_json{{"Level", "1-1"}});
  // The text is looked for in the raw JSON line, so a row can match a quoted key and value as well
  // as an event name. On a failure the last line of the journal is reported.
  checkRows({
      {"journal analytics Level Won", true, ""},
      {"journal analytics \"Level\":\"1-1\"", true, ""},
      // The session lines of the analytics manager come first.
      {"journal analytics Level Lose", false, R"(lines, the last {"service":"analytics","call":"logEvent")"},
      {"journal pages Level Won", false, "no line"},
  });
}

TEST(GameScriptCheckerJournals, WithServicesTheFilesAreRead) {
  GameFixture::Options options;
  // An empty object still counts as services being given, which makes the checker read journal
  // files from the data directory.
  options.services = nlohmann::json::object();
  GameFixture game(options);
  game.start();
  // What the road runner links in: the seeded server's journal.
  test::TempDir::write(game.dataDir() / "journals/server.jsonl",
                       "{\"service\":\"server\",\"call\":\"full_synchronization\",\"args\":[{}]}\n");
  GameScriptChecker checker;
  // One script with two lines gives two commands in the same order. Only the first call is in the
  // file, so the second must fail, which shows that the file's content is searched.
  auto parsed = platform::InputScript::parse(
      "expect journal server full_synchronization\n"
      "expect journal server get_friends_progress\n",
      &checker);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_TRUE(checker.check(parsed.commands.at(0).expectation).passed);
  EXPECT_FALSE(checker.check(parsed.commands.at(1).expectation).passed);
}

}  // namespace
}  // namespace pelloria
