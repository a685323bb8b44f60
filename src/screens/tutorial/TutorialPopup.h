// The tutorial popup: one tutorial page with the tutorial's own shade, before a level, on a
// hamster's first gadget press, and over the map for the guided first upgrade.
#pragma once

#include <memory>

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class Tutorial;

class TutorialPopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "tutorailScreen";

  TutorialPopup();
  ~TutorialPopup() override;

  // The tutorial shown; refreshes.
  void setTutorial(Tutorial* tutorial);
  Tutorial* tutorial() const { return tutorial_; }
  void updateView() override;

  const std::shared_ptr<AnimatedCustomButton>& okButton() const { return okButton_; }
  // The hamster page's own OK button, while its page is shown.
  const std::shared_ptr<tarnquill::CustomButton>& pageOkButton() const { return pageOkButton_; }
  // The shade in use: the animation's own or the tutorial's.
  std::shared_ptr<platform::DisplayObject> shadeInUse() const;
  bool customShadeInUse() const { return customShade_ != nullptr; }

 protected:
  void constructView() override;
  void onShown() override;
  void onHidden() override;

 private:
  void updateShade();
  void dropPageOkButton();

  Tutorial* tutorial_ = nullptr;
  std::shared_ptr<AnimatedCustomButton> okButton_;
  std::shared_ptr<tarnquill::CustomButton> pageOkButton_;
  std::shared_ptr<platform::Container> item_;
  std::shared_ptr<platform::DisplayObject> defaultShade_;
  std::shared_ptr<platform::DisplayObject> customShade_;
  // The class of the custom shade in use.
  std::string customShadeClass_;
};

}  // namespace pelloria
