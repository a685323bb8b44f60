// Puts a booster's bonus item on a colour ball of the field every 15 seconds of play.
#include "game/gamefield/BallItemSpawner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/balls/BallView.h"
#include "game/balls/color/ColorBall.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/time/Random.h"

namespace pelloria {

void BallItemSpawner::update(int time) {
  if (!isActive || renewTimer <= 0) return;
  renewTimer -= time;
  if (renewTimer > 0) return;
  renew();
  reset();
}

void BallItemSpawner::renew() {
  GameFieldView* field = GameFieldView::instance;
  if (!field) return;
  const auto& views = field->ballViews();

  // V: the colour balls in view; P: the number of the first of them among the colour balls.
  int visible = 0;
  int first = -1;
  int number = 0;
  for (const auto& entry : views) {
    if (!dynamic_cast<ColorBall*>(entry.ball.get())) continue;
    if (entry.view->visibleOnField()) {
      if (visible == 0) first = number;
      ++visible;
    }
    ++number;
  }

  // One target per item, each drawn among the visible colour balls left after the one
  // before: with one item, a visible colour ball, each with the same chance.
  std::vector<int> targets;
  int c = 0;
  for (int k = spawnAmount_; k >= 1; --k) {
    const int span = std::max(0, visible - k + 1 - c);
    const int g = static_cast<int>(std::trunc(platform::Random::play().next() * span));
    c += g + 1;
    targets.push_back(first + c - 1);
  }

  size_t current = 0;
  number = 0;
  for (const auto& entry : views) {
    auto colorBall = std::dynamic_pointer_cast<ColorBall>(entry.ball);
    if (!colorBall) continue;
    if (colorBall->bonusType == itemType_) colorBall->clearBonus();
    if (current < targets.size() && !colorBall->isHardBall() && colorBall->bonusType == 0 &&
        number >= targets[current]) {
      colorBall->setBonus(itemType_);
      ++current;
    }
    ++number;
  }
}

}  // namespace pelloria
