// The view switcher by index: one view shown, the others hidden.
#include "utils/viewmanagers/ViewManagersSwitcher.h"

#include "platform/display/Clip.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

// Adding a view only stores it; showing one first hides the stored views, then makes the chosen
// one's component visible and remembers its manager.
ViewManagersSwitcher::ViewManagersSwitcher(std::shared_ptr<platform::Container> container)
    : container_(std::move(container)) {}

ViewManagersSwitcher::~ViewManagersSwitcher() = default;

void ViewManagersSwitcher::addView(std::shared_ptr<AbstractViewManager> view) { views_.push_back(std::move(view)); }

void ViewManagersSwitcher::showViewByIndex(int index, int) {
  clear();
  currentViewManager = nullptr;
  // currentViewManager is already null here, so a bad index leaves no current view as well as
  // nothing visible.
  if (index < 0 || index >= amount()) return;
  currentViewManager = views_[index];
  if (currentViewManager && currentViewManager->viewComponent) currentViewManager->viewComponent->setVisible(true);
}

void ViewManagersSwitcher::clear() {
  for (auto& view : views_) {
    if (view) view->setVisible(false);
  }
}

}  // namespace pelloria
