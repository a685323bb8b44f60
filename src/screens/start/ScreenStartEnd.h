// The popup before and after every level: before it the title, the kind of limit, the stars
// earned, the score to beat, the booster slots and Play; after a win the stars, the cheese
// reward and the new trophies; after a loss its reason, and the request to friends after
// repeated losses. It also decides what follows a won level.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "screens/AbstractPopupScreen.h"
#include "utils/helpers/HudText.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class Booster;
class BoostContainer;
class LevelProgress;
class Restriction;
class ScoreStar;
class UserIcon;
class ViewSwitcherVisibility;

class ScreenStartEnd : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "startEndScreenClip";
  // The layouts.
  static constexpr int SCREEN_START = 0;
  static constexpr int SCREEN_END_WIN = 1;
  static constexpr int SCREEN_END_LOOSE = 2;
  // Frames between one won star and the next.
  static constexpr int STAR_DELAY_FRAMES = 4;
  // Levels of the first experiment below this number never get an advert.
  static constexpr int ADVERT_FREE_LEVELS = 8;
  // Losses of one level in a row from which friends are asked for help.
  static constexpr int LOSSES_TO_ASK = 3;
  // The map position from which the rate popup may be offered: the eighth level of the first
  // experiment.
  static constexpr int RATE_EXPERIMENT = 0;
  static constexpr int RATE_LEVEL = 7;
  static constexpr int STARS = 3;

  ScreenStartEnd();
  ~ScreenStartEnd() override;

  // Finds the parts and builds the slots, the stars, the kind icon and the layouts; once,
  // after construction.
  void init();

  // The level shown; rebuilds the offered boosters (free ones first) and refreshes.
  void setLevelProgress(LevelProgress* level);
  LevelProgress* levelProgress() const { return levelProgress_; }
  // The reason the loss layout shows.
  void setLooseRestriction(std::shared_ptr<Restriction> restriction);
  const std::shared_ptr<Restriction>& looseRestriction() const { return looseRestriction_; }

  // Refreshes the whole popup (also after a booster pack was bought in the info popup).
  void updateView() override;
  // The score line: the next star's score, a better friend's score or the player's own.
  void updateScores();
  // The interstitial has ended, or none was shown: the pressed button goes on.
  void onAdShown();
  // Ignored while the win sequence runs; otherwise the close button.
  void onBackKeyPressed(platform::Event& event) override;
  // Each showing starts afresh: the steps of an earlier one are dropped.
  void show() override;

  // What follows a won level; with startNext the player asked for the next level.
  void closeWinNextLevelLogic(bool startNext);

  // Levels 1 to 8 of the first experiment never show an interstitial.
  static bool levelAdmitsAdvert(const LevelProgress& level);

  // --- State ---
  int screenType() const;
  const std::vector<std::shared_ptr<Booster>>& availableBoosters() const { return availableBoosters_; }
  // The boosters of the active slots of the row in use, in slot order.
  std::vector<std::shared_ptr<Booster>> chosenBoosters() const;
  // The row in use: the two-slot row for exactly two boosters.
  const std::vector<std::shared_ptr<BoostContainer>>& slotsInUse() const;
  const std::array<std::shared_ptr<BoostContainer>, 3>& threeSlots() const { return threeSlots_; }
  const std::array<std::shared_ptr<BoostContainer>, 2>& twoSlots() const { return twoSlots_; }
  const LevelProgress* looseLevel() const { return looseLevel_; }
  int looseTimes() const { return looseTimes_; }
  bool showingAd() const { return showingAd_; }
  // The win layout waits for its stars, reward, buttons, trophies and the rate popup.
  bool isWinSequenceRunning() const { return winSequenceRunning_; }
  const std::array<std::shared_ptr<ScoreStar>, STARS>& stars() const { return stars_; }
  const std::shared_ptr<UserIcon>& friendIcon() const { return friendIcon_; }

  const std::shared_ptr<tarnquill::CustomButton>& startButton() const { return startButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& replayButton() const { return replayButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& replayCentreButton() const { return replayCentreButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& nextButton() const { return nextButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& infoButton() const { return infoButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& levelIconButton() const { return levelIconButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& tellFriendsButton() const { return tellFriendsButton_; }
  // A text of the popup by its field's name (tests, and the parts the code writes).
  HudText text(const std::string& name) const;
  std::shared_ptr<platform::DisplayObject> part(const std::string& name) const;

 protected:
  void constructView() override;
  // After the show animation: the win sequence, the lent hamster's picture, the loss count.
  void postUpdateView() override;
  void onShown() override;
  // The win layout stays blocked until its sequence has ended.
  void unblock() override;
  void preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) override;
  void postAnimationButtonLogic() override;

 private:
  struct Found;

  // Refresh steps.
  void updateStars();
  void updateBoosters();
  void hideRewards();
  void updateLooseParts();
  // The loss layout's reasons, texts and fly picture off on the other layouts.
  void hideLooseParts();
  void setScoreLine(const std::string& titleId, const std::string& value);
  void showLentHamster();
  void updateLooseStatistics();
  void askFriendsForHelp();

  // The win sequence.
  void startWinSequence();
  void showReward();
  void onRewardShown();
  void showWinButtons();
  void checkTrophies();
  void checkRatePopup();
  void finishWinSequence();
  // A frame-counted step of this showing; a later showing drops it.
  void afterFrames(int frames, void (ScreenStartEnd::*step)());

  // Buttons.
  void onPlay();
  void onInfo();
  void leavePopup();
  void hideAfterWallPost();
  bool isOnWin() const { return screenType() == SCREEN_END_WIN; }

  std::shared_ptr<platform::DisplayObject> child(const std::string& name) const;
  std::shared_ptr<BoostContainer> makeSlot(const std::string& name, int delay);

  LevelProgress* levelProgress_ = nullptr;
  std::vector<std::shared_ptr<Booster>> availableBoosters_;
  std::shared_ptr<Restriction> looseRestriction_;
  const LevelProgress* looseLevel_ = nullptr;
  int looseTimes_ = 0;
  bool showingAd_ = false;
  // The button whose press waits for the advert's end.
  std::shared_ptr<tarnquill::CustomButton> adButton_;
  bool winSequenceRunning_ = false;
  // Counts the showings: steps and callbacks of an earlier showing do nothing.
  uint64_t showing_ = 0;

  std::array<std::shared_ptr<BoostContainer>, 3> threeSlots_;
  std::array<std::shared_ptr<BoostContainer>, 2> twoSlots_;
  std::vector<std::shared_ptr<BoostContainer>> threeRow_;
  std::vector<std::shared_ptr<BoostContainer>> twoRow_;
  std::array<std::shared_ptr<ScoreStar>, STARS> stars_;
  std::shared_ptr<UserIcon> friendIcon_;
  std::shared_ptr<AnimatedViewManager> friendIconPart_;
  std::shared_ptr<AnimatedViewManager> cheeseReward_;
  std::shared_ptr<platform::Clip> cheeseNumberAnimation_;
  std::unique_ptr<ViewSwitcherVisibility> levelIcon_;

  std::shared_ptr<tarnquill::CustomButton> startButton_;
  std::shared_ptr<tarnquill::CustomButton> replayButton_;
  std::shared_ptr<tarnquill::CustomButton> replayCentreButton_;
  std::shared_ptr<tarnquill::CustomButton> nextButton_;
  std::shared_ptr<tarnquill::CustomButton> infoButton_;
  std::shared_ptr<tarnquill::CustomButton> levelIconButton_;
  std::shared_ptr<tarnquill::CustomButton> tellFriendsButton_;
  std::shared_ptr<AnimatedCustomButton> replayPart_;
  std::shared_ptr<AnimatedCustomButton> nextPart_;
  std::shared_ptr<AnimatedCustomButton> tellFriendsPart_;
  std::weak_ptr<AbstractPopupScreen> ratePopup_;
  std::unique_ptr<Found> found_;
  bool initDone_ = false;
};

}  // namespace pelloria
