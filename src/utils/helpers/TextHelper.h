// Writes a text into a text field of the art, whether it is a bitmap or a native field.
#pragma once

#include <memory>
#include <string>

namespace platform {
class DisplayObject;
}

namespace pelloria {

class TextHelper {
 public:
  // The text of a bitmap or native text field; false (nothing written) for anything else.
  static bool setText(const std::shared_ptr<platform::DisplayObject>& field, const std::string& text);
  // The field's text; empty for anything that is not a text field.
  static std::string getText(const std::shared_ptr<platform::DisplayObject>& field);
};

}  // namespace pelloria
