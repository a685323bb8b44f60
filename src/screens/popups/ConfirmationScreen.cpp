// The yes-or-no popup base.
#include "screens/popups/ConfirmationScreen.h"

#include "platform/events/Event.h"

namespace pelloria {

// Turns the two buttons and the back key into a stored answer and an event. isConfirmed is set
// before the event goes out, so a listener can read it in its handler.
ConfirmationScreen::ConfirmationScreen(std::shared_ptr<platform::Clip> art, std::shared_ptr<platform::Clip> animation,
                                       ScreenConfigs::TextList textList)
    : AbstractPopupScreen(std::move(art), std::move(animation), textList) {}

void ConfirmationScreen::constructView() {
  AbstractPopupScreen::constructView();
  okButton_ = initAnimatedCustomButton("okButton", 0, [this](platform::Event&) { onOk(); });
  noButton_ = initAnimatedCustomButton("noButton", 1, [this](platform::Event&) { onNo(); });
}

void ConfirmationScreen::onOk() {
  isConfirmed = true;
  dispatchEvent(EVENT_CONFIRMED);
}

void ConfirmationScreen::onNo() {
  isConfirmed = false;
  dispatchEvent(EVENT_CANCEL);
}

void ConfirmationScreen::onBackKeyPressed(platform::Event& event) {
  cancelBackPropagation(event);
  // The virtual call lets a subclass's own No handling run for the back key too.
  onNo();
}

}  // namespace pelloria
