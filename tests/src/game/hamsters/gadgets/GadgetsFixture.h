// The play screen over the packed art with the player's record, a stand-in level controller and
// a field view: for the tests of Psycho's, Runner's and Dizeviruvizo's gadgets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/hamster/Hamster.h"
#include "game/gamefield/GameField.h"
#include "game/gamefield/GameFieldView.h"
#include "game/hamsters/dizeviruvizo/HamsterViewDizeviruvizo.h"
#include "game/hamsters/psycho/HamsterViewPsycho.h"
#include "game/hamsters/runner/HamsterViewRunner.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/events/Event.h"
#include "platform/time/Random.h"
#include "platform/timeline/ClassRegistry.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "src/data/RecordFixture.h"
#include "src/game/gamefield/FieldFixture.h"
#include "src/screens/level/FakeLevel.h"
#include "support/ArtCheck.h"
#include "tarnquill/ui/components/MaskButton.h"
#include "game/movers/MoversManager.h"

namespace pelloria::testing {

// Sets up a LevelScreen with all its hamster views, a FakeLevel as controller and a field view, so
// that gadget tests can act on them as play would. A test usually calls setUpLevel for a hamster,
// fills the field with showRows, then moves time with ticks or play and acts through key and tap.
// The level, the screen and the field view share one field model.
class GadgetsFixture : public RecordFixture {
 protected:
  static constexpr int RUNNER = 1, PSYCHO = 2, WISE = 3;

  void SetUp() override {
    RecordFixture::SetUp();
    platform::Ticker::reset();
    platform::Tweener::reset();
    platform::Random::seed(5);
    ASSERT_TRUE(test::ArtCheck::loadAll(registry, std::filesystem::path(PELLORIA_BUILD_DIR) / "assets").empty());
    giveCheese(100000);
    stage = std::make_shared<platform::Stage>();
    ScreenManager::stage = stage;
    level = std::make_unique<FakeLevel>();
    screen = AbstractViewManager::create<LevelScreen>();
    stage->addChild(screen->viewComponent);
    field = std::make_shared<GameFieldView>(60);
    field->setController(level.get());
    screen->setGameFieldView(field);
    screen->buildHamsterViews([] {});
    for (int i = 0; i < 4; ++i) screen->hamsterView(i).updateHamsterProgress();
  }
  // Movers go first and the field drops its model while the screen and level still exist. The
  // field is tested for null because SetUp may have stopped at its ASSERT before creating it.
  void TearDown() override {
    MoversManager::destroyAllMovers();
    if (field) field->setGameFieldData(nullptr);
    screen.reset();
    field.reset();
    level.reset();
    ScreenManager::stage.reset();
    stage.reset();
    platform::Tweener::reset();
    platform::Ticker::reset();
    RecordFixture::TearDown();
  }

  // These three casts are to references, so a view of another class at that index throws
  // std::bad_cast instead of giving null.
  HamsterViewRunner& runner() { return dynamic_cast<HamsterViewRunner&>(screen->hamsterView(RUNNER)); }
  HamsterViewPsycho& psycho() { return dynamic_cast<HamsterViewPsycho&>(screen->hamsterView(PSYCHO)); }
  HamsterViewDizeviruvizo& wise() { return dynamic_cast<HamsterViewDizeviruvizo&>(screen->hamsterView(WISE)); }

  // The hamster bought with the upgrades of those ids (hamster × 100 + (branch + 1) × 10 + level + 1).
  void buy(int hamster, const std::vector<int>& upgrades = {}) {
    Hamster* record = user().getHamsterByType(hamster);
    ASSERT_TRUE(record);
    record->setIsUnlocked(true);
    ASSERT_TRUE(record->buy());
    // By the formula above, 123 is hamster 1, branch 1, level 2: 100 + 20 + 3. The ids are bought
    // in the order listed.
    for (int id : upgrades) ASSERT_TRUE(user().getUpgradeById(id)->buy()) << id;
  }
  // A level set up for the hamster, lent or not: upgrades applied, views reset, play begun.
  void setUpLevel(int hamster, bool lent) {
    // Upgrades come first so that the reset and the charge start from the level just applied. A
    // test may call this again with the other flag to switch between lent and not lent.
    screen->hamsterView(hamster).updateUpgrades(lent);
    screen->hamsterView(hamster).reset();
    screen->hamsterView(hamster).startCharging();
    screen->hamsterView(hamster).startChargeTimer();
  }
  std::shared_ptr<GameField> showRows(const std::vector<std::string>& rows) {
    // This JSON is gone when the function returns, so the model may use the pointer only while it
    // is being constructed.
    const auto json = fieldJson(rows);
    // The level and the field view get the same model, so a ball removed through one is gone for
    // the other; the returned pointer is that model too.
    level->field = std::make_shared<GameField>(&json);
    field->setGameFieldData(level->field);
    return level->field;
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) platform::Ticker::tick();
  }
  // The view's frame steps: `ms` of play in 16 ms steps, with the frame clock ticking.
  void play(LevelManager::HamsterCorner& view, int ms) {
    // The last step is cut to fit: 40 ms runs as 16, 16 and 8, with one tick after each, so ticks
    // count steps, not milliseconds. Zero does nothing.
    for (int done = 0; done < ms; done += 16) {
      view.update(std::min(16, ms - done));
      screen->update(std::min(16, ms - done));
      platform::Ticker::tick();
    }
  }
  // Sent to the stage itself with only the character code filled in, so a handler that reads other
  // key fields sees their defaults.
  void key(char c) {
    platform::Event event(platform::Event::KEY_DOWN, true);
    event.charCode = static_cast<uint32_t>(c);
    stage->dispatchEvent(event);
  }
  static void tap(const std::shared_ptr<tarnquill::MaskButton>& area) {
    area->dispatchEvent(tarnquill::MaskButton::EVENT_CLICK);
  }
  int actions(LevelManager::HamsterCorner& view) {
    auto count = std::make_shared<int>(0);
    // The counter's own address serves as the listener id, so several counters on one view stay
    // distinct. The callback shares ownership, so it can still count safely if it outlives the
    // fixture.
    view.dispatcher().addEventListener(HamsterView::EVENT_ACTION, tarnquill::ListenerId{count.get(), "count"},
                                       [count](const tarnquill::EventArgs&) { ++*count; });
    counters_.push_back(count);
    // The result is an index for actionCount, not a count: the first call gives 0, the second 1.
    return static_cast<int>(counters_.size()) - 1;
  }
  int actionCount(int counter) const { return *counters_[static_cast<size_t>(counter)]; }

  platform::ClassRegistry registry;
  std::shared_ptr<platform::Stage> stage;
  std::unique_ptr<FakeLevel> level;
  std::shared_ptr<LevelScreen> screen;
  std::shared_ptr<GameFieldView> field;

 private:
  // Kept until the fixture ends, so no address used as a listener id is handed out again during a
  // test. Entries are only added, which keeps earlier indexes valid.
  std::vector<std::shared_ptr<int>> counters_;
};

}  // namespace pelloria::testing
