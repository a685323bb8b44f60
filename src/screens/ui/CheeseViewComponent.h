// The cheese counter laid over a screen's art: the player's balance, and the way to the shop
// where its screen allows it.
#pragma once

#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class AbstractScreen;
class User;

class CheeseViewComponent : public AbstractViewManager {
 public:
  static constexpr const char* NUMBER_TEXT = "numberText";
  static constexpr const char* TAP_SOUND = "sfx_btnTapped01";

  // With a parent screen a tap opens the shop, which returns to that screen; without one the
  // counter takes no taps. Binds to the player record now if one exists.
  CheeseViewComponent(std::shared_ptr<platform::Clip> clip, AbstractScreen* parentScreen = nullptr);
  ~CheeseViewComponent() override;

  // Binds to the player record if not yet bound, then writes the balance.
  void updateView();
  AbstractScreen* parentScreen() const { return parentScreen_; }
  const std::shared_ptr<platform::DisplayObject>& numberText() const { return numberText_; }

 private:
  void bind();
  void onTap();

  AbstractScreen* parentScreen_;
  std::shared_ptr<platform::DisplayObject> numberText_;
  User* user_ = nullptr;
  std::weak_ptr<void> userAlive_;
};

}  // namespace pelloria
