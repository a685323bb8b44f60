// The card of a hamster on the upgrade screen: an upgrade card that also shows whether the
// hamster's tree of upgrades is open, and the animation of a hamster handed over.
#pragma once

#include "screens/upgrades/UpgradeCard.h"

namespace pelloria {

class Hamster;

class HamsterCard : public UpgradeCard {
 public:
  HamsterCard(std::shared_ptr<platform::Clip> clip, std::shared_ptr<platform::Clip> tree);
  ~HamsterCard() override;

  void updateView() override;
  std::shared_ptr<platform::Clip> stateView() const override { return photo_; }
  void showUnlockAnimation();
  void showTree();
  void hideTree();
  bool treeShown() const;

  Hamster* hamster() const;
  const std::shared_ptr<platform::Clip>& tree() const { return tree_; }
  const std::shared_ptr<platform::Clip>& arrowTree() const { return arrowTree_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;

 protected:
  void initCounterText() override;
  void initInfoButton() override;
  void updateCounterView() override;

 private:
  void updateTreeView();
  void onAnimationEnded() override;

  std::shared_ptr<platform::Clip> tree_;
  std::shared_ptr<platform::Clip> photo_;
  std::shared_ptr<platform::Clip> arrowTree_;
};

}  // namespace pelloria
