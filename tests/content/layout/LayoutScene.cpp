// The layout check's run of the game and its list of scenes.
#include "content/layout/LayoutScene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/DataTypes.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/hamster/Hamster.h"
#include "data/hamster/upgrade/Upgrade.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "data/tutorial/TutorialUpgrade.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "resources/StringsManager.h"
#include "screens/ScreenManager.h"
#include "support/LayoutCheck.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria::test {
namespace {

namespace fs = std::filesystem;

// Called from the constructor's initialiser list, because game is a member and needs its options
// when it is built.
GameFixture::Options layoutOptions() {
  GameFixture::Options o;
  o.renderer = true;  // the pictures' drawn pixels
  return o;
}

// Walks the tree depth first. A hidden object ends the descent, so fields inside a hidden
// container keep their text, and a text field counts as a leaf.
void setAll(platform::DisplayObject& object, const std::string& name, const std::string& text) {
  if (!object.visible()) return;
  if (auto* field = dynamic_cast<ZtTextField*>(&object)) {
    if (field->name() == name) field->setText(text);
    return;
  }
  if (auto* container = dynamic_cast<platform::Container*>(&object))
    for (const auto& child : container->children())
      if (child) setAll(*child, name, text);
}

// The map lives inside the function so that it exists on first use: scenes are added by static
// initialisers in other source files, whose order against this one is not fixed.
std::map<std::string, LayoutScene>& registry() {
  static std::map<std::string, LayoutScene> scenes;
  return scenes;
}

std::vector<std::string>& twice() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

LayoutRun::LayoutRun() : game(layoutOptions()) {
  // Without the variable shots_ stays empty, and look() takes an empty path to mean that no
  // pictures are written.
  if (std::getenv("PELLORIA_LAYOUT_SHOTS")) {
    shots_ = fs::path(PELLORIA_BUILD_DIR) / "layout";
    fs::create_directories(shots_);
  }
}

bool LayoutRun::start() {
  game.start();
  if (!game.runToPlay()) return false;
  User& u = user();
  u.setCheeseSpent(0);
  u.setCheesePurchased(0);
  u.setCheeseEarned(9999);
  // Every hamster owned and every upgrade on sale: every card shows its price.
  for (int h = 0; h < 4; ++h) {
    Hamster* hamster = u.getHamsterByType(h);
    if (!hamster) continue;
    hamster->setIsBought(true);
    for (int branch = 0; branch < 2; ++branch)
      for (int step = 0; step < 4; ++step)
        if (Upgrade* upgrade = hamster->getUpgradeProgress(branch, step)) upgrade->setIsUnlocked(true);
  }
  // Boosters owned: their slots show counts.
  for (int id : {1, 2, 3, 4, 5, 6, 7}) u.addBooster(DataTypes::instance->getBoosterType(id), 88);
  // No tutorial stands in the way of a scene (the guided first upgrade is over too).
  if (TutorialManager::instance)
    for (const auto& tutorial : TutorialManager::instance->tutorials()) tutorial->setActive(true);
  if (auto* guided = TutorialManager::instance ? TutorialManager::instance->specificTutorial() : nullptr)
    guided->setSeen(true);
  // The first comics seen: the map shows, not the intro.
  if (ExperimentProgress* first = u.getExperimentProgress(0)) first->setComicsSeen(true);
  return true;
}

// The code is kept even when there is no StringsManager, since look() puts it in failure messages
// and picture names.
void LayoutRun::language(const std::string& code) {
  language_ = code;
  if (auto* strings = StringsManager::instance) strings->setLocale(code);
}

ScreenManager& LayoutRun::screens() { return *game.screens(); }
User& LayoutRun::user() { return *ProfileManager::currentUser; }

void LayoutRun::reset() {
  widest_.clear();
  scrolling_.clear();
}

// The widest texts go in right before the check, because frames stepped since widest() may have
// written live values back. They stay on the stage afterwards: clearWidest() only stops later
// looks from writing them.
void LayoutRun::look(const std::string& name) {
  for (const auto& [field, text] : widest_) setAll(game.stage(), field, text);
  LayoutCheck::Options o;
  o.screen = {0, 0, 800, 1280};
  o.scrolling = scrolling_;
  for (const auto& problem : LayoutCheck::problems(game.stage(), o))
    ADD_FAILURE() << name << " (" << language_ << "): " << problem;
  // Taken after the check, so the picture shows the same widest texts. The look "shop-first-page"
  // in language "en" becomes shop-first-page-en.png.
  if (!shots_.empty()) game.screenshot((shots_ / (name + "-" + language_ + ".png")).string());
}

bool LayoutScenes::add(const std::string& name, LayoutScene scene) {
  // emplace leaves the first scene in place when a name is repeated and drops the second; the name
  // is noted for duplicates(). The result is always true because the scene macro needs a value to
  // initialise its static constant.
  if (!registry().emplace(name, std::move(scene)).second) twice().push_back(name);
  return true;
}

const std::map<std::string, LayoutScene>& LayoutScenes::all() { return registry(); }

// The map keeps its keys sorted, so the names come out in alphabetical order whatever order the
// scenes were added in.
std::vector<std::string> LayoutScenes::names() {
  std::vector<std::string> list;
  for (const auto& [name, scene] : registry()) list.push_back(name);
  return list;
}

const std::vector<std::string>& LayoutScenes::duplicates() { return twice(); }

}  // namespace pelloria::test
