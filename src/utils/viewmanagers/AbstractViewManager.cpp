// The view base: the wrapped clip, its children, its visibility and its sounds.
#include "utils/viewmanagers/AbstractViewManager.h"

#include "system/AudioManager.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"

namespace pelloria {

// Wraps one clip and passes child, visibility and stage queries on to it, doing nothing or
// answering false when there is no clip. Construction has two steps: the constructor stores the
// clip, then setUp calls the virtual construction hook once. The stage comes from a slot shared by
// all views, and sounds go to the shared audio manager if there is one.
AbstractViewManager::AbstractViewManager(std::shared_ptr<platform::Clip> clip) : viewComponent(std::move(clip)) {}

AbstractViewManager::~AbstractViewManager() = default;

void AbstractViewManager::setUp() {
  if (setUpDone_) return;
  // Set before the hook runs, so a hook that calls setUp again does not start a second
  // construction.
  setUpDone_ = true;
  // A virtual call made in the base constructor would not reach the subclass, whose part does not
  // exist yet; hence this separate step.
  constructView();
}

void AbstractViewManager::constructView() {}

void AbstractViewManager::removeAllChildrenInClip(const std::shared_ptr<platform::Container>& container) {
  if (!container) return;
  while (container->numChildren() > 0) container->removeChildAt(0);
}

void AbstractViewManager::removeAllChildren() {
  // Goes through the virtual function, so a subclass that overrides the clearing of a container
  // changes this one too.
  if (viewComponent) removeAllChildrenInClip(viewComponent);
}

void AbstractViewManager::removeFromParent() {
  if (viewComponent && viewComponent->parent()) viewComponent->parent()->removeChild(viewComponent.get());
}

void AbstractViewManager::removeChild(const std::shared_ptr<platform::DisplayObject>& child) {
  // The parent check leaves a child alone that has meanwhile moved to another container.
  if (!viewComponent || !child || child->parent() != viewComponent.get()) return;
  viewComponent->removeChild(child.get());
}

void AbstractViewManager::addChild(const std::shared_ptr<platform::DisplayObject>& child, int position) {
  if (!viewComponent || !child) return;
  // TOP is only a marker and must not reach addChildAt as an index.
  if (position == TOP) {
    viewComponent->addChild(child);
  } else {
    viewComponent->addChildAt(child, position);
  }
}

void AbstractViewManager::hide() {
  if (viewComponent) viewComponent->setVisible(false);
}

void AbstractViewManager::show() {
  if (viewComponent) viewComponent->setVisible(true);
}

// Null once the stage is gone; the returned pointer keeps the stage alive while the caller holds
// it.
std::shared_ptr<platform::Stage> AbstractViewManager::stage() const { return applicationStage.lock(); }

void AbstractViewManager::onScreenShown() {}

void AbstractViewManager::onScreenHide() {}

void AbstractViewManager::playSound(const std::shared_ptr<platform::Sound>& sound) {
  if (AudioManager::instance) AudioManager::instance->playSfx(sound);
}

void AbstractViewManager::playMusic(const std::shared_ptr<platform::Sound>& sound, bool once) {
  if (AudioManager::instance) AudioManager::instance->playMusic(sound, 0, once);
}

// Asks the clip itself, unlike stage(), which can return a stage while the clip is detached.
bool AbstractViewManager::isOnStage() const { return viewComponent && viewComponent->stage() != nullptr; }

bool AbstractViewManager::visible() const { return viewComponent && viewComponent->visible(); }

void AbstractViewManager::setVisible(bool value) {
  if (viewComponent) viewComponent->setVisible(value);
}

}  // namespace pelloria
