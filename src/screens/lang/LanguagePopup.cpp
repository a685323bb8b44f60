// The language popup.
#include "screens/lang/LanguagePopup.h"

#include "system/SystemProperties.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "resources/StringsManager.h"
#include "screens/ScreenManager.h"
#include "screens/profiles/ProfileScreen.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

// Lets the player pick a language and puts it into effect on OK. constructView makes a button for
// each entry of LANGUAGES and preselects the current locale; a click then moves selectedIndex_ and
// the checkmark, without touching the game's texts. The OK press hands the chosen code to
// StringsManager and refreshes the open screens. One index serves both the buttons and LANGUAGES,
// so their order must stay the same.
LanguagePopup::LanguagePopup()
    : AbstractPopupScreen(tarnquill::ClassHelper::createClipByName(CLASS_NAME),
                          tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::languageScreenTexts) {}

void LanguagePopup::constructView() {
  AbstractPopupScreen::constructView();
  const std::string current = StringsManager::instance ? StringsManager::instance->currentLocale() : std::string();
  for (std::size_t i = 0; i < LANGUAGES.size(); ++i) {
    const int index = static_cast<int>(i);
    auto button = initButton(LANGUAGES[i].buttonName, [this, index](platform::Event&) { selectLanguage(index); });
    // A button that wasn't found is stored too, as null, so the positions still match LANGUAGES.
    languageButtons_.push_back(button);
    // If no entry matches the current locale, the index stays 0, which is "eng".
    if (current == LANGUAGES[i].locale) selectedIndex_ = index;
  }
  okButton_ = initAnimatedCustomButton("okButton", 1);
  updateCheckmarks();
}

std::string LanguagePopup::selectedLanguage() const {
  return LANGUAGES[static_cast<std::size_t>(selectedIndex_)].locale;
}

void LanguagePopup::selectLanguage(int index) {
  // Keeps selectedIndex_ within LANGUAGES, which selectedLanguage relies on when it reads the
  // array.
  if (index < 0 || index >= static_cast<int>(LANGUAGES.size())) return;
  selectedIndex_ = index;
  updateCheckmarks();
}

void LanguagePopup::updateView() {
  AbstractPopupScreen::updateView();
  updateCheckmarks();
}

void LanguagePopup::updateCheckmarks() {
  for (std::size_t i = 0; i < languageButtons_.size(); ++i) {
    const auto& button = languageButtons_[i];
    if (!button || !button->skin()) continue;
    if (auto mark = button->skin()->getChildByName(CHECKMARK)) mark->setVisible(static_cast<int>(i) == selectedIndex_);
    // The chosen language stands out on its own frames.
    button->setSelected(static_cast<int>(i) == selectedIndex_);
  }
}

void LanguagePopup::preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) {
  if (okButton_ && button == okButton_->button()) {
    // The locale changes before the screens are refreshed, so that they pick up the new texts.
    if (auto* strings = StringsManager::instance) strings->setLocale(selectedLanguage());
    if (auto* screens = ScreenManager::instance) {
      if (screens->screenOptions()) screens->screenOptions()->updateView();
      // The web builds refresh the map instead, once it exists.
      if (SystemProperties::platformId == 1 && screens->profileScreen) screens->profileScreen->updateView();
    }
  }
  AbstractPopupScreen::preAnimationButtonClick(button);
}

}  // namespace pelloria
