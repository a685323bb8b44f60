// A timed input script: waits, taps, pointer moves, keys and screenshots, one per line.
//
// Lines (blank lines and text after # are ignored):
//   wait MS            let MS milliseconds of game time pass
//   frames N           let N frames pass
//   tap X Y            press at stage pixel (X, Y), release there on the next frame
//   down X Y / move X Y / up X Y
//   key NAME           press and release a key: escape or back (the back key), space, enter,
//                      a letter, a digit, left/right/up/down, or a key code number
//   focus out / in     the window loses or regains the focus
//   screenshot PATH    write the stage as it stands now as a PNG
//   expect VERB ...    check the game's state at this moment; the game's checker knows the
//                      verbs and their fields, and a line it does not know rejects the script
// Coordinates are stage pixels (the window's pixels), not build-size units.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One `expect` line: its verb and what follows it.
struct ScriptExpectation {
  std::string verb;                // in lower case
  std::vector<std::string> words;  // the words after the verb
  std::string text;                // everything after the verb, its inner blanks as written
};

// The answer to one expectation: whether it held, and for the report what was expected and
// what was found.
struct ScriptVerdict {
  bool passed = false;
  std::string expected;
  std::string found;
};

// Answers a script's `expect` lines from the state of what runs (the game installs one).
class ScriptChecker {
 public:
  virtual ~ScriptChecker() = default;
  // Before the run: empty when the checker knows the verb and its fields, else why not. It may
  // start watching what a check will need (trace lines, for one).
  virtual std::string prepare(const ScriptExpectation& expectation) = 0;
  // At the line's moment: reads the state and never changes it.
  virtual ScriptVerdict check(const ScriptExpectation& expectation) = 0;
};

// An expectation that did not hold, with its line in the script.
struct ScriptFailure {
  int line = 0;
  std::string expected;
  std::string found;
  // "line N: expected X, found Y"
  std::string message() const;
};

struct ScriptCommand {
  enum class Kind { Wait, Frames, Tap, Down, Move, Up, Key, Focus, Screenshot, Expect };
  Kind kind = Kind::Wait;
  int64_t amount = 0;  // milliseconds for Wait, frames for Frames, 1 for "focus in"
  double x = 0;
  double y = 0;
  int keyCode = 0;
  std::string path;
  ScriptExpectation expectation;  // for Expect
  int line = 0;                   // 1-based line in the script
};

// What a script drives: the runner forwards these to the stage.
class ScriptInput {
 public:
  virtual ~ScriptInput() = default;
  virtual void pointerDown(double x, double y) = 0;
  virtual void pointerMove(double x, double y) = 0;
  virtual void pointerUp(double x, double y) = 0;
  virtual void keyDown(int keyCode) = 0;
  virtual void keyUp(int keyCode) = 0;
  // The window's focus, as a window reports it.
  virtual void focusOut() = 0;
  virtual void focusIn() = 0;
  virtual void screenshot(const std::string& path) = 0;
};

class InputScript {
 public:
  struct Parsed;
  // Reads a whole script; any bad line rejects it with "line N: why". `expect` lines are put
  // to the checker (without one they are refused).
  static Parsed parse(std::string_view text, ScriptChecker* checker = nullptr);
  // Reads a script file.
  static Parsed load(const std::string& path, ScriptChecker* checker = nullptr);
  // The key code for a key name ("escape" gives the back key); 0 for an unknown name.
  static int keyCodeFor(std::string_view name);

  InputScript() = default;
  // The checker answers the `expect` lines (it must outlive the script).
  explicit InputScript(std::vector<ScriptCommand> commands, ScriptChecker* checker = nullptr)
      : commands_(std::move(commands)), checker_(checker) {}

  // Runs the commands due at this frame, before the frame's tick; stops at the first one that
  // must wait for a later frame, and for good at an expectation that does not hold.
  void update(int64_t nowMillis, int64_t frame, ScriptInput& input);
  // Every command has run, or an expectation failed.
  bool finished() const { return failure_ || (next_ >= commands_.size() && !releasePending_); }
  // The expectation that ended the script, if one did.
  const std::optional<ScriptFailure>& failure() const { return failure_; }
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::vector<ScriptCommand> commands_;
  ScriptChecker* checker_ = nullptr;
  std::optional<ScriptFailure> failure_;
  std::size_t next_ = 0;
  bool waiting_ = false;
  int64_t waitUntil_ = 0;
  bool releasePending_ = false;  // a tap's release, due on the next frame
  int64_t releaseFrame_ = 0;
  double releaseX_ = 0;
  double releaseY_ = 0;
};

struct InputScript::Parsed {
  std::vector<ScriptCommand> commands;
  std::string error;  // empty when the script was good
  bool ok() const { return error.empty(); }
};

}  // namespace platform
