// Small ball fields written as text, for the field tests.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gamefield/GameField.h"

namespace pelloria::testing {

// One character per cell, column 0 first:
// '.' empty; R G B Y one-layer red, green, blue, yellow; r g hard red, green; 3 shield red;
// K red with a key; S stone; M metal; F fixed; I ice; P poison (counter 3).
inline nlohmann::json fieldJson(const std::vector<std::string>& rows) {
  nlohmann::json field = nlohmann::json::array();
  for (const std::string& text : rows) {
    nlohmann::json row = nlohmann::json::array();
    for (int x = 0; x < GameField::ROW_LENGTH; ++x) {
      const char c = x < static_cast<int>(text.size()) ? text[static_cast<size_t>(x)] : '.';
      nlohmann::json cell;
      switch (c) {
        case 'R':
          cell = {{"type", 1}, {"color", 5}, {"item", 0}};
          break;
        case 'G':
          cell = {{"type", 1}, {"color", 3}, {"item", 0}};
          break;
        case 'B':
          cell = {{"type", 1}, {"color", 2}, {"item", 0}};
          break;
        case 'Y':
          cell = {{"type", 1}, {"color", 10}, {"item", 0}};
          break;
        case 'r':
          cell = {{"type", 8}, {"color", 5}, {"item", 0}};
          break;
        case 'g':
          cell = {{"type", 8}, {"color", 3}, {"item", 0}};
          break;
        case '3':
          cell = {{"type", 9}, {"color", 5}, {"item", 0}};
          break;
        case 'K':
          cell = {{"type", 1}, {"color", 5}, {"item", 3}};
          break;
        case 'S':
          cell = {{"type", 2}};
          break;
        case 'M':
          cell = {{"type", 3}};
          break;
        case 'F':
          cell = {{"type", 6}};
          break;
        case 'I':
          cell = {{"type", 14}};
          break;
        case 'P':
          cell = {{"type", 16}, {"counter", 3}};
          break;
        default:
          break;
      }
      row.push_back(cell);
    }
    field.push_back(row);
  }
  return field;
}

// The cells of a list of balls, in list order.
template <class List>
std::vector<CellPoint> cellsOf(const List& balls) {
  std::vector<CellPoint> cells;
  for (const auto& ball : balls) cells.push_back(*ball->cellPosition);
  return cells;
}

}  // namespace pelloria::testing

namespace pelloria {
inline void PrintTo(const CellPoint& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }
}  // namespace pelloria
