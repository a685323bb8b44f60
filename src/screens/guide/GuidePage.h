// A page slot of the guide: shows the page of one tutorial already met.
#pragma once

#include <memory>
#include <vector>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Tutorial;

class GuidePage : public AbstractViewManager {
 public:
  explicit GuidePage(std::shared_ptr<platform::Clip> slot);
  ~GuidePage() override;

  const std::shared_ptr<platform::Clip>& getViewComponent() const { return viewComponent; }
  // Shows the page at that place of the content; a slot without a page hides.
  void updateContent(const std::vector<Tutorial*>& content, int index);
  // Nothing to do when a swipe starts: the pages are pictures.
  void onSwipeStarted() {}
  Tutorial* tutorial() const { return tutorial_; }

 private:
  Tutorial* tutorial_ = nullptr;
};

}  // namespace pelloria
