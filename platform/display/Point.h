// A point or a vector in some display object's space.
#pragma once

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

}  // namespace platform
