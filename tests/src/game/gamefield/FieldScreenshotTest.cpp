// Level fields drawn headless to PNG under the build folder (build/screenshots/), with every
// ball and item of the art on one sheet: for looking at, and for a check that they draw.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/EmbeddedFiles.h"
#include "data/DataHooks.h"
#include "data/DataTypeFBClasses.h"
#include "data/DataTypes.h"
#include "system/SystemProperties.h"
#include "fonts/FontsManager.h"
#include "ztBitmapFont/ZtBitmapFont.h"
#include "game/balls/BallBonusTypes.h"
#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/other/DesaturatorBall.h"
#include "game/balls/other/SpikeBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/balls/shoot/ColorBomb.h"
#include "game/balls/shoot/RainbowBall.h"
#include "game/balls/special/Ball8.h"
#include "game/balls/special/CaltrapBall.h"
#include "game/balls/special/FixedBall.h"
#include "game/balls/special/MetalBall.h"
#include "game/balls/special/PoisonBall.h"
#include "game/balls/special/SnowBall.h"
#include "game/balls/special/StoneBall.h"
#include "platform/display/Shape.h"
#include "platform/render/Renderer.h"
#include "src/game/gamefield/FieldViewFixture.h"

namespace pelloria::testing {
namespace {

namespace fs = std::filesystem;

// Draws the stage into an 800 by 1280 frame, saves it as PNG and samples its pixels. The pictures
// are for the eye; the sampled count in last only guards against a field that draws nothing.
class FieldScreenshotTest : public FieldViewTest {
 protected:
  void SetUp() override {
    FieldViewTest::SetUp();
    ZtBitmapFont::clearStore();
    fonts.init();
    // The rules name each experiment's fly, whose icon a fly ball shows.
    rules = std::make_unique<DataTypes>(std::make_unique<DataTypeFBClasses>());
    // The laboratory's dark blue behind the field.
    auto backdrop = std::make_shared<platform::Shape>();
    // The backdrop must stay darker than the limits in countBallPixels. Its brightest colour,
    // 0x1d4f88, is red 29, green 79, blue 136, below the limits of 60, 90 and 160; a lighter one
    // would be counted as balls.
    backdrop->graphics().beginLinearGradientFill({{0, 0x0b1f4a}, {1, 0x1d4f88}}, {0, 0}, {0, 1280});
    backdrop->graphics().drawRect(0, 0, 800, 1280);
    backdrop->graphics().endFill();
    backdrop->graphics().beginFill(0x081634, 0.6);
    backdrop->graphics().drawRoundRect(screen.bounds.x - 6, screen.bounds.y - 6, screen.bounds.width + 12,
                                       screen.bounds.height + 12, 30);
    backdrop->graphics().endFill();
    // Index 0 puts the backdrop behind everything already on the screen.
    screen.clip->addChildAt(backdrop, 0);
    fs::create_directories(dir());
  }
  static fs::path dir() { return fs::path(PELLORIA_BUILD_DIR) / "screenshots"; }

