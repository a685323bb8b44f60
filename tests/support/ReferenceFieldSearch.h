// The field's group search and hanging test written plainly from the grid, ball by ball, as
// a reference for the model's own masks.
#pragma once

#include <memory>
#include <vector>

namespace pelloria {
class Ball;
class ColorBall;
class GameField;
}  // namespace pelloria

namespace pelloria::test {

// The same-colour group of the ball, depth first from it, in the order it is found.
std::vector<std::shared_ptr<ColorBall>> referenceGroup(const GameField& field, const std::shared_ptr<ColorBall>& from);
// The balls that hang from neither row 0 nor a fixed ball with a neighbour, row by row.
std::vector<std::shared_ptr<Ball>> referenceLoose(const GameField& field);

}  // namespace pelloria::test
