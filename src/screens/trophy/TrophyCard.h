// A slot of the trophies screen: one trophy's title, description, and its reward or won marks.
#pragma once

#include <any>
#include <memory>

#include "tarnquill/utils/view/IListItem.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Achievement;

class TrophyCard : public AbstractViewManager, public tarnquill::IListItem {
 public:
  explicit TrophyCard(std::shared_ptr<platform::Clip> slot);
  ~TrophyCard() override;

  std::shared_ptr<platform::DisplayObject> getViewComponent() override;
  // Shows a trophy (an Achievement*), its won state as it is now.
  void updateContent(const std::any& item, int slot) override;
  void onSwipeStarted() override {}

  Achievement* trophy() const { return trophy_; }

 private:
  Achievement* trophy_ = nullptr;
};

}  // namespace pelloria