  // Renders the stage and writes it; the share of frame pixels the balls changed.
  void shoot(const std::string& name) {
    platform::Renderer renderer(800, 1280);
    renderer.render(*stage);
    const fs::path path = dir() / name;
    // A failed assertion leaves shoot only, not the calling test, and last then keeps the count of
    // the picture before.
    ASSERT_TRUE(renderer.writePng(path.string())) << path;
    std::cout << "[ screenshot ] " << path.string() << "\n";
    last = countBallPixels(renderer);
  }
  // Pixels inside the field area that are neither the backdrop's blues nor black.
  static int countBallPixels(const platform::Renderer& renderer) {
    // Samples every third pixel both ways, 227 by 197 points or 44719 in all, so the 3000 asked of
    // a level is close to 7 percent.
    int n = 0;
    for (int y = 110; y < 700; y += 3) {
      for (int x = 60; x < 740; x += 3) {
        const uint32_t p = renderer.frame().getPixel32(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // One channel above its limit is enough, so a pure red ball counts although its green and
        // blue are low.
        if (r > 60 || g > 90 || b > 160) ++n;
      }
    }
    return n;
  }
  // A level file ("level7-12_config") shown as its experiment's field.
  std::shared_ptr<GameField> showLevel(const std::string& fileName) {
    auto bytes = EmbeddedFiles::find(fileName);
    EXPECT_TRUE(bytes) << fileName;
    if (!bytes) return nullptr;
    const auto level = nlohmann::json::parse(bytes->begin(), bytes->end());
    GameField::LevelInfo info;
    // stoi stops at the dash: "level7-12_config" leaves "7-12_config" after the first five
    // characters, which reads as 7 and gives experiment 6, counted from zero.
    info.experiment = std::stoi(fileName.substr(5)) - 1;
    auto model = std::make_shared<GameField>(&level.at("gameField"), info);
    field->setGameFieldData(model);
    return model;
  }
  // The data hooks and the font store are shared by the whole program, so they are emptied for the
  // next test.
  void TearDown() override {
    FieldViewTest::TearDown();
    rules.reset();
    DataHooks::reset();
    ZtBitmapFont::clearStore();
  }
  FontsManager fonts;
  std::unique_ptr<DataTypes> rules;
  int last = 0;
};

TEST_F(FieldScreenshotTest, LevelFieldsWithTheirBallsAndItems) {
  for (const std::string level : {"level9-15_config", "level7-12_config", "level1-1_config"}) {
    SCOPED_TRACE(level);
    auto model = showLevel(level);
    ASSERT_TRUE(model);
    ticks(2);
    shoot(level + ".png");
    // Every ball drawn: a good share of the field area is ball colour.
    EXPECT_GT(last, 3000) << "the field looks empty";
  }
}

TEST_F(FieldScreenshotTest, EveryBallAndItemOnOneSheetInEachLook) {
  std::vector<std::shared_ptr<Ball>> balls;
  // Nine colours and two blanks fill a row of eleven, giving each number of layers a row of its
  // own.
  for (int layers = 1; layers <= 3; ++layers) {
    for (int color : BallColors::colors) balls.push_back(std::make_shared<ColorBall>(color, layers));
    balls.push_back(nullptr);
    balls.push_back(nullptr);
  }
  for (int item = 1; item <= BallBonusTypes::LAST; ++item) {
    // The item number also picks the colour, so neighbouring items sit on different colours. LAST
    // must therefore stay below the number of colours.
    auto ball = std::make_shared<ColorBall>(BallColors::colors[static_cast<size_t>(item)], 1, item);
    balls.push_back(ball);
  }
  balls.push_back(nullptr);
  balls.push_back(nullptr);
  balls.push_back(nullptr);
  balls.push_back(nullptr);
  for (auto special : std::vector<std::shared_ptr<Ball>>{
           std::make_shared<StoneBall>(), std::make_shared<MetalBall>(), std::make_shared<DesaturatorBall>(),
           std::make_shared<SnowBall>(), std::make_shared<FixedBall>(), std::make_shared<SpikeBall>(),
           std::make_shared<RainbowBall>(), std::make_shared<CaltrapBall>(), std::make_shared<Ball8>(),
           std::make_shared<IceBall>(), std::make_shared<PoisonBall>(2), std::make_shared<Bomb>(),
           std::make_shared<ColorBomb>()}) {
    balls.push_back(special);
  }
  auto model = show({});
  int index = 0;
  for (const auto& ball : balls) {
    const int row = index / GameField::ROW_LENGTH;
    const int column = index % GameField::ROW_LENGTH;
    // Counted before the null check, so a blank still takes up its cell.
    ++index;
    if (!ball) continue;
    // Every second field row stays empty to keep the groups apart. Index 25, for example, is row
    // 2, column 3, and lands in cell {3, 4}.
    model->addBall(ball, CellPoint{column, row * 2});
    // The field was shown empty, so each ball added to the model afterwards needs its view made
    // here.
    field->addBallView(GameFieldView::createViewFor(ball));
  }
  ticks(2);
  shoot("balls_colour.png");
  EXPECT_GT(last, 2000);

  SystemProperties::reset();
  SystemProperties::setBlindMode(true);
  // The views were built before the setting changed and have to be refreshed to take it up.
  field->updateBallsView();
  shoot("balls_colour_hints.png");
  // Hints are switched off again so that they do not show in the black and white picture.
  SystemProperties::reset();

  DesaturatableClip::levelDesaturated = [] { return true; };
  field->updateBallsView();
  shoot("balls_black_and_white.png");
}

TEST_F(FieldScreenshotTest, BurstsScoresAndCollectedItemsMidway) {
  const auto rows = nlohmann::json::parse(R"([
    [{"type":1,"color":5}, {"type":1,"color":5}, {"type":1,"color":5}, {"type":2}, {"type":1,"color":2,"item":2},
     {"type":1,"color":3}, {"type":6}, {"type":1,"color":4,"item":3}, {"type":3}, {"type":7}, {"type":1,"color":8}],
    [{"type":9,"color":6}, {"type":1,"color":10}, {"type":16,"counter":9}, {"type":1,"color":9}, {"type":12},
     {"type":1,"color":7}, {"type":14}, {"type":1,"color":2}, {"type":1,"color":3}, {"type":13}, {"type":1,"color":5}]
  ])");
  auto model = std::make_shared<GameField>(&rows);
  field->setGameFieldData(model);
  RecordingController scorer;
  // With a combo of 2 the popped balls show 20 points.
  scorer.comboValue = 2;
  field->setController(&scorer);
  auto bomb = std::make_shared<Bomb>();
  field->setBallToField(GameFieldView::createViewFor(bomb), {5, 2});
  for (int x = 0; x < 3; ++x) field->destroyColorBall(std::static_pointer_cast<ColorBall>(model->field[0][x]));
  // A three-layer ball, so this hit takes one layer and the picture shows the hard burst with the
  // ball still in place.
  field->destroyColorBall(std::static_pointer_cast<ColorBall>(model->field[1][0]));
  // These two are destroyed with true and have their items collected; the two after them use
  // false.
  field->destroyBall(model->field[0][4], true);
  field->destroyBall(model->field[0][7], true);
  field->destroyBall(model->field[0][8], false);
  field->destroyBall(model->field[0][9], false);
  field->explodeBall(bomb);
  // explodeBall is not limited to bombs: here it takes the poison ball in row 1.
  field->explodeBall(model->field[1][2]);
  // By now the popped balls' views have left, as they do within three frames, while their bursts
  // and popups are still playing.
  ticks(4);
  shoot("effects_midway.png");
  // The field holds a plain pointer to scorer, which ends with this test body, so the fixture's
  // longer-lived controller is put back first.
  field->setController(&controller);
}

}  // namespace
}  // namespace pelloria::testing
