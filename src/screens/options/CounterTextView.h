// The small number badge of buttons and cards, hidden while its number is 0.
#pragma once

#include <memory>
#include <string>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace platform {
class TextField;
}

namespace pelloria {

class ZtTextField;

class CounterTextView : public AbstractViewManager {
 public:
  // The clip takes no pointer input; its "counterText" becomes a bitmap text field.
  explicit CounterTextView(std::shared_ptr<platform::Clip> clip);
  ~CounterTextView() override;

  int amount() const { return amount_; }
  // Shows the number; 0 hides the badge (another number does not show it again).
  void setAmount(int value);
  // Shows a text without changing the amount.
  void setText(const std::string& value);
  // Visible only when asked and the amount is not 0.
  void setVisible(bool value) override;

  const std::shared_ptr<ZtTextField>& bitmapText() const { return bitmapText_; }

 private:
  int amount_ = -1;
  std::shared_ptr<ZtTextField> bitmapText_;
  // Kept when no bitmap font matches the field.
  std::shared_ptr<platform::TextField> nativeText_;
};

}  // namespace pelloria
