// A page slot of the guide: shows the page of one tutorial already met.
#pragma once

#include <any>
#include <memory>

#include "tarnquill/utils/view/IListItem.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Tutorial;

class GuidePage : public AbstractViewManager, public tarnquill::IListItem {
 public:
  explicit GuidePage(std::shared_ptr<platform::Clip> slot);
  ~GuidePage() override;

  std::shared_ptr<platform::DisplayObject> getViewComponent() override;
  // Shows the page of a tutorial (a Tutorial*); the list hides a slot without one.
  void updateContent(const std::any& item, int slot) override;
  // Nothing to do when a swipe starts: the pages are pictures.
  void onSwipeStarted() override {}
  Tutorial* tutorial() const { return tutorial_; }

 private:
  Tutorial* tutorial_ = nullptr;
};

}  // namespace pelloria
