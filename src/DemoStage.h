// The demo stage the binary shows until the game's start-up takes over: art from a small
// built-in library (shapes, a vector graphic, an animated clip, a text).
#pragma once

#include <memory>

namespace platform {
class ClassRegistry;
class DisplayObject;
class Runner;
}  // namespace platform

namespace pelloria {

class DemoTexts;

class DemoStage {
 public:
  // Builds the demo on the runner's stage and keeps it fitted to the stage's height.
  explicit DemoStage(platform::Runner& runner);
  ~DemoStage();

  // The built-in library of the demo, as an asset library's class list.
  static const char* symbols();
  static const char* ballSvg();

 private:
  void fit(int width, int height);

  platform::Runner& runner_;
  std::unique_ptr<platform::ClassRegistry> registry_;
  std::shared_ptr<platform::DisplayObject> view_;
  std::unique_ptr<DemoTexts> texts_;
};

}  // namespace pelloria
