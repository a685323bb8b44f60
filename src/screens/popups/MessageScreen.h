// The message popup: a title and a text. Built, but the game never shows it.
#pragma once

#include <string>

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class MessageScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "infoScreenClip";

  MessageScreen();
  ~MessageScreen() override;

  void setInfo(const std::string& title, const std::string& text);

 protected:
  void constructView() override;
};

}  // namespace pelloria
