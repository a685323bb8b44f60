// The message popup.
#include "screens/popups/MessageScreen.h"

#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "screens/PopupArt.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

// Shows a title and a text on popup art whose buy button is hidden. setInfo writes straight into
// the text fields and keeps no copy, so a text set while there is no viewComponent is dropped.
MessageScreen::MessageScreen()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::buyBoosterScreenTexts) {}

MessageScreen::~MessageScreen() = default;

void MessageScreen::constructView() {
  AbstractPopupScreen::constructView();
  // The text list is the info popup's; this popup sells nothing.
  if (auto buy = viewComponent->getChildByName("buyButton")) buy->setVisible(false);
}

void MessageScreen::setInfo(const std::string& title, const std::string& text) {
  if (!viewComponent) return;
  // Each field is looked up separately, so art lacking one still gets the other.
  if (auto field = viewComponent->getChildByNameAs<platform::TextField>("titleText")) field->setText(title);
  if (auto field = viewComponent->getChildByNameAs<platform::TextField>("descriptionText")) field->setText(text);
}

}  // namespace pelloria
