// The friends' high scores beside the level popups: the player's and the friends' best scores
// in one level, best first, three rows at a time; a friend's row sends them a life. Without a
// social-network connection it offers the connect button.
#pragma once

#include <memory>
#include <vector>

#include "screens/AbstractPopupScreen.h"
#include "screens/highscores/HighScoreContent.h"

namespace tarnquill {
class CustomButton;
class PixelListScrollView;
}  // namespace tarnquill

namespace pelloria {

class Friend;
class HighScoreCard;
class LevelProgress;

class HighScoresScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "highScoresScreenClip";
  // Card slots "highScoreItem0".. in "highScoresContainer": one before the view, three in it,
  // one after.
  static constexpr int SLOTS = 5;
  static constexpr int VISIBLE_ROWS = 3;

  using Rows = std::vector<std::shared_ptr<HighScoreContent>>;

  HighScoresScreen();
  ~HighScoresScreen() override;

  LevelProgress* levelProgress() const { return levelProgress_; }
  // Removes every row and builds them for that level.
  void setLevelProgress(LevelProgress* level);
  // The best-scores reply of that level came: the rows are rebuilt while the panel is on the
  // stage and shows that very level.
  void onHighScoresUpdated(int experiment, int level);
  // The row of that person, or none.
  std::shared_ptr<HighScoreContent> getHighScoreContent(const Friend* person) const;
  // Builds and sorts the rows, then refreshes the view.
  void updateContent();
  // The connect parts, the slots and the arrows.
  void updateView() override;
  // The list at its first row, then the popup's show.
  void show() override;

  const Rows& content() const { return content_; }
  int firstShownRow() const;
  tarnquill::PixelListScrollView* list() const { return list_.get(); }
  const std::vector<std::shared_ptr<HighScoreCard>>& cards() const { return cards_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowLeft() const { return arrowLeft_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowRight() const { return arrowRight_; }
  const std::shared_ptr<AnimatedCustomButton>& connectButton() const { return connectButton_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;

  void onArrowLeft();
  void onArrowRight();
  // Keeps the panel open: the friends' arrival asks for this level's scores; the connecting
  // popup shows.
  void onConnect();

 protected:
  void constructView() override;

 private:
  void updateArrows();
  void listenToFriends(bool on);

  LevelProgress* levelProgress_ = nullptr;
  Rows content_;
  std::vector<std::shared_ptr<HighScoreCard>> cards_;
  std::unique_ptr<tarnquill::PixelListScrollView> list_;
  std::shared_ptr<tarnquill::CustomButton> arrowLeft_;
  std::shared_ptr<tarnquill::CustomButton> arrowRight_;
  std::shared_ptr<AnimatedCustomButton> connectButton_;
  bool listeningToFriends_ = false;
};

}  // namespace pelloria
