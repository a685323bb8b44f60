// Something whose named numeric properties tweens can read and set through its setters.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace platform {

class Animatable {
 public:
  virtual ~Animatable() = default;
  // The current value, or none when the object has no such property.
  virtual std::optional<double> numberProperty(std::string_view name) const = 0;
  // Sets it through the object's setter; false when there is no such property.
  virtual bool setNumberProperty(std::string_view name, double value) = 0;
  // Expires when the object dies, so tweens on it are dropped.
  virtual std::weak_ptr<void> animationToken() const = 0;
};

}  // namespace platform
