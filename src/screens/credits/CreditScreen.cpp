// The credits screen.
#include "screens/credits/CreditScreen.h"

#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {

// Leads both ways out of the credits, the clip's back button and the back key, into goBack(),
// which picks the next screen from the flag set through setBackStartScreen().
CreditScreen::CreditScreen() : AbstractScreen(popupArt(CLASS_NAME, "credits"), ScreenConfigs::creditsScreenTexts) {}

CreditScreen::~CreditScreen() = default;

void CreditScreen::constructView() {
  AbstractScreen::constructView();
  // Art without a "backButton" child leaves backButton_ null, and the back key is then the way
  // out.
  if (auto skin = viewComponent->getChildByNameAs<platform::Clip>("backButton")) {
    backButton_ = std::make_shared<tarnquill::CustomButton>(skin);
    backButton_->addEventListener(
        platform::Event::CLICK, platform::ListenerId{this, "CreditScreen::goBack"},
        [this](platform::Event&) { goBack(); }, lifeToken());
  }
}

void CreditScreen::onBackKeyPressed(platform::Event& event) {
  AbstractScreen::onBackKeyPressed(event);
  goBack();
}

void CreditScreen::goBack() {
  auto* screens = ScreenManager::instance;
  if (!screens) return;
  // The flag starts false, so the map is the default unless the opener set it.
  if (backStartScreen_) {
    screens->showProfileScreen();
  } else {
    screens->showMainScreen(false);
  }
}

}  // namespace pelloria
