// A page slot of the guide.
#include "screens/guide/GuidePage.h"

#include "data/tutorial/Tutorial.h"
#include "platform/display/Clip.h"
#include "screens/tutorial/TutorialPage.h"

namespace pelloria {

// Puts a tutorial's own page clip into this slot, or empties the slot when the item holds no
// tutorial.
GuidePage::GuidePage(std::shared_ptr<platform::Clip> slot) : AbstractViewManager(std::move(slot)) {}

GuidePage::~GuidePage() = default;

std::shared_ptr<platform::DisplayObject> GuidePage::getViewComponent() { return viewComponent; }

void GuidePage::updateContent(const std::any& item, int) {
  const auto* held = std::any_cast<Tutorial*>(&item);
  Tutorial* tutorial = held ? *held : nullptr;
  if (!viewComponent) return;
  // The same tutorial is not enough to skip the work: its clip can have only one parent, so
  // another slot may have taken it since. Then it is added here again.
  if (tutorial == tutorial_ &&
      (!tutorial || (TutorialPage::clip(*tutorial) && TutorialPage::clip(*tutorial)->parent() == viewComponent.get())))
    return;
  tutorial_ = tutorial;
  removeAllChildren();
  if (!tutorial) return;
  auto page = TutorialPage::clip(*tutorial);
  if (!page) return;
  // The pointing arrow belongs to the popup's first showing only.
  if (auto arrow = page->getChildByName("tut_arrow")) page->removeChild(arrow.get());
  page->setVisible(true);
  addChild(page);
}

}  // namespace pelloria
