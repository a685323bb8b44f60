// One slot of the friends' high scores: the person's photo, name, place and score, and on a
// friend's row the button that sends them a life.
#pragma once

#include <any>
#include <memory>

#include "screens/highscores/HighScoreContent.h"
#include "tarnquill/utils/view/IListItem.h"
#include "utils/helpers/HudText.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class UserIcon;

class HighScoreCard : public AbstractViewManager, public tarnquill::IListItem {
 public:
  explicit HighScoreCard(std::shared_ptr<platform::Clip> clip);
  ~HighScoreCard() override;

  std::shared_ptr<platform::DisplayObject> getViewComponent() override;
  // The item is a std::shared_ptr<HighScoreContent>.
  void updateContent(const std::any& item, int slot) override;
  void onSwipeStarted() override {}
  // Sends the row's friend a life, alone, and shows the outcome.
  void sendLife();

  const std::shared_ptr<HighScoreContent>& row() const { return row_; }
  const std::shared_ptr<tarnquill::CustomButton>& sendLifeButton() const { return sendLifeButton_; }
  const std::shared_ptr<UserIcon>& playerIcon() const { return playerIcon_; }
  const std::shared_ptr<UserIcon>& friendIcon() const { return friendIcon_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;
  HudText text(const char* name) const;

 protected:
  void constructView() override;

 private:
  void setShown(const char* name, bool on) const;

  std::shared_ptr<HighScoreContent> row_;
  std::shared_ptr<tarnquill::CustomButton> sendLifeButton_;
  std::shared_ptr<UserIcon> playerIcon_;
  std::shared_ptr<UserIcon> friendIcon_;
  // Each showing of a row: a send's outcome that arrives after another row came is dropped.
  int showing_ = 0;
};

}  // namespace pelloria
