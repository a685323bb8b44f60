// The game binary's command line: backend, frames, input script, screenshot, data folder, seed,
// the services fixture and the starting clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct LaunchOptions {
  bool headless = false;
  // Headless: draw every frame, as a window does, instead of only the frames a screenshot
  // needs (to show that nothing depends on drawing).
  bool drawEveryFrame = false;
  // Frames to run before quitting; none runs until the player (or the script) quits.
  std::optional<int64_t> frames;
  std::string scriptPath;
  // Written after the last frame.
  std::string screenshotPath;
  std::string dataDir;
  std::optional<uint64_t> seed;
  // The stage's size headless, the window's size otherwise; 0 keeps the default (800x1280
  // headless, a portrait window that fits the screen). Script coordinates are pixels of it.
  int width = 0;
  int height = 0;
  // A level by its file name, "E-L" counted from 1 (empty: none).
  std::string level;
  // Every frame drawn whole (the pixels are the same; for comparing and measuring).
  bool fullRedraw = false;
  // The launch parameter serverURL (empty: none given).
  std::string serverURL;
  // A services fixture: scripts the outside-service stand-ins and turns their journals on
  // (empty: the defaults, journaled in memory only).
  std::string servicesPath;
  // Headless only: the wall clock the run starts from (ms since the epoch; none: the fixed
  // start of headless runs).
  std::optional<int64_t> wallStart;
  bool showHelp = false;
  bool showVersion = false;

  struct Result;
  // Reads argv; unknown options and bad values give an error text instead.
  static Result parse(int argc, const char* const* argv);
  static Result parse(const std::vector<std::string>& args);
  // The option list for --help.
  static const char* usage();
};

struct LaunchOptions::Result {
  LaunchOptions options;
  std::string error;  // empty when the command line was good
  bool ok() const { return error.empty(); }
};

}  // namespace platform
