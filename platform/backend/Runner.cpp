// The frame loop shared by the window and headless backends.
#include "platform/backend/Runner.h"

#include "platform/backend/HeadlessRunner.h"
#include "platform/backend/SdlRunner.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/sound/SoundMixer.h"
#include "platform/time/Clock.h"

namespace platform {

// Hands the script's input to the stage and its screenshots to the runner.
class Runner::ScriptDriver : public ScriptInput {
 public:
  // Runs the frame loop that the window and headless backends share. Starting loads the script,
  // opens the backend and then makes the stage and renderer; after that frames are run and paced
  // until one of them says to end. In a frame, input, sounds and network replies come first, then
  // the script, the tick, the frame callback and, where frames are drawn, the render. The driver
  // here passes script input to the stage, its points mapped by the backend. Frames use the stage
  // without a test, so starting must have succeeded.
  explicit ScriptDriver(Runner& runner) : runner_(runner) {}
  void pointerDown(double x, double y) override {
    const Point p = runner_.scriptPoint({x, y});
    runner_.stage().pointerDown(p.x, p.y);
  }
  void pointerMove(double x, double y) override {
    const Point p = runner_.scriptPoint({x, y});
    runner_.stage().pointerMove(p.x, p.y);
  }
  void pointerUp(double x, double y) override {
    const Point p = runner_.scriptPoint({x, y});
    runner_.stage().pointerUp(p.x, p.y);
  }
  void keyDown(int keyCode) override { runner_.stage().keyDown(keyCode, typed(keyCode)); }
  void keyUp(int keyCode) override { runner_.stage().keyUp(keyCode, typed(keyCode)); }
  // The character a script's key types: letters in lower case, digits, the space bar.
  static uint32_t typed(int keyCode) {
    // Key codes for letters are the capitals, so 65 types 'a', which is 97.
    if (keyCode >= 'A' && keyCode <= 'Z') return static_cast<uint32_t>(keyCode - 'A' + 'a');
    if ((keyCode >= '0' && keyCode <= '9') || keyCode == ' ') return static_cast<uint32_t>(keyCode);
    return 0;
  }
  // As the window backend does for its window's focus.
  void focusOut() override { runner_.stage().focusLost(); }
  void focusIn() override { runner_.stage().focusGained(); }
  void screenshot(const std::string& path) override {
    // A failed write does not stop the script; it is remembered and turns the exit code into 1 at
    // the end.
    if (!runner_.screenshot(path)) runner_.failedScreenshot_ = true;
  }

 private:
  Runner& runner_;
};

std::unique_ptr<Runner> Runner::create(const LaunchOptions& options) {
  if (options.headless) return std::make_unique<HeadlessRunner>(options);
  return std::make_unique<SdlRunner>(options);
}

Runner::Runner(LaunchOptions options) : options_(std::move(options)) {}

// Defined here, where Renderer and ScriptDriver are complete types, because the header only
// declares them and unique_ptr needs the full type to delete.
Runner::~Runner() = default;

bool Runner::start() {
  if (!options_.scriptPath.empty()) {
    // The script is read before the backend opens, so a bad one is refused without a window
    // appearing. It borrows the checker, which this object goes on owning.
    auto parsed = InputScript::load(options_.scriptPath, checker_.get());
    if (!parsed.ok()) {
      error_ = "script " + options_.scriptPath + ": " + parsed.error;
      badScript_ = true;
      return false;
    }
    script_ = std::make_unique<InputScript>(std::move(parsed.commands), checker_.get());
    driver_ = std::make_unique<ScriptDriver>(*this);
  }
  int width = Stage::DEFAULT_WIDTH, height = Stage::DEFAULT_HEIGHT;
  if (!open(width, height)) {
    // A reason already given by the backend is kept.
    if (error_.empty()) error_ = "the backend could not start";
    return false;
  }
  stage_ = std::make_shared<Stage>(width, height);
  renderer_ = std::make_unique<Renderer>(width, height);
  renderer_->setRedrawChanged(!options_.fullRedraw);
  return true;
}

void Runner::resizeStage(int width, int height) {
  // A size reported before the stage exists, or one that is empty or unchanged, is ignored.
  if (!stage_ || width <= 0 || height <= 0) return;
  if (width == stage_->stageWidth() && height == stage_->stageHeight()) return;
  renderer_->resize(width, height);
  stage_->setSize(width, height);
  // Called last, so the callback finds renderer and stage at the new size.
  if (onResize_) onResize_(width, height);
}

bool Runner::runFrame() {
  pollInput();
  // Finished sounds and network replies arrive between frames, as input does.
  SoundMixer::update();
  if (HttpClient* http = HttpClient::instance()) {
    if (settleMillis() > 0) http->settle(settleMillis());
    http->poll();
  }
  if (script_) {
    script_->update(Clock::millis(), Clock::frame(), *driver_);
    if (script_->failure()) return false;  // the run ends at the expectation, before this frame
  }
  Ticker::tick();
  if (onFrame_) onFrame_();
  if (drawsEveryFrame()) {
    renderer_->render(*stage_);
    present();
  }
  // Counted before the tests below, so "--frames 3" ends with the third frame.
  ++framesRun_;
  if (stage_->quitRequested()) return false;
  if (options_.frames && framesRun_ >= *options_.frames) return false;
  // A scripted run without a frame count ends with its script.
  if (script_ && !options_.frames && script_->finished()) return false;
  return true;
}

int Runner::run() {
  if (!stage_) return 1;
  // runFrame tests the count only after a frame, so a count of 0 has to be caught here. The
  // closing screenshot is still taken.
  if (!options_.frames || *options_.frames > 0) {
    while (runFrame()) pace();
  }
  if (script_ && script_->failure()) {
    error_ = "script " + options_.scriptPath + ": " + script_->failure()->message();
    return EXIT_FAILED_EXPECTATION;
  }
  int code = failedScreenshot_ ? 1 : 0;
  if (!options_.screenshotPath.empty() && !screenshot(options_.screenshotPath)) code = 1;
  return code;
}

bool Runner::screenshot(const std::string& path) {
  // Renders afresh, because a headless frame may not have been drawn at all.
  renderer_->render(*stage_);
  if (!renderer_->writePng(path)) return false;
  trace("screenshot written to {}", path);
  return true;
}

}  // namespace platform
