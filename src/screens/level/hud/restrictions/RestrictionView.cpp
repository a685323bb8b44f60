// The laser-only limit view and the base of the limit views.
#include "screens/level/hud/restrictions/RestrictionView.h"

#include "platform/display/Clip.h"

namespace pelloria {

RestrictionView::RestrictionView(std::shared_ptr<platform::Clip> clip)
    : AbstractViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>()) {}

RestrictionView::~RestrictionView() = default;

void RestrictionView::setRestriction(Restriction* value) {
  restriction = value;
  updateView();
}

void RestrictionView::updateView() {}

void RestrictionView::onUpdate() {}

}  // namespace pelloria
