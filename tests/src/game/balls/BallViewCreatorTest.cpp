// Which art and bursts each kind gets, the aim colours, and that every name the code can ask
// for is in the names list the art checker walks (assets/artnames/field_view.json).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/balls/BallViewCreator.h"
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
#include "game/balls/special/IceBall.h"
#include "game/balls/special/MetalBall.h"
#include "game/balls/special/PoisonBall.h"
#include "game/balls/special/SnowBall.h"
#include "game/balls/special/StoneBall.h"
#include "game/balls/BallColorsValue.h"

namespace pelloria {
namespace {

// One row of the kind table: a ball with the exact names the creator must return for it. An empty
// art string stands for a ball that has no view class. Both creator tests read these rows, so a
// kind added to kinds() is checked for its names and for their place in the names list.
struct KindCase {
  std::shared_ptr<Ball> ball;
  const char* art;
  const char* destroy;
  const char* explosion;
};

// Makes new balls on each call, so no test sees a ball another one has hit. ColorBall takes a
// colour and a layer count: 1 layer gives the ColorBall art and the pop, 2 the HardBall art and 3
// the ShieldBall art, both with the hard burst. The last row, colour 1, has no art but still names
// its bursts.
std::vector<KindCase> kinds() {
  return {
      {std::make_shared<SpikeBall>(), "SpecialBallSpike", "SpikeBallEffect2", "bombExposion"},
      {std::make_shared<FixedBall>(), "SpecialBallFixed", "HardBallDestroyEffect", "bombExposion"},
      {std::make_shared<SnowBall>(), "SpecialBallSnowball", "HardBallDestroyEffect", "bombExposion"},
      {std::make_shared<DesaturatorBall>(), "SpecialBallDesaturator", "HardBallDestroyEffect", "bombExposion"},
      {std::make_shared<RainbowBall>(), "SpecialShootballRainbow", "HardBallDestroyEffect", "bombExposion"},
      {std::make_shared<MetalBall>(), "SpecialBallMetal", "metalPop", "bombExposion"},
      {std::make_shared<StoneBall>(), "SpecialBallStone", "HardBallDestroyEffect", "bombExposion"},
      {std::make_shared<Bomb>(), "SpecialShootballBomb", "HardBallDestroyEffect", "bombExposion"},
      {std::make_shared<ColorBomb>(), "SpecialShootballColorbomb", "HardBallDestroyEffect", "colorbombExposion"},
      {std::make_shared<CaltrapBall>(), "SpecialBallCaltrap", "CaltrapBallEffect", "bombExposion"},
      {std::make_shared<Ball8>(), "SpecialBall8", "HardBallDestroyEffect", "bombExposion"},
      {std::make_shared<PoisonBall>(3), "SpecialBallPoison", "HardBallDestroyEffect", "poisonExposion"},
      {std::make_shared<IceBall>(), "SpecialBallIcicle", "HardBallDestroyEffect", "bombExposion"},
      {std::make_shared<ColorBall>(BallColors::LIGHT_BLUE), "ColorBallLightBlue", "BallDestroyEffect", "bombExposion"},
      {std::make_shared<ColorBall>(BallColors::YELLOW, 2), "HardBallYellow", "HardBallDestroyEffect", "bombExposion"},
      {std::make_shared<ColorBall>(BallColors::TEAL, 3), "ShieldBallTeal", "HardBallDestroyEffect", "bombExposion"},
      {std::make_shared<ColorBall>(1), "", "BallDestroyEffect", "bombExposion"},
  };
}

TEST(BallViewCreator, EachKindGetsItsArtAndBursts) {
  for (const KindCase& c : kinds()) {
    SCOPED_TRACE(c.art);
    EXPECT_EQ(BallViewCreator::viewClassName(c.ball.get()), c.art);
    EXPECT_EQ(BallViewCreator::destroyEffectClassName(c.ball.get()), c.destroy);
    EXPECT_EQ(BallViewCreator::explosionEffectClassName(c.ball.get()), c.explosion);
  }
  // A null ball is a legal argument and gives the same empty name as a colour without art.
  EXPECT_EQ(BallViewCreator::viewClassName(nullptr), "");
  // A layer off: the hard burst while a layer is left, the pop for the last one.
  auto hard = std::make_shared<ColorBall>(BallColors::RED, 2);
  // tryRemove takes one layer off and returns true only when that was the last one: from 2 layers
  // the first call gives false and the second true.
  ASSERT_FALSE(hard->tryRemove());
  // The burst follows the hit just taken, not only the layers left. With one layer remaining this
  // ball already has the plain ColorBallRed art, yet its burst is still the hard one, while a new
  // one-layer ball gets the pop.
  EXPECT_EQ(BallViewCreator::destroyEffectClassName(hard.get()), "HardBallDestroyEffect");
  EXPECT_EQ(BallViewCreator::viewClassName(hard.get()), "ColorBallRed");
  ASSERT_TRUE(hard->tryRemove());
  EXPECT_EQ(BallViewCreator::destroyEffectClassName(hard.get()), "BallDestroyEffect");
}

TEST(BallColorsValue, AimColoursByColour) {
  // Colours 1 and 11 lie just outside the range at either end and must give 0.
  const std::pair<int, uint32_t> table[] = {{2, 0x0427BF},  {3, 0x009900}, {4, 0x00A7FF}, {5, 0xD40202},
                                            {6, 0x7A0099},  {7, 0xFF7E00}, {8, 0xFF007A}, {9, 0x00CC99},
                                            {10, 0xFBF200}, {1, 0},        {11, 0}};
  for (const auto& [color, value] : table) EXPECT_EQ(BallColorsValue::colorValue(color), value) << color;
  EXPECT_EQ(BallColorsValue::getBallColor(ColorBall(BallColors::ORANGE)), 0xFF7E00u);
}

// The classes of the names list.
std::set<std::string> listedClasses() {
  std::ifstream in(std::string(PELLORIA_SOURCE_DIR) + "/assets/artnames/field_view.json");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a list that cannot be read or parsed becomes a discarded value and
  // then an empty set, so the test below can fail with the path in its message instead of a throw.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  std::set<std::string> names;
  if (json.is_discarded() || !json.contains("classes")) return names;
  for (const auto& entry : json["classes"]) names.insert(entry.value("class", ""));
  return names;
}

TEST(BallViewCreator, EveryNameItCanAskForIsInTheNamesList) {
  // Stopping here on an empty list gives one failure rather than one for each name.
  const auto listed = listedClasses();
  ASSERT_FALSE(listed.empty()) << "assets/artnames/field_view.json";
  std::vector<std::shared_ptr<Ball>> balls;
  for (const KindCase& c : kinds()) balls.push_back(c.ball);
  // kinds() holds only a few colour balls, so this adds each colour of BallColors::colors with 1,
  // 2 and 3 layers.
  for (int color : BallColors::colors) {
    for (int layers = 1; layers <= 3; ++layers) {
      auto ball = std::make_shared<ColorBall>(color, layers);
      balls.push_back(ball);
      if (layers > 1) {
        // A second ball takes the hit because the first must keep its full layers for the checks
        // further down. A hit ball pairs the art of fewer layers with the hard burst. One-layer
        // balls are left out, since a hit would take their last layer.
        auto hit = std::make_shared<ColorBall>(color, layers);
        hit->tryRemove();
        balls.push_back(hit);
      }
    }
  }
  for (const auto& ball : balls) {
    for (const std::string& name :
         {BallViewCreator::viewClassName(ball.get()), BallViewCreator::destroyEffectClassName(ball.get()),
          BallViewCreator::explosionEffectClassName(ball.get())}) {
      // An empty name means no art is asked for, so there is nothing to look up.
      if (!name.empty()) {
        EXPECT_TRUE(listed.count(name)) << name << " is not in the names list";
      }
    }
  }
}

}  // namespace
}  // namespace pelloria
