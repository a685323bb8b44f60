// The screen text lists: which text fields of a piece of art show which string-table texts.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "configs/ScreenTextLists.h"

namespace platform {
class Container;
class DisplayObject;
}

namespace pelloria {

class ScreenConfigs : public ScreenTextLists {
 public:
  // Parses the list anew and applies it to the clip; no list, nothing.
  static void changeAllTextFields(const std::shared_ptr<platform::Container>& clip, TextList list);
  // Applies a list parsed once by the caller: each listed field gets the text of its id and
  // becomes a bitmap text field.
  static void changeAllTextFieldsByConfig(const std::shared_ptr<platform::Container>& clip, const nlohmann::json& list);
  // Puts the current language's version of a picture that carries words into the container.
  static void translatePicture(const std::shared_ptr<platform::Container>& container, const std::string& prefix);
};

}  // namespace pelloria
