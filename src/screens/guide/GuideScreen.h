// The guide: a paged screen of every tutorial page the player has met; the page in the
// centre counts as seen.
#pragma once

#include <memory>
#include <vector>

#include "screens/AbstractScreen.h"

namespace tarnquill {
class CustomButton;
class PixelListScrollView;
}

namespace pelloria {

class GuidePage;
class Tutorial;

class GuideScreen : public AbstractScreen {
 public:
  static constexpr const char* CLASS_NAME = "infoScreen_new";
  static constexpr int SLOTS = 5;
  static constexpr int CENTRE_SLOT = 2;

  GuideScreen();
  ~GuideScreen() override;

  void setBackScreen(std::shared_ptr<AbstractViewManager> screen) { backScreen_ = std::move(screen); }
  const std::shared_ptr<AbstractViewManager>& backScreen() const { return backScreen_; }
  // Centres the page at that index at once.
  void showPage(int index);
  // Appends the tutorials met since, in the list's order; a page never leaves.
  void updateContent();
  void updateView() override;
  void onBackKeyPressed(platform::Event& event) override;

  const std::vector<Tutorial*>& content() const { return content_; }
  int currentPage() const;
  // The paged list of the slots: a swipe or an arrow slides it one page in half a second.
  tarnquill::PixelListScrollView* pageList() const { return list_.get(); }
  const std::vector<std::shared_ptr<GuidePage>>& pages() const { return pages_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowLeft() const { return arrowLeft_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowRight() const { return arrowRight_; }
  const std::shared_ptr<tarnquill::CustomButton>& doneButton() const { return doneButton_; }

 protected:
  void constructView() override;

 private:
  void refreshArrows();
  void markCentreSeen();
  void onPageMoved();
  void goBack();

  std::vector<Tutorial*> content_;
  std::vector<std::shared_ptr<GuidePage>> pages_;
  std::unique_ptr<tarnquill::PixelListScrollView> list_;
  std::shared_ptr<AbstractViewManager> backScreen_;
  std::shared_ptr<tarnquill::CustomButton> arrowLeft_;
  std::shared_ptr<tarnquill::CustomButton> arrowRight_;
  std::shared_ptr<tarnquill::CustomButton> doneButton_;
};

}  // namespace pelloria
