// Input scripts: parsing each line form, rejecting bad lines, and playing commands on time.
#include "platform/backend/InputScript.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/input/Keyboard.h"

namespace platform {
namespace {

using Kind = ScriptCommand::Kind;

struct LineCase {
  const char* line;
  Kind kind;
  // Milliseconds for wait, a frame count for frames, and 1 or 0 for focus in or out. The other
  // kinds expect 0.
  int64_t amount;
  double x, y;
  // A named or single-character key gives a key code, so "7" is the character code 55, while a
  // longer number such as 1234 passes through as the code itself.
  int key;
  const char* path;
};

TEST(InputScriptTest, ParsesEachLineForm) {
  // Fields a line form does not use are expected at 0 or "", and the loop compares them all, so a
  // value that leaks into the wrong field fails its row. The rows also vary case, blanks and a
  // trailing comment.
  const LineCase cases[] = {
      {"wait 500", Kind::Wait, 500, 0, 0, 0, ""},
      {"  WAIT   0  ", Kind::Wait, 0, 0, 0, 0, ""},
      {"frames 12", Kind::Frames, 12, 0, 0, 0, ""},
      {"tap 400 900", Kind::Tap, 0, 400, 900, 0, ""},
      {"down 10.5 -3", Kind::Down, 0, 10.5, -3, 0, ""},
      {"move 1 2", Kind::Move, 0, 1, 2, 0, ""},
      {"up 3 4   # release", Kind::Up, 0, 3, 4, 0, ""},
      {"key escape", Kind::Key, 0, 0, 0, Keyboard::BACK, ""},
      {"key back", Kind::Key, 0, 0, 0, Keyboard::BACK, ""},
      {"key space", Kind::Key, 0, 0, 0, 32, ""},
      {"key z", Kind::Key, 0, 0, 0, 90, ""},
      {"key Z", Kind::Key, 0, 0, 0, 90, ""},
      {"key 7", Kind::Key, 0, 0, 0, '7', ""},
      {"key left", Kind::Key, 0, 0, 0, 37, ""},
      {"key 1234", Kind::Key, 0, 0, 0, 1234, ""},
      {"screenshot out/shot.png", Kind::Screenshot, 0, 0, 0, 0, "out/shot.png"},
      {"focus out", Kind::Focus, 0, 0, 0, 0, ""},
      {"FOCUS In", Kind::Focus, 1, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto parsed = InputScript::parse(c.line);
    // An ASSERT leaves the whole test, not just this row, because commands[0] below needs exactly
    // one command to exist.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.commands.size(), 1u);
    const auto& cmd = parsed.commands[0];
    EXPECT_EQ(cmd.kind, c.kind);
    EXPECT_EQ(cmd.amount, c.amount);
    EXPECT_DOUBLE_EQ(cmd.x, c.x);
    EXPECT_DOUBLE_EQ(cmd.y, c.y);
    EXPECT_EQ(cmd.keyCode, c.key);
    EXPECT_EQ(cmd.path, c.path);
    // Lines count from 1, so a one-line text reports 1.
    EXPECT_EQ(cmd.line, 1);
  }
}

TEST(InputScriptTest, RejectsBadLinesWithTheirNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"jump 1 2", "line 1: unknown command"},
      {"wait", "line 1: wait needs"},
      {"wait -5", "line 1: wait needs"},
      {"wait 5ms", "line 1: wait needs"},
      {"frames 1 2", "line 1: frames needs"},
      {"tap 400", "line 1: tap needs"},
      {"tap x 9", "line 1: tap needs"},
      {"tap nan 9", "line 1: tap needs"},
      {"key", "line 1: key needs"},
      {"key hyperspace", "line 1: unknown key"},
      {"screenshot", "line 1: screenshot needs"},
      {"focus", "line 1: focus needs out or in"},
      {"focus away", "line 1: focus needs out or in"},
      {"focus out in", "line 1: focus needs out or in"},
      {"# fine\n\nwait 1\nwait two", "line 4: wait needs"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    auto parsed = InputScript::parse(text);
    EXPECT_FALSE(parsed.ok());
    // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
    // test, and the rest of the wording stays free to change.
    EXPECT_EQ(parsed.error.rfind(error, 0), 0u) << parsed.error;
    EXPECT_TRUE(parsed.commands.empty());
  }
}

TEST(InputScriptTest, KeepsLineNumbersAcrossCommentsAndBlankLines) {
  auto parsed = InputScript::parse("# demo\n\nwait 10\r\n  # nothing\ntap 1 2\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.commands.size(), 2u);
  EXPECT_EQ(parsed.commands[0].line, 3);
  EXPECT_EQ(parsed.commands[1].line, 5);
  // Empty text is a valid script, while a file that cannot be opened is an error, so the two can
  // be told apart.
  EXPECT_TRUE(InputScript::parse("").ok());
  EXPECT_FALSE(InputScript::load("/nonexistent/script.txt").ok());
}

// Records what the script does, with the frame it happened on.
struct Recorder : ScriptInput {
  // The playing loops use this as their own counter, so each entry is stamped with the frame whose
  // update() made the call.
  int64_t frame = 0;
  std::vector<std::string> log;
  // Whole coordinates are logged without a fraction, so 5.0 appears as "5" in the expected
  // entries.
  void pointerDown(double x, double y) override { log.push_back(fmt::format("{} down {} {}", frame, x, y)); }
  void pointerMove(double x, double y) override { log.push_back(fmt::format("{} move {} {}", frame, x, y)); }
  void pointerUp(double x, double y) override { log.push_back(fmt::format("{} up {} {}", frame, x, y)); }
  void keyDown(int k) override { log.push_back(fmt::format("{} keydown {}", frame, k)); }
  void keyUp(int k) override { log.push_back(fmt::format("{} keyup {}", frame, k)); }
  void focusOut() override { log.push_back(fmt::format("{} focus out", frame)); }
  void focusIn() override { log.push_back(fmt::format("{} focus in", frame)); }
  void screenshot(const std::string& p) override { log.push_back(fmt::format("{} shot {}", frame, p)); }
};

TEST(InputScriptTest, PlaysCommandsOnGameTimeAndFrames) {
  auto parsed = InputScript::parse(
      "tap 5 6\n"
      "wait 100\n"
      "key escape\n"
      "frames 3\n"
      "down 1 1\nmove 2 2\nup 3 3\n"
      "focus out\nframes 1\nfocus in\n"
      "screenshot a.png\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  InputScript script(parsed.commands);
  Recorder rec;
  // The bound of 40 frames keeps a script that never finishes from hanging the test. The last
  // command is due on frame 11, well inside it.
  for (rec.frame = 0; rec.frame < 40 && !script.finished(); ++rec.frame) {
    // Integer division gives the frame times 0, 16, 33 and so on. Frame 6 is at 100 ms, only 84 ms
    // after the wait began at 16, so the wait has to last until frame 7 at 116 ms. Commands that
    // need no waiting all run within one update, which is why four entries share frame 10.
    script.update(rec.frame * 1000 / 60, rec.frame, rec);
  }
  // The tap releases one frame after its press; the wait starts on that frame (16 ms) and
  // ends once 100 ms have passed (frame 7, 116 ms); frames 3 ends on frame 10.
  const std::vector<std::string> expected = {
      "0 down 5 6",  "1 up 5 6",  "7 keydown 16777238", "7 keyup 16777238", "10 down 1 1",
      "10 move 2 2", "10 up 3 3", "10 focus out",       "11 focus in",      "11 shot a.png",
  };
  EXPECT_EQ(rec.log, expected);
  // Tells a script that ran to its end from a loop that merely hit its frame bound.
  EXPECT_TRUE(script.finished());
}

// Knows the verbs "flag" (one word, "up" or "down") and "note" (any text); answers from `state`.
struct FlagChecker : ScriptChecker {
  // Read when check() runs, not when the line is prepared, so a test can change it between two
  // updates.
  std::string state = "up";
  // Keeps a copy of each expectation in the order parsed, refused ones included, because it is
  // filled before any test of the verb.
  std::vector<ScriptExpectation> prepared;
  // Only check() raises this, which lets a test prove that parsing alone evaluates nothing.
  int checks = 0;
  // An empty result accepts the line. Any other text refuses it, and the parser reports that text
  // after its "line N: " prefix.
  std::string prepare(const ScriptExpectation& e) override {
    prepared.push_back(e);
    if (e.verb == "note") return e.text.empty() ? "note needs a text" : "";
    if (e.verb != "flag") return "unknown expectation \"" + e.verb + "\"";
    // The size is tested first, so a bare "expect flag" is refused before words[0] would be read
    // from an empty list.
    if (e.words.size() != 1 || (e.words[0] != "up" && e.words[0] != "down")) return "flag takes up or down";
    return {};
  }
  // Relies on prepare() having accepted the expectation: words[0] is read here with no size test.
  ScriptVerdict check(const ScriptExpectation& e) override {
    ++checks;
    if (e.verb == "note") return {true, {}, {}};
    // The verdict holds whether it passed, then what was expected and what was found. With state
    // "down", "expect flag up" yields the message "expected flag up, found flag down".
    return {e.words[0] == state, "flag " + e.words[0], "flag " + state};
  }
};

TEST(InputScriptTest, HandsExpectLinesToTheCheckerBeforeTheRun) {
  FlagChecker checker;
  auto parsed = InputScript::parse("expect flag up\n  EXPECT  note  two   words here  # why\n", &checker);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.commands.size(), 2u);
  EXPECT_EQ(parsed.commands[0].kind, Kind::Expect);
  EXPECT_EQ(parsed.commands[0].expectation.verb, "flag");
  EXPECT_EQ(parsed.commands[0].expectation.words, std::vector<std::string>{"up"});
  // The text keeps its inner blanks and loses the comment and the blanks around it.
  EXPECT_EQ(parsed.commands[1].expectation.verb, "note");
  EXPECT_EQ(parsed.commands[1].expectation.text, "two   words here");
  // The words come from the same text split on runs of blanks, so the three spaces after "two"
  // produce no empty words.
  EXPECT_EQ((parsed.commands[1].expectation.words), (std::vector<std::string>{"two", "words", "here"}));
  EXPECT_EQ(checker.prepared.size(), 2u);
  // Parsing prepares both lines but must leave the answers to the run, when the state they ask
  // about exists.
  EXPECT_EQ(checker.checks, 0);
}

TEST(InputScriptTest, RefusesExpectLinesTheCheckerDoesNotKnow) {
  // The bare "expect" is refused by the parser itself; the other messages are the checker's own,
  // with the line number put in front.
  const std::pair<const char*, const char*> cases[] = {
      {"expect", "line 1: expect needs a verb"},
      {"wait 1\nexpect colour red", "line 2: unknown expectation \"colour\""},
      {"expect flag sideways", "line 1: flag takes up or down"},
      {"expect flag", "line 1: flag takes up or down"},
      {"expect note", "line 1: note needs a text"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    FlagChecker checker;
    auto parsed = InputScript::parse(text, &checker);
    EXPECT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error.rfind(error, 0), 0u) << parsed.error;
  }
  // Without a checker no expect line can be answered: refused, never passed silently.
  auto unchecked = InputScript::parse("expect flag up");
  EXPECT_FALSE(unchecked.ok());
  EXPECT_EQ(unchecked.error.rfind("line 1: expect lines need a checker", 0), 0u) << unchecked.error;
}

TEST(InputScriptTest, AFailedExpectationEndsTheScriptAtItsLine) {
  FlagChecker checker;
  auto parsed = InputScript::parse(
      "expect flag up\n"
      "tap 1 1\n"
      "wait 50\n"
      "# the flag is down by now\n"
      "expect flag up\n"
      "key z\n",
      &checker);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  // The checker that approved the lines at parsing also answers them during the run.
  InputScript script(parsed.commands, &checker);
  Recorder rec;
  for (rec.frame = 0; rec.frame < 40 && !script.finished(); ++rec.frame) {
    // By now the first expect has passed on frame 0, and the wait that began on frame 1 (16 ms)
    // holds the script until frame 4 (66 ms). The second expect therefore sees "down".
    if (rec.frame == 2) checker.state = "down";
    script.update(rec.frame * 1000 / 60, rec.frame, rec);
  }
  // Must stop the test here if there is no failure, since the lines below read through it.
  ASSERT_TRUE(script.failure());
  EXPECT_EQ(script.failure()->line, 5);
  EXPECT_EQ(script.failure()->message(), "line 5: expected flag up, found flag down");
  // One check for each expect line: a failed one is not tried again on later frames.
  EXPECT_EQ(checker.checks, 2);
  // Nothing after the failed line ran, and nothing runs later.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"0 down 1 1", "1 up 1 1"}));
  // A time and frame far ahead would satisfy any pending wait, so an unchanged log shows that "key
  // z" was dropped and not just delayed.
  script.update(10000, 1000, rec);
  EXPECT_EQ(rec.log.size(), 2u);
}

}  // namespace
}  // namespace platform
