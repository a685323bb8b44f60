// The view switcher by visibility: the key's object shown, the others hidden in place.
#include "utils/viewmanagers/ViewSwitcherVisibility.h"

#include "platform/display/Container.h"

namespace pelloria {

void ViewSwitcherVisibility::showView(const Key& key, int) {
  clear();
  if (container_) container_->setVisible(true);
  auto it = views_.find(key);
  if (it == views_.end() || !it->second) return;
  currentView_ = it->second;
  currentView_->setVisible(true);
}

void ViewSwitcherVisibility::clear() {
  for (auto& [key, view] : views_) {
    if (view) view->setVisible(false);
  }
  currentView_ = nullptr;
}

}  // namespace pelloria
