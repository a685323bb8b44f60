// The demo stage shown until the game's start-up takes over.
#include "DemoStage.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "DemoTexts.h"
#include "platform/backend/Runner.h"
#include "platform/display/Container.h"
#include "platform/events/Event.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/timeline/ClassRegistry.h"

namespace pelloria {
namespace {
// The size that the art in symbols() is laid out for: its "bg" rectangle is 800 by 1280. fit()
// works from these two numbers and never measures the view, so they must change together with the
// layout.
constexpr double kBuildWidth = 800;
constexpr double kBuildHeight = 1280;
}  // namespace

const char* DemoStage::ballSvg() {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96">
  <defs>
    <radialGradient id="shine" cx="0.35" cy="0.3" r="0.75">
      <stop offset="0" stop-color="#fff6c8"/>
      <stop offset="0.35" stop-color="#f5b700"/>
      <stop offset="1" stop-color="#8a4b00"/>
    </radialGradient>
  </defs>
  <circle cx="48" cy="48" r="46" fill="url(#shine)"/>
  <circle cx="34" cy="36" r="7" fill="#c77c00" fill-opacity="0.6"/>
  <circle cx="60" cy="58" r="10" fill="#c77c00" fill-opacity="0.6"/>
  <circle cx="58" cy="28" r="4" fill="#c77c00" fill-opacity="0.6"/>
</svg>)svg";
}

// The path "ball.svg" must match the name that the constructor's loader compares. The registration
// point 48, 48 is the middle of the 96 by 96 drawing in ballSvg(). The spinner's first and last
// keys share x -220, and the rotation stops at 359, one degree short of a full turn, so a replay
// from frame 1 joins up without a jump.
const char* DemoStage::symbols() {
  return R"({"classes": [
  {"name": "DemoBall", "graphic": "ball.svg", "registration": [48, 48]},
  {"name": "DemoSpinner", "frames": 120,
   "children": [
     {"name": "ball", "class": "DemoBall",
      "keys": [{"frame": 1, "x": -220, "rotation": 0, "ease": "sineInOut"},
               {"frame": 60, "x": 220, "rotation": 180, "scaleX": 1.4, "scaleY": 1.4, "ease": "sineInOut"},
               {"frame": 120, "x": -220, "rotation": 359, "scaleX": 1, "scaleY": 1}]}]},
  {"name": "DemoScreen", "frames": 1,
   "children": [
     {"name": "bg", "shape": [{"rect": [0, 0, 800, 1280],
        "fill": {"linear": [0, 0, 0, 1280], "stops": [[0, "#0b1f4a"], [1, "#1d5fa0"]]}}]},
     {"name": "panel", "shape": [{"roundRect": [60, 380, 680, 560, 60],
        "fill": {"color": "#ffffff", "alpha": 0.12}, "stroke": {"width": 4, "color": "#ffd54f"}}]},
     {"name": "red", "shape": [{"circle": [200, 1210, 50], "fill": "#e53935"}]},
     {"name": "green", "shape": [{"circle": [400, 1210, 50], "fill": "#43a047"}]},
     {"name": "blue", "shape": [{"circle": [600, 1210, 50], "fill": "#1e88e5"}]},
     {"name": "cheese", "class": "DemoBall", "x": 400, "y": 520, "scaleX": 1.5, "scaleY": 1.5},
     {"name": "spinner", "class": "DemoSpinner", "x": 400, "y": 800},
     {"name": "title", "text": {"text": "Pelloria", "size": 96, "bold": true, "align": "center",
        "color": "#ffd54f", "width": 800, "height": 130}, "x": 0, "y": 140},
     {"name": "subtitle", "text": {"text": "The lab is getting ready", "size": 36, "align": "center",
        "color": "#ffffff", "width": 800, "height": 50}, "x": 0, "y": 270}]}
]})";
}

DemoStage::DemoStage(platform::Runner& runner)
    : runner_(runner), registry_(std::make_unique<platform::ClassRegistry>()) {
  int classes = registry_->registerSymbols("demo", symbols(), [](const std::string& path) -> std::optional<std::string> {
    if (path == "ball.svg") return std::string(ballSvg());
    return std::nullopt;
  });
  // A failed load is only traced here. Whether the demo can go on is decided by create() below.
  if (classes <= 0) platform::trace("DemoStage: the demo library did not load");
  view_ = registry_->create("DemoScreen");
  // Without a view there is nothing to fit, and fit() uses view_ untested, so the resize callback
  // must not be set.
  if (!view_) return;
  if (auto screen = std::dynamic_pointer_cast<platform::Container>(view_)) {
    // The listener is added only after texts_ is made, so the key handler can use texts_ without a
    // test.
    texts_ = std::make_unique<DemoTexts>(*screen);
    // "L" switches the language; the texts change in place.
    runner_.stage().addEventListener(platform::Event::KEY_DOWN, platform::ListenerId{this, "language"},
                                     [this](platform::Event& e) {
                                       if (e.keyCode == 'L') texts_->switchLanguage();
                                     });
  }
  runner_.stage().addChild(view_);
  // The first fit is made by hand; the callback set next handles the later sizes.
  fit(runner_.stage().stageWidth(), runner_.stage().stageHeight());
  runner_.setResizeCallback([this](int w, int h) { fit(w, h); });
}

// Both callbacks hold this object's address, so they are taken off before the members go. The
// listener is found by the same pair of address and "language" it was added with.
DemoStage::~DemoStage() {
  runner_.setResizeCallback({});
  runner_.stage().removeEventListener(platform::Event::KEY_DOWN, platform::ListenerId{this, "language"});
  // view_ is null, and so has no parent, when the constructor returned early.
  if (view_ && view_->parent()) view_->parent()->removeChild(view_.get());
}

// A 1080 by 1920 stage gives scale 1.5 and a width of 1200, so x is -60 and both sides are
// cropped. A 1920 by 1080 stage gives 0.84375 and 675, so x is 623 and bars stay at the sides.
void DemoStage::fit(int width, int height) {
  // Scaled to the stage's height and centred across its width.
  double scale = height / kBuildHeight;
  view_->setScaleX(scale);
  view_->setScaleY(scale);
  view_->setX(std::round((width - kBuildWidth * scale) / 2));
  view_->setY(0);
  runner_.renderer().setDisplayScale(scale);
}

}  // namespace pelloria
