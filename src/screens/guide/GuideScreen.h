// The guide: a paged screen of every tutorial page the player has met; the page in the
// centre counts as seen.
#pragma once

#include <memory>
#include <vector>

#include "screens/AbstractScreen.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class GuidePage;
class Tutorial;

class GuideScreen : public AbstractScreen {
 public:
  static constexpr const char* CLASS_NAME = "infoScreen_new";
  static constexpr int SLOTS = 5;
  static constexpr int CENTRE_SLOT = 2;
  // Build pixels a swipe must cover to turn the page.
  static constexpr double SWIPE_DISTANCE = 60;

  GuideScreen();
  ~GuideScreen() override;

  void setBackScreen(std::shared_ptr<AbstractViewManager> screen) { backScreen_ = std::move(screen); }
  const std::shared_ptr<AbstractViewManager>& backScreen() const { return backScreen_; }
  // Centres the page at that index.
  void showPage(int index);
  // Appends the tutorials met since, in the list's order; a page never leaves.
  void updateContent();
  void updateView() override;
  void onBackKeyPressed(platform::Event& event) override;

  const std::vector<Tutorial*>& content() const { return content_; }
  int currentPage() const { return current_; }
  const std::vector<std::shared_ptr<GuidePage>>& pages() const { return pages_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowLeft() const { return arrowLeft_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowRight() const { return arrowRight_; }
  const std::shared_ptr<tarnquill::CustomButton>& doneButton() const { return doneButton_; }

 protected:
  void constructView() override;

 private:
  void refreshSlots();
  void refreshArrows();
  void markCentreSeen();
  void move(int delta);
  void goBack();

  std::vector<Tutorial*> content_;
  int current_ = 0;
  std::vector<std::shared_ptr<GuidePage>> pages_;
  std::shared_ptr<AbstractViewManager> backScreen_;
  std::shared_ptr<tarnquill::CustomButton> arrowLeft_;
  std::shared_ptr<tarnquill::CustomButton> arrowRight_;
  std::shared_ptr<tarnquill::CustomButton> doneButton_;
  double swipeStartX_ = 0;
  bool swiping_ = false;
};

}  // namespace pelloria
