// The number badge: a bitmap text of its amount, hidden at 0.
#include "screens/options/CounterTextView.h"

#include "fonts/AbstractFontsManager.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {

namespace {
// Writes a number or a text into the badge clip's text child, through a bitmap field where there
// is one and the native field otherwise. The stored amount also governs visibility: setAmount can
// hide the badge but not show it, and setVisible refuses to show it at 0.
constexpr const char* kCounterText = "counterText";
}

CounterTextView::CounterTextView(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {
  if (!viewComponent) return;
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  auto child = viewComponent->getChildByName(kCounterText);
  bitmapText_ = std::dynamic_pointer_cast<ZtTextField>(child);
  nativeText_ = std::dynamic_pointer_cast<platform::TextField>(child);
  if (nativeText_) {
    if (auto* fonts = AbstractFontsManager::instance) {
      if (auto replaced = fonts->replaceNativeTextField(nativeText_)) {
        bitmapText_ = replaced;
        // Dropped once replaced, so setText has a single field to write to.
        nativeText_ = nullptr;
      }
    }
  }
}

CounterTextView::~CounterTextView() = default;

void CounterTextView::setAmount(int value) {
  amount_ = value;
  setText(std::to_string(value));
  if (value == 0) AbstractViewManager::setVisible(false);
}

void CounterTextView::setText(const std::string& value) {
  if (bitmapText_) {
    bitmapText_->setText(value);
  } else if (nativeText_) {
    nativeText_->setText(value);
  }
}

// The amount starts at -1, so a badge given only a text can still be shown.
void CounterTextView::setVisible(bool value) { AbstractViewManager::setVisible(value && amount_ != 0); }

}  // namespace pelloria
