// The frame loop: input (a window's or a script's), the frame tick, the render, the pacing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/InputScript.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/display/Point.h"

namespace platform {

class Stage;
class Renderer;

class Runner {
 public:
  // Exit statuses beside 0 (done) and 1 (the run could not start, a screenshot failed).
  static constexpr int EXIT_BAD_SCRIPT = 2;          // a malformed script line, refused before the run
  static constexpr int EXIT_FAILED_EXPECTATION = 3;  // an `expect` line did not hold

  // The sdl backend (a window) or, with --headless, the headless one.
  static std::unique_ptr<Runner> create(const LaunchOptions& options);
  virtual ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // The checker that answers the script's `expect` lines; set before start().
  void setScriptChecker(std::unique_ptr<ScriptChecker> checker) { checker_ = std::move(checker); }

  // Opens the window (or sets up headless time), makes the stage and reads the script.
  // False, with the reason in error(), when it cannot.
  bool start();
  const std::string& error() const { return error_; }
  // The exit status for a start() that failed: EXIT_BAD_SCRIPT for a refused script, else 1.
  int startFailureStatus() const { return badScript_ ? EXIT_BAD_SCRIPT : 1; }
  // The command line the run was started with (data folder, level, server address...).
  const LaunchOptions& options() const { return options_; }

  // The stage and the renderer exist once start() has succeeded.
  Stage& stage() { return *stage_; }
  Renderer& renderer() { return *renderer_; }

  // Called once per frame after the tick (and before the render, where frames are drawn).
  void setFrameCallback(std::function<void()> callback) { onFrame_ = std::move(callback); }
  // Called after the stage has changed size (and before its next frame is drawn).
  void setResizeCallback(std::function<void(int width, int height)> callback) { onResize_ = std::move(callback); }

  // Runs frames until the game quits, the frame count is reached or the script has ended;
  // then writes the --screenshot. Returns the process exit code: 0, 1 when a screenshot could
  // not be written, EXIT_FAILED_EXPECTATION (with the line, what was expected and what was
  // found in error()) when an `expect` line did not hold; the run ends at that line.
  int run();
  // Runs exactly one frame; false once the run should end.
  bool runFrame();
  int64_t framesRun() const { return framesRun_; }

  // Draws the stage as it stands and writes it as a PNG.
  bool screenshot(const std::string& path);

 protected:
  explicit Runner(LaunchOptions options);
  // Backend hooks.
  virtual bool open(int& width, int& height) = 0;  // the stage's first size
  virtual void pollInput() = 0;
  virtual void present() = 0;
  virtual void pace() = 0;
  // Whether each frame is drawn (a window's are; headless ones only for a screenshot).
  virtual bool drawsEveryFrame() const = 0;
  // Real time a frame may wait for the server's replies to requests it has not waited for
  // before (0: none; a window keeps real time).
  virtual int settleMillis() const { return 0; }
  // The backend saw a new size.
  void resizeStage(int width, int height);
  // A script's point on the stage: scripts are written in stage pixels of the --size stage
  // (800x1280 by default), which a headless stage is.
  virtual Point scriptPoint(Point p) const { return p; }

  LaunchOptions options_;
  std::shared_ptr<Stage> stage_;
  std::unique_ptr<Renderer> renderer_;
  std::string error_;

 private:
  class ScriptDriver;
  std::unique_ptr<ScriptChecker> checker_;
  std::unique_ptr<InputScript> script_;
  std::unique_ptr<ScriptDriver> driver_;
  std::function<void()> onFrame_;
  std::function<void(int, int)> onResize_;
  int64_t framesRun_ = 0;
  bool failedScreenshot_ = false;
  bool badScript_ = false;
};

}  // namespace platform
