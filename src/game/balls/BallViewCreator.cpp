// Which art and which burst each ball kind gets.
#include "game/balls/BallViewCreator.h"

#include <array>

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
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {
namespace {

// Indexed by colour code minus 2, so the order must follow BallColors: code 4 gives index 2,
// "LightBlue". The words are parts of art class names and must match them exactly.
constexpr std::array<const char*, 9> kColorWords{"Blue",   "Green", "LightBlue", "Red",   "Lilac",
                                                 "Orange", "Pink",  "Teal",      "Yellow"};

// Also true for classes derived from T, so the more specific kind has to be tested first wherever
// one kind derives from another; false for a null ball.
template <class T>
bool is(const Ball* ball) {
  return dynamic_cast<const T*>(ball) != nullptr;
}

}  // namespace

std::string BallViewCreator::colorWord(int color) {
  if (!BallColors::isColor(color)) return {};
  return kColorWords[static_cast<size_t>(color - BallColors::FIRST_COLOR_INDEX)];
}

std::string BallViewCreator::viewClassName(const Ball* ball) {
  if (!ball) return {};
  // The special kinds first, in this order.
  if (is<SpikeBall>(ball)) return "SpecialBallSpike";
  if (is<FixedBall>(ball)) return "SpecialBallFixed";
  if (is<SnowBall>(ball)) return "SpecialBallSnowball";
  if (is<DesaturatorBall>(ball)) return "SpecialBallDesaturator";
  if (is<RainbowBall>(ball)) return "SpecialShootballRainbow";
  if (is<MetalBall>(ball)) return "SpecialBallMetal";
  if (is<StoneBall>(ball)) return "SpecialBallStone";
  if (is<Bomb>(ball)) return "SpecialShootballBomb";
  if (is<ColorBomb>(ball)) return "SpecialShootballColorbomb";
  if (is<CaltrapBall>(ball)) return "SpecialBallCaltrap";
  if (is<Ball8>(ball)) return "SpecialBall8";
  if (is<PoisonBall>(ball)) return "SpecialBallPoison";
  if (is<IceBall>(ball)) return "SpecialBallIcicle";
  // Anything that is neither a special kind nor a colour ball has no art name, and createView then
  // returns null.
  const auto* colorBall = dynamic_cast<const ColorBall*>(ball);
  if (!colorBall) return {};
  const std::string word = colorWord(colorBall->color);
  if (word.empty()) return {};
  // The name follows the removals left now, not those the ball started with: red with 3 left is
  // "ShieldBallRed", with 2 "HardBallRed", and with any other count "ColorBallRed". A ball that
  // has lost a layer needs its art made anew to show it.
  switch (colorBall->getRemovesLeft()) {
    case 3:
      return "ShieldBall" + word;
    case 2:
      return "HardBall" + word;
    default:
      return "ColorBall" + word;
  }
}

std::shared_ptr<platform::Clip> BallViewCreator::createView(const Ball* ball) {
  const std::string name = viewClassName(ball);
  if (name.empty()) return nullptr;
  return createClip(name);
}

std::string BallViewCreator::destroyEffectClassName(const Ball* ball) {
  if (!ball) return {};
  // Colour balls come first here, and isHardBall depends on the hits already counted, so asking
  // before or after tryRemove can give a different burst.
  if (const auto* colorBall = dynamic_cast<const ColorBall*>(ball)) {
    return colorBall->isHardBall() ? "HardBallDestroyEffect" : "BallDestroyEffect";
  }
  if (is<SpikeBall>(ball)) return "SpikeBallEffect2";
  if (is<CaltrapBall>(ball)) return "CaltrapBallEffect";
  if (is<FixedBall>(ball)) return "HardBallDestroyEffect";
  if (is<MetalBall>(ball)) return "metalPop";
  // Kinds without a burst of their own share this one, so only a null ball yields an empty name.
  return "HardBallDestroyEffect";
}

std::shared_ptr<platform::Clip> BallViewCreator::createDestroyEffect(const Ball* ball) {
  const std::string name = destroyEffectClassName(ball);
  return name.empty() ? nullptr : createClip(name);
}

// Any ball that is neither a colour bomb nor a poison ball gets the plain bomb's explosion. These
// strings are looked up as they stand, so respelling one here without renaming the art would lose
// the effect.
std::string BallViewCreator::explosionEffectClassName(const Ball* ball) {
  if (!ball) return {};
  if (is<ColorBomb>(ball)) return "colorbombExposion";
  if (is<PoisonBall>(ball)) return "poisonExposion";
  return "bombExposion";
}

std::shared_ptr<platform::Clip> BallViewCreator::createExplosionEffect(const Ball* ball) {
  const std::string name = explosionEffectClassName(ball);
  return name.empty() ? nullptr : createClip(name);
}

// Works from the colour code alone, so no ball is needed and layers play no part; null for a code
// outside the colours.
std::shared_ptr<platform::Clip> BallViewCreator::createRegularBall(int color) {
  const std::string word = colorWord(color);
  return word.empty() ? nullptr : createClip("ColorBall" + word);
}

std::shared_ptr<platform::Clip> BallViewCreator::createClip(std::string_view className) {
  auto object = tarnquill::ClassHelper::createDisplayObjectByName(className);
  // A missing class is traced, not fatal: callers get null and must check for it, as BallView does
  // for its icon and frozen look.
  if (!object) {
    platform::trace("No art class {}", className);
    return nullptr;
  }
  // Art that is already a clip is returned as it is, which keeps its named children directly
  // reachable for DesaturatableClip; only other display objects are wrapped.
  if (auto clip = std::dynamic_pointer_cast<platform::Clip>(object)) return clip;
  auto wrapper = std::make_shared<platform::Clip>();
  wrapper->addChild(object);
  return wrapper;
}

}  // namespace pelloria
