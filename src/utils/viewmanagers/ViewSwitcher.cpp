// The view switcher by key: the key's object attached to the container, the others detached.
#include "utils/viewmanagers/ViewSwitcher.h"

#include "platform/display/Container.h"

namespace pelloria {

// Keeps display objects in a map and has at most one of them attached through showView, which
// detaches the stored ones before looking the key up. An unknown key therefore leaves the
// container without any stored object.
ViewSwitcher::ViewSwitcher(std::shared_ptr<platform::Container> container) : container_(std::move(container)) {}

ViewSwitcher::~ViewSwitcher() = default;

void ViewSwitcher::addView(std::shared_ptr<platform::DisplayObject> view, std::optional<Key> key) {
  // Only keyless objects advance the counter: the first gets 0, the second 1.
  if (!key) key = Key(count_++);
  views_[*key] = std::move(view);
}

void ViewSwitcher::addViewByName(const std::string& childName, std::optional<Key> key) {
  if (!container_) return;
  if (auto child = container_->getChildByName(childName)) addView(child, std::move(key));
}

void ViewSwitcher::showView(const Key& key, int index) {
  clear();
  auto it = views_.find(key);
  if (it == views_.end() || !it->second || !container_) return;
  currentView_ = it->second;
  if (index < 0) {
    container_->addChild(currentView_);
  } else {
    container_->addChildAt(currentView_, index);
  }
}

void ViewSwitcher::clear() {
  for (auto& [key, view] : views_) {
    // The parent check leaves an object alone once it has moved to another container.
    if (view && container_ && view->parent() == container_.get()) container_->removeChild(view.get());
  }
  currentView_ = nullptr;
}

}  // namespace pelloria
