// The screen base: screen types, the back key on the stage and the localisation of the clip.
#include "screens/AbstractScreen.h"

#include <algorithm>

#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/input/Keyboard.h"
#include "resources/StringsManager.h"

namespace pelloria {

using platform::Event;

namespace {
// Gives screens their modes, the back key and localised texts. addKeyListener() raises the shared
// backKeyPriority and registers on the stage with that value, so the latest screen hears the key
// first; removeKeyListener() undoes both and runs on hiding, on leaving the stage and on
// destruction. Texts are applied in constructView() and again from updateView() once the language
// has changed.
platform::ListenerId keyId(const void* owner) { return {owner, "AbstractScreen::onKeyPress"}; }
platform::ListenerId removedId(const void* owner) { return {owner, "AbstractScreen::onRemovedFromStage"}; }

std::string currentLocale() {
  auto* strings = StringsManager::instance;
  return strings ? strings->currentLocale() : std::string();
}
}  // namespace

AbstractScreen::AbstractScreen(std::shared_ptr<platform::Clip> clip, ScreenConfigs::TextList textList)
    : AbstractViewManager(std::move(clip)), localizationConfig_(textList) {}

AbstractScreen::~AbstractScreen() {
  // Without this a dead screen would keep its share of the counter.
  removeKeyListener();
}

void AbstractScreen::constructView() {
  AbstractViewManager::constructView();
  if (!localizationConfig_.empty()) doLocalization();
}

void AbstractScreen::addScreenType(const ScreenType& type, DisplayObjects objects) {
  // Tested before the assignment creates the key, so replacing the parts of a known type does not
  // raise the amount.
  if (!screenComponents.count(type)) ++screenTypesAmount_;
  screenComponents[type] = std::move(objects);
}

void AbstractScreen::addDisplayObjectToScreenType(const ScreenType& type,
                                                  const std::shared_ptr<platform::DisplayObject>& object) {
  auto it = screenComponents.find(type);
  if (it == screenComponents.end()) return;
  it->second.push_back(object);
}

void AbstractScreen::setScreenType(const ScreenType& type) {
  // Hiding comes before showing because a part may belong to several types: one listed under 1 and
  // 2 is hidden by the list of 2, then shown again by setScreenType(1).
  for (auto& [other, objects] : screenComponents) {
    if (other == type) continue;
    for (auto& o : objects) {
      if (o) o->setVisible(false);
    }
  }
  auto it = screenComponents.find(type);
  if (it != screenComponents.end()) {
    for (auto& o : it->second) {
      if (o) o->setVisible(true);
    }
  }
  // An unregistered type also becomes current, with the parts of all registered types hidden. It
  // is set before updateView(), so overrides see the new type.
  currentScreenType_ = type;
  updateView();
}

void AbstractScreen::addKeyListener() {
  // A second registration would raise the counter while the stage keeps one listener.
  if (isKeyListen_) return;
  auto stage = this->stage();
  // A clip off the stage would never tell its removal and would keep the key for good.
  if (!stage || !isOnStage()) return;
  // From 0, a screen registers with 1 and a popup over it with 2; when the popup goes the counter
  // is 1 again, and the next popup gets 2.
  ++backKeyPriority;
  stage->addEventListener(
      Event::KEY_DOWN, keyId(this), [this](Event& e) { onKeyPress(e); }, lifeToken(), false, backKeyPriority);
  viewComponent->addEventListener(
      Event::REMOVED_FROM_STAGE, removedId(this), [this](Event&) { onRemovedFromStage(); }, lifeToken());
  keyStage_ = stage;
  isKeyListen_ = true;
}

void AbstractScreen::removeKeyListener() {
  if (!isKeyListen_) return;
  // The stage noted at registration is used, since the clip may have left it by now.
  if (auto stage = keyStage_.lock()) stage->removeEventListener(Event::KEY_DOWN, keyId(this));
  if (viewComponent) viewComponent->removeEventListener(Event::REMOVED_FROM_STAGE, removedId(this));
  keyStage_.reset();
  // The floor of 0 covers a counter that was reset while this screen was still registered.
  backKeyPriority = std::max(0, backKeyPriority - 1);
  isKeyListen_ = false;
}

void AbstractScreen::onRemovedFromStage() { removeKeyListener(); }

void AbstractScreen::onScreenShown() {
  AbstractViewManager::onScreenShown();
  addKeyListener();
}

void AbstractScreen::onScreenHide() {
  AbstractViewManager::onScreenHide();
  removeKeyListener();
}

void AbstractScreen::hide() {
  AbstractViewManager::hide();
  removeKeyListener();
}

void AbstractScreen::onKeyPress(Event& event) {
  if (event.keyCode == platform::Keyboard::BACK) onBackKeyPressed(event);
}

void AbstractScreen::onBackKeyPressed(Event& event) { cancelBackPropagation(event); }

void AbstractScreen::cancelBackPropagation(Event& event) {
  event.preventDefault();
  event.stopImmediatePropagation();
}

void AbstractScreen::updateView() {
  if (language_ != currentLocale()) doLocalization();
}

void AbstractScreen::doLocalization() {
  if (viewComponent && !localizationConfig_.empty())
    ScreenConfigs::changeAllTextFields(viewComponent, localizationConfig_);
  // Noted even when there were no texts to change, so updateView() does not come back here until
  // the language changes.
  language_ = currentLocale();
}

}  // namespace pelloria
