// A cell of the ball field: column and row, and the key cell id that the records store.
#pragma once

namespace pelloria {

struct CellPoint {
  // Cells per row in a key cell id: wider than the field, so an id splits back exactly.
  static constexpr int KEY_ROW_STRIDE = 20;

  int x = 0;  // column, 0 to 10
  int y = 0;  // row, 0 under the plank, growing downward

  // The key cell id of this cell: row × 20 + column.
  int keyId() const { return y * KEY_ROW_STRIDE + x; }
  // The cell of a key cell id.
  static CellPoint fromKeyId(int id) {
    const int row = id / KEY_ROW_STRIDE;
    return CellPoint{id - KEY_ROW_STRIDE * row, row};
  }

  friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

}  // namespace pelloria
