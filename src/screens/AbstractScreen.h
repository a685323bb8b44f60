// The base of screens and popups: screen types, the back key and the localisation of its texts.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "configs/ScreenConfigs.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace platform {
class Event;
}

namespace pelloria {

class AbstractScreen : public AbstractViewManager {
 public:
  // A mode of a screen: a small number or a text.
  using ScreenType = std::variant<int, std::string>;
  using DisplayObjects = std::vector<std::shared_ptr<platform::DisplayObject>>;

  // Shared by every screen and popup: the priority of the latest back-key registration.
  static inline int backKeyPriority = 0;

  // The clip is localised by the text list (when one is given) in the construction step,
  // before any subclass's own `constructView` runs.
  explicit AbstractScreen(std::shared_ptr<platform::Clip> clip, ScreenConfigs::TextList textList = {});
  ~AbstractScreen() override;

  // Registers (or replaces) the parts of a type.
  void addScreenType(const ScreenType& type, DisplayObjects objects);
  // Appends a part to a registered type; an unknown type is ignored.
  void addDisplayObjectToScreenType(const ScreenType& type, const std::shared_ptr<platform::DisplayObject>& object);
  // Hides the parts of every other type, shows this type's, then refreshes.
  virtual void setScreenType(const ScreenType& type);

  // Hears the back key on the stage, above every registration made before.
  void addKeyListener();
  void removeKeyListener();

  void onScreenShown() override;
  void onScreenHide() override;
  void hide() override;

  // The back key: by default cancelled, so nothing below hears it and the game does not quit.
  virtual void onBackKeyPressed(platform::Event& event);
  // Refresh before showing: re-localises after a change of language.
  virtual void updateView();

  const std::optional<ScreenType>& currentScreenType() const { return currentScreenType_; }
  int screenTypesAmount() const { return screenTypesAmount_; }
  bool isKeyListen() const { return isKeyListen_; }
  const std::string& language() const { return language_; }
  const std::string& localizationConfig() const { return localizationConfig_; }

  // Tests: the shared counter back to 0.
  static void resetBackKeyPriority() { backKeyPriority = 0; }

 protected:
  void constructView() override;
  // Any key on the stage; the back key goes to `onBackKeyPressed`.
  virtual void onKeyPress(platform::Event& event);
  // Cancels the key's default action and stops it for every further listener.
  void cancelBackPropagation(platform::Event& event);
  // Applies the text list to the clip and notes the language.
  virtual void doLocalization();

  std::map<ScreenType, DisplayObjects> screenComponents;

 private:
  void onRemovedFromStage();

  std::optional<ScreenType> currentScreenType_;
  int screenTypesAmount_ = 0;
  std::string language_;
  std::string localizationConfig_;
  bool isKeyListen_ = false;
  std::weak_ptr<platform::Stage> keyStage_;
};

}  // namespace pelloria
