// The settings toggles: each click flips a saved setting; the buttons show what is stored.
#include "utils/screens/SettingsComponent.h"

#include "system/SystemProperties.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {

// Wraps up to three clips of a container as toggle buttons and ties each to one stored setting. A
// click writes the opposite of the stored value and then refreshes all the buttons from the
// settings, so the buttons hold no state of their own that decides anything. With no container the
// three pointers stay null.
SettingsComponent::SettingsComponent(const std::shared_ptr<platform::Container>& container) {
  if (!container) return;
  soundButton = makeToggle(container, "btnSfx", &SettingsComponent::onSoundClick);
  musicButton = makeToggle(container, "btnMusic", &SettingsComponent::onMusicClick);
  colorBlindButton = makeToggle(container, "btnCbm", &SettingsComponent::onColorBlindClick);
  // Shows the stored values at once, before any click.
  updateButtonStates();
}

SettingsComponent::~SettingsComponent() = default;

std::shared_ptr<tarnquill::CustomButton> SettingsComponent::makeToggle(
    const std::shared_ptr<platform::Container>& container, const char* name, void (SettingsComponent::*onClick)()) {
  auto skin = container->getChildByNameAs<platform::Clip>(name);
  // A missing skin leaves the button pointer null, which updateButtonStates checks before each
  // use.
  if (!skin) return nullptr;
  auto button = std::make_shared<tarnquill::CustomButton>(skin, true);
  button->addEventListener(platform::Event::CLICK, this, onClick);
  return button;
}

void SettingsComponent::updateButtonStates() {
  // Sound and music are negated because their selected look stands for "off"; the colour setting
  // is passed as stored.
  if (soundButton) soundButton->setSelected(!SystemProperties::soundOn());
  if (musicButton) musicButton->setSelected(!SystemProperties::musicOn());
  if (colorBlindButton) colorBlindButton->setSelected(SystemProperties::blindMode());
}

void SettingsComponent::onSoundClick() {
  // The setting must be written before the refresh reads it back: with sound on, a click stores
  // off and the button turns selected.
  SystemProperties::setSoundOn(!SystemProperties::soundOn());
  updateButtonStates();
}

void SettingsComponent::onMusicClick() {
  SystemProperties::setMusicOn(!SystemProperties::musicOn());
  updateButtonStates();
}

void SettingsComponent::onColorBlindClick() {
  SystemProperties::setBlindMode(!SystemProperties::blindMode());
  updateButtonStates();
}

}  // namespace pelloria
