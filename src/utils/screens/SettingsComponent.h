// The sound, music and colour-hint toggles of the play screen and the map.
#pragma once

#include <memory>

#include "platform/core/Lifetime.h"

namespace platform {
class Container;
class Event;
}  // namespace platform

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class SettingsComponent : public platform::Lifetime {
 public:
  // Toggles on the container's children "btnSfx", "btnMusic" and "btnCbm", each if present.
  explicit SettingsComponent(const std::shared_ptr<platform::Container>& container);
  ~SettingsComponent() override;
  SettingsComponent(const SettingsComponent&) = delete;
  SettingsComponent& operator=(const SettingsComponent&) = delete;

  // Selected means: sound off, music off, colour hints on.
  void updateButtonStates();

  std::shared_ptr<tarnquill::CustomButton> soundButton;
  std::shared_ptr<tarnquill::CustomButton> musicButton;
  std::shared_ptr<tarnquill::CustomButton> colorBlindButton;

 private:
  void onSoundClick();
  void onMusicClick();
  void onColorBlindClick();
  std::shared_ptr<tarnquill::CustomButton> makeToggle(const std::shared_ptr<platform::Container>& container,
                                                      const char* name, void (SettingsComponent::*onClick)());
};

}  // namespace pelloria
