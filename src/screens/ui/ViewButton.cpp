// A plain button on one of a view's child clips.
#include "screens/ui/ViewButton.h"

#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

// Wraps a named child clip in a button and ties its click listener to the view's life token. The
// button is handed to the caller, and it is null when the view has no clip or no such child, so
// test it before use.
std::shared_ptr<tarnquill::CustomButton> makeViewButton(AbstractViewManager& view, const char* name,
                                                        std::function<void()> action) {
  if (!view.viewComponent) return nullptr;
  auto skin = view.viewComponent->getChildByNameAs<platform::Clip>(name);
  if (!skin) return nullptr;
  auto button = std::make_shared<tarnquill::CustomButton>(skin);
  // `action` must not be empty: calling an empty std::function throws at the click.
  button->addEventListener(
      platform::Event::CLICK, platform::ListenerId{&view, name},
      [action = std::move(action)](platform::Event&) { action(); }, view.lifeToken());
  return button;
}

}  // namespace pelloria
