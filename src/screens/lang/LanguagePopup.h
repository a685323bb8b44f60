// The language popup: five language buttons with a checkmark on the chosen one; OK switches
// the game to it and refreshes the screens that show texts.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class LanguagePopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "languageSelectScreenClip";
  static constexpr const char* CHECKMARK = "checkmark";

  struct Language {
    const char* buttonName;
    const char* locale;
  };
  // The buttons with their locale codes, in this order.
  static constexpr std::array<Language, 5> LANGUAGES{
      {{"btnEng", "eng"}, {"btnPt", "pt"}, {"btnEs", "es"}, {"btnUa", "ua"}, {"btnRus", "rus"}}};

  LanguagePopup();

  // The locale code of the selected button.
  std::string selectedLanguage() const;
  int selectedIndex() const { return selectedIndex_; }
  // Selects a button (out of range: ignored) and shows its checkmark.
  void selectLanguage(int index);
  // Re-localises after a change of language and shows the selected checkmark only.
  void updateView() override;

  const std::vector<std::shared_ptr<tarnquill::CustomButton>>& languageButtons() const { return languageButtons_; }
  const std::shared_ptr<AnimatedCustomButton>& okButton() const { return okButton_; }

 protected:
  void constructView() override;
  // OK sets the language and refreshes the screens before the popup closes.
  void preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) override;

 private:
  void updateCheckmarks();

  std::vector<std::shared_ptr<tarnquill::CustomButton>> languageButtons_;
  std::shared_ptr<AnimatedCustomButton> okButton_;
  int selectedIndex_ = 0;
};

}  // namespace pelloria
