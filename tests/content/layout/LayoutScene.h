// The scenes of the layout check over the real screens (ScreenLayoutTest): each scene brings
// the game, headless on the packed art, to a screen or popup and looks at it; the check runs
// every scene once per language and fails naming the look, the language, the field and its text.
//
// A screen or popup joins the check with a scene in a file of its own in tests/content/layout/
// (test_content picks up every .cpp there; re-run cmake once for a new file):
//
//   #include "content/layout/LayoutScene.h"
//
//   PELLORIA_LAYOUT_SCENE(cutscenes) {
//     run.screens().showSomething();      // the player, the user() record, owns everything
//     run.settle();                       // frames for the popup's tween
//     run.widest("counterText", "9999");  // a live value at its widest, in every field so named
//     run.look("cutscene-first");         // the check, on the stage as it stands
//     run.clearWidest();
//     run.screens().showMainScreen(false);  // leave the game as the next language finds it
//   }
//
// The scene's name (letters, digits, '_') names its test: Scenes/ScreenLayoutTest.Every.../cutscenes.
// With PELLORIA_LAYOUT_SHOTS set, each look is also written to build/layout/<look>-<language>.png.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/GameFixture.h"

namespace platform {
class DisplayObject;
}

namespace pelloria {
class ScreenManager;
class User;
}  // namespace pelloria

namespace pelloria::test {

// The game on the start screen with a player who owns everything the scenes show.
class LayoutRun {
 public:
  LayoutRun();

  // The game started, the player given cheese, every hamster and upgrade, boosters, and every
  // tutorial done; false when the game does not reach play.
  bool start();
  // Switches the game's language; the problems found from here name it.
  void language(const std::string& code);
  const std::string& language() const { return language_; }

  ScreenManager& screens();
  User& user();
  void settle(int frames = 90) { game.step(frames); }

  // Writes the widest value of a live field into every visible field of that name at look().
  void widest(const std::string& name, const std::string& text) { widest_[name] = text; }
  void clearWidest() { widest_.clear(); }
  // Content that scrolls under the screen's edge: its texts may be cut there.
  void scrolling(const platform::DisplayObject* part) { scrolling_.push_back(part); }
  // Forgets the widest values and the scrolling parts (between languages).
  void reset();

  // Checks what the stage shows now; each problem is a test failure naming the look and the
  // language.
  void look(const std::string& name);

  GameFixture game;

 private:
  std::string language_;
  std::map<std::string, std::string> widest_;
  std::vector<const platform::DisplayObject*> scrolling_;
  std::filesystem::path shots_;
};

using LayoutScene = std::function<void(LayoutRun&)>;

// The scenes by name. Adding a name twice fails the check.
class LayoutScenes {
 public:
  static bool add(const std::string& name, LayoutScene scene);
  static const std::map<std::string, LayoutScene>& all();
  static std::vector<std::string> names();
  // Names added more than once.
  static const std::vector<std::string>& duplicates();
};

#define PELLORIA_LAYOUT_SCENE(name)                                            \
  static void pelloriaLayoutScene_##name(::pelloria::test::LayoutRun& run);    \
  [[maybe_unused]] static const bool pelloriaLayoutSceneAdded_##name =         \
      ::pelloria::test::LayoutScenes::add(#name, &pelloriaLayoutScene_##name); \
  static void pelloriaLayoutScene_##name(::pelloria::test::LayoutRun& run)

}  // namespace pelloria::test
