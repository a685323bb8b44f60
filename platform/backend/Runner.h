// The frame loop: input (a window's or a script's), the frame tick, the render, the pacing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/InputScript.h"
#include "platform/backend/LaunchOptions.h"

namespace platform {

class Stage;
class Renderer;

class Runner {
 public:
  // The sdl backend (a window) or, with --headless, the headless one.
  static std::unique_ptr<Runner> create(const LaunchOptions& options);
  virtual ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Opens the window (or sets up headless time), makes the stage and reads the script.
  // False, with the reason in error(), when it cannot.
  bool start();
  const std::string& error() const { return error_; }
  // The command line the run was started with (data folder, level, server address...).
  const LaunchOptions& options() const { return options_; }

  // The stage and the renderer exist once start() has succeeded.
  Stage& stage() { return *stage_; }
  Renderer& renderer() { return *renderer_; }

  // Called once per frame after the tick and before the render.
  void setFrameCallback(std::function<void()> callback) { onFrame_ = std::move(callback); }
  // Called after the stage has changed size (and before its next frame is drawn).
  void setResizeCallback(std::function<void(int width, int height)> callback) { onResize_ = std::move(callback); }

  // Runs frames until the game quits, the frame count is reached or the script has ended;
  // then writes the --screenshot. Returns the process exit code (0, or 1 when a screenshot
  // could not be written).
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
  // The backend saw a new size.
  void resizeStage(int width, int height);

  LaunchOptions options_;
  std::shared_ptr<Stage> stage_;
  std::unique_ptr<Renderer> renderer_;
  std::string error_;

 private:
  class ScriptDriver;
  std::unique_ptr<InputScript> script_;
  std::unique_ptr<ScriptDriver> driver_;
  std::function<void()> onFrame_;
  std::function<void(int, int)> onResize_;
  int64_t framesRun_ = 0;
  bool failedScreenshot_ = false;
};

}  // namespace platform
