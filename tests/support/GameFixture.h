// The real game, headless, for game tests: the application started as the binary starts it,
// on a stage of any size, with a temporary data folder, manual time and a seed.
//
//   GameFixture game;                       // 800x1280, seed 1, a fresh data folder
//   game.start();                           // Pelloria, or start<MyTestSubclass>()
//   ASSERT_TRUE(game.runToPlay());          // splash, intro, libraries, queue, language popup
//   game.tap(400, 952);                     // build coordinates (800x1280), scaled like the views
//   game.back();                            // the back key (Escape)
//   game.restart();                         // a second run on the same data folder
//
// Time moves only through step(): frame n is floor(n * 1000 / 60) ms, and each step runs what
// the binary's frame loop runs (network replies, the frame tick). Nothing is drawn unless a
// screenshot is asked for. No window and no sound device: a recording sound backend is in place
// (sounds()); web pages are journaled, never opened (service "pages"). stop() and the destructor take the game down and
// reset every static the game keeps, so the next test (or restart) begins as a fresh process would. Trace lines are
// captured quietly while the game runs (platform::Trace::captured()).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Pelloria.h"
#include "platform/display/Point.h"
#include "RecordingAudioBackend.h"
#include "TempDir.h"

namespace platform {
class ClassRegistry;
class DisplayObject;
class HttpClient;
class Renderer;
class Stage;
}  // namespace platform

namespace pelloria {
class ProfileScreen;
class ScreenManager;
}  // namespace pelloria

namespace pelloria::test {

class GameFixture {
 public:
  struct Options {
    int width = 800;
    int height = 1280;
    uint64_t seed = 1;
    // The launch parameter serverURL; empty plays offline (every server command fails at once).
    std::string serverURL;
    // Where the stores live; empty: a temporary folder of the fixture's own.
    std::filesystem::path dataDir;
    // Set up a renderer (screenshots, the display scale); off keeps the steps cheap.
    bool renderer = false;
    // A services fixture, as --services gives it: the stand-ins scripted from it and their
    // journals written to journals/ in the data folder. Null: the defaults, journaled in
    // memory only. A fixture that cannot serve fails the test.
    nlohmann::json services;
    // The wall clock each run starts from (ms since the epoch); none: HeadlessRunner::kWallStart.
    std::optional<int64_t> wallStart;
    // Files each run reads in place of the embedded ones of those names (set once the
    // statics have started over).
    std::map<std::string, std::string> embeddedFiles;
  };

  GameFixture();
  explicit GameFixture(Options options);
  ~GameFixture();
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  // Launches the application class (the binary's Pelloria, or a test subclass) on a new stage:
  // its construction runs, the first stage waits for the first step.
  template <class App = Pelloria>
  App& start() {
    prepare();
    auto app = AbstractPelloria::launch<App>(stage_, launchParameters(), renderer_.get());
    App& ref = *app;
    app_ = std::move(app);
    return ref;
  }
  // The options of the next start.
  Options& options() { return options_; }
  // Takes the game down (managers in reverse order) and starts the game's and the platform's
  // statics over; the data folder stays.
  void stop();
  // stop(), then start() again on the same data folder: the next run of the game.
  template <class App = Pelloria>
  App& restart() {
    stop();
    return start<App>();
  }
  bool running() const { return static_cast<bool>(app_); }

  // --- Time ---
  void step(int frames = 1);
  void stepMs(int64_t milliseconds);
  // Steps until the condition holds (checked before each step); false after maxFrames.
  bool stepUntil(const std::function<bool()>& condition, int maxFrames = 3600);
  // Polls the server link without a frame (so nothing expires), letting real time pass for the
  // loopback servers, until the condition holds; false after the wait.
  static bool pollUntil(const std::function<bool()>& condition, int milliseconds = 5000);

  // --- Input, in build coordinates (800x1280), mapped as the screen manager places views ---
  void tap(double x, double y);
  void tap(platform::Point p) { tap(p.x, p.y); }
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  // Taps the middle of an object's bounds on the stage.
  void tapOn(const std::shared_ptr<platform::DisplayObject>& object);
  // A key press and release; true when nothing cancelled it (a back key would quit).
  bool key(int keyCode, uint32_t charCode = 0);
  bool back();
  // The window loses and regains the focus ("deactivate", "activate").
  void focusOut();
  void focusIn();
  // A stage point for a build point, and the middle of an object in build coordinates.
  platform::Point toStage(platform::Point buildPoint) const;
  platform::Point centreOf(const std::shared_ptr<platform::DisplayObject>& object) const;

  // --- Road helpers ---
  // Steps until the start screen is the current screen.
  bool runToStartScreen(int maxFrames = 1200);
  // Steps until Play is offered; on a first run the language popup is closed with OK.
  bool runToPlay(int maxFrames = 3600);
  // Play on a fresh profile: the intro's skip button, which skips the first comics too, until
  // level 1-1's play screen is shown (the comics' end has stored the profile).
  bool playAndSkipIntro(int maxFrames = 600);
  // The player's first comics count as seen, so Play and the map lead to the map rather than
  // the intro; with `store` the profile is saved too, for the next run.
  void markFirstComicsSeen(bool store = false);

  // --- State ---
  AbstractPelloria& app() const { return *app_; }
  platform::Stage& stage() const { return *stage_; }
  ScreenManager* screens() const;
  ProfileScreen* profileScreen() const;
  // Play is visible on the start screen (the screen is current and no popup covers it).
  bool isPlayOffered() const;
  // Whether the language popup is on the stage.
  bool isLanguagePopupShown() const;
  // The game asked to quit (the quit confirmation's OK, or an uncancelled back key).
  bool quitRequested() const;
  const std::filesystem::path& dataDir() const { return dataDir_; }
  int64_t frame() const;
  const std::shared_ptr<RecordingAudioBackend::Log>& sounds() const { return sounds_; }

  // Draws the stage and writes it as a PNG (needs Options::renderer).
  bool screenshot(const std::string& path);

 private:
  void prepare();
  AbstractPelloria::LaunchParameters launchParameters() const;

  Options options_;
  std::unique_ptr<TempDir> ownDir_;
  std::filesystem::path dataDir_;
  std::unique_ptr<platform::HttpClient> http_;
  std::unique_ptr<platform::ClassRegistry> registry_;
  std::shared_ptr<platform::Stage> stage_;
  std::unique_ptr<platform::Renderer> renderer_;
  std::shared_ptr<AbstractPelloria> app_;
  std::shared_ptr<RecordingAudioBackend::Log> sounds_;
};

}  // namespace pelloria::test
