// A text of the play screen: the bitmap text field its text list made, or a native field that
// is turned into one once the fonts exist.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Container;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class HudText {
 public:
  HudText() = default;
  explicit HudText(std::shared_ptr<platform::DisplayObject> field) : field_(std::move(field)) {}

  // The text field of that name in the container, or in a clip of that name there; a native
  // field becomes a bitmap one when the fonts manager exists. None when there is no such field.
  static HudText find(const std::shared_ptr<platform::Container>& container, std::string_view name);

  void setText(const std::string& text) const;
  std::string text() const;
  void setVisible(bool on) const;
  bool visible() const;
  explicit operator bool() const { return field_ != nullptr; }
  const std::shared_ptr<platform::DisplayObject>& field() const { return field_; }

 private:
  std::shared_ptr<platform::DisplayObject> field_;
};

}  // namespace pelloria
