// A timed input script: waits, taps, pointer moves, keys and screenshots, one per line.
//
// Lines (blank lines and text after # are ignored):
//   wait MS            let MS milliseconds of game time pass
//   frames N           let N frames pass
//   tap X Y            press at stage pixel (X, Y), release there on the next frame
//   down X Y / move X Y / up X Y
//   key NAME           press and release a key: escape or back (the back key), space, enter,
//                      a letter, a digit, left/right/up/down, or a key code number
//   screenshot PATH    write the stage as it stands now as a PNG
// Coordinates are stage pixels (the window's pixels), not build-size units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptCommand {
  enum class Kind { Wait, Frames, Tap, Down, Move, Up, Key, Screenshot };
  Kind kind = Kind::Wait;
  int64_t amount = 0;  // milliseconds for Wait, frames for Frames
  double x = 0;
  double y = 0;
  int keyCode = 0;
  std::string path;
  int line = 0;  // 1-based line in the script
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
  virtual void screenshot(const std::string& path) = 0;
};

class InputScript {
 public:
  struct Parsed;
  // Reads a whole script; any bad line rejects it with "line N: why".
  static Parsed parse(std::string_view text);
  // Reads a script file.
  static Parsed load(const std::string& path);
  // The key code for a key name ("escape" gives the back key); 0 for an unknown name.
  static int keyCodeFor(std::string_view name);

  InputScript() = default;
  explicit InputScript(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

  // Runs the commands due at this frame, before the frame's tick; stops at the first one that
  // must wait for a later frame.
  void update(int64_t nowMillis, int64_t frame, ScriptInput& input);
  // Every command has run.
  bool finished() const { return next_ >= commands_.size() && !releasePending_; }
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::vector<ScriptCommand> commands_;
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
