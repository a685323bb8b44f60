// The level start and end popup.
#include "screens/start/ScreenStartEnd.h"

#include <algorithm>

#include "system/SystemProperties.h"
#include "data/DataTypes.h"
#include "data/achievements/AchievementsManager.h"
#include "data/boosters/Booster.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/fly/FlyType.h"
#include "data/hamster/Hamster.h"
#include "data/level/LevelProgress.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/restrictions/Restriction.h"
#include "data/tasks/TaskCollectable.h"
#include "data/tasks/TaskType.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "resources/StringsLibrary.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/rateup/RateUpPopup.h"
#include "screens/level/hud/scores/ScoreStar.h"
#include "screens/main/UserIcon.h"
#include "screens/start/BoostContainer.h"
#include "screens/start/LevelPopupHooks.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/EnumCodes.h"
#include "utils/viewmanagers/ViewSwitcherVisibility.h"

namespace pelloria {

using tarnquill::CustomButton;

namespace {

// Runs one popup in three layouts, start, win and loss, over one LevelProgress. init() finds and
// wraps the parts once, setLevelProgress() gathers the boosters, and updateView() resets the parts
// for the current layout once both are there. After a win a chain of timed steps leads from
// startWinSequence() to finishWinSequence() with the popup blocked, and showing_ makes steps of an
// earlier showing drop out. A press first goes through preAnimationButtonClick(), which may hide
// the popup; postAnimationButtonLogic() then picks the next screen from pressedButton.
constexpr const char* kStarSound = "sfx_star";
constexpr const char* kRewardSound = "sfx_bonus";

// Every text field of the popup the code reads or writes.
constexpr const char* kTexts[] = {"levelNumberText",    "scoreTextTitle",     "scoreText",        "boostersTitleText",
                                  "rewardText",         "cheeseText",         "cheeseNumberText", "tellFriendsText",
                                  "outOfBallsText",     "outOfTimeText",      "laserText",        "poisonText",
                                  "goalNotReachedText", "levelNotClearedText"};

// Pictures and holders the refresh shows and hides.
constexpr const char* kParts[] = {"starsBackground", "vozuvReward", "lifeLost",     "reasonOutOfBalls",
                                  "reasonOutOfTime", "reasonLaser", "reasonPoison", "reasonGoalNotReached",
                                  "hudImage",        "demoRunner",  "demoPsycho",   "demoWise",
                                  "levelIcon"};

// The loss reason's picture and text.
struct ReasonParts {
  RestrictionType::Kind type;
  const char* picture;
  const char* text;
};
// updateLooseParts() shows the row whose type equals the loss reason and hides the others, so a
// kind without a row shows neither picture nor text. The names of a new row belong in kParts and
// kTexts as well, so that init() keeps their handles.
constexpr ReasonParts kReasons[] = {{RestrictionType::TYPE_BALLS, "reasonOutOfBalls", "outOfBallsText"},
                                    {RestrictionType::TYPE_TIME, "reasonOutOfTime", "outOfTimeText"},
                                    {RestrictionType::TYPE_LASER, "reasonLaser", "laserText"},
                                    {RestrictionType::LOOSE_POISON, "reasonPoison", "poisonText"},
                                    {RestrictionType::LOOSE_GOAL, "reasonGoalNotReached", "goalNotReachedText"}};

// A missing string becomes empty text, so the label code below can join and set strings without
// checks of its own.
std::string orEmpty(const std::optional<std::string>& value) { return value.value_or(std::string()); }

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}

// Delayed steps carry this object as their owner, which is how killDelayedCallsOf(this) picks them
// out.
platform::ListenerId stepId(const void* owner) { return {owner, "ScreenStartEnd::step"}; }
tarnquill::ListenerId rewardShownId(const void* owner) { return {owner, "ScreenStartEnd::onRewardShown"}; }
tarnquill::ListenerId rateHiddenId(const void* owner) { return {owner, "ScreenStartEnd::onRateHidden"}; }

User* player() { return ProfileManager::currentUser; }

}  // namespace

// The text handles and inner parts found before any part is wrapped into an appear animation.
struct ScreenStartEnd::Found {
  std::map<std::string, HudText> texts;
  std::map<std::string, std::shared_ptr<platform::DisplayObject>> parts;
};

// found_ is made here and not in init(), because text() and part() read it without a null check.
ScreenStartEnd::ScreenStartEnd()
    : AbstractPopupScreen(popupArt(CLASS_NAME, "level popup"), tarnquill::ClassHelper::createClipByName(ANIMATION_TOP),
                          ScreenConfigs::startEndScreenTexts),
      found_(std::make_unique<Found>()) {}

ScreenStartEnd::~ScreenStartEnd() {
  // Delayed steps and the rate popup's listener hold a bare pointer to this object, so both are
  // withdrawn before it goes.
  platform::Tweener::killDelayedCallsOf(this);
  if (auto rate = ratePopup_.lock()) rate->removeEventListener(EVENT_HIDDEN, rateHiddenId(this));
}

void ScreenStartEnd::constructView() {
  AbstractPopupScreen::constructView();
  hideShade();
}

std::shared_ptr<platform::DisplayObject> ScreenStartEnd::child(const std::string& name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

// A name stored by init() gives the handle taken then, even if its field has since been wrapped.
// Any other name is searched for afresh on each call.
HudText ScreenStartEnd::text(const std::string& name) const {
  auto it = found_->texts.find(name);
  return it != found_->texts.end() ? it->second : HudText::find(viewComponent, name);
}

// A name stored with null is returned as null and not searched for again. Names outside kParts,
// such as "idleArt", go to child() each time.
std::shared_ptr<platform::DisplayObject> ScreenStartEnd::part(const std::string& name) const {
  auto it = found_->parts.find(name);
  return it != found_->parts.end() ? it->second : child(name);
}

std::shared_ptr<BoostContainer> ScreenStartEnd::makeSlot(const std::string& name, int delay) {
  return initCustomAnimatedViewManager<BoostContainer>(name, delay);
}

void ScreenStartEnd::init() {
  // A second run would wrap the parts again and add the slots to their rows twice.
  if (initDone_) return;
  initDone_ = true;
  // The two loops must come before the wrapping calls below; text() and part() then keep working
  // whatever the wrapping does to the display tree.
  for (const char* name : kTexts) found_->texts[name] = HudText::find(viewComponent, name);
  for (const char* name : kParts) found_->parts[name] = child(name);

  // The number is the slot's appear delay: with 1, 0 and 2, boosterButton2 comes first, then
  // boosterButton1, then boosterButton3.
  threeSlots_ = {makeSlot("boosterButton1", 1), makeSlot("boosterButton2", 0), makeSlot("boosterButton3", 2)};
  twoSlots_ = {makeSlot("boosterButton1a", 0), makeSlot("boosterButton2a", 1)};
  // The rows hold only slots that the art really has, so updateView() and updateBoosters() call
  // through them without a null check.
  for (const auto& slot : threeSlots_)
    if (slot) threeRow_.push_back(slot);
  for (const auto& slot : twoSlots_)
    if (slot) twoRow_.push_back(slot);

  for (int i = 0; i < STARS; ++i) {
    if (auto clip = viewComponent->getChildByNameAs<platform::Clip>("scorestar" + std::to_string(i + 1)))
      stars_[static_cast<size_t>(i)] = std::make_shared<ScoreStar>(clip);
  }

  if (auto clip = viewComponent->getChildByNameAs<platform::Clip>("levelIcon")) {
    levelIcon_ = std::make_unique<ViewSwitcherVisibility>(clip);
    levelIcon_->addViewByName("unlim", tarnquill::toCode(RestrictionType::TYPE_LASER));
    levelIcon_->addViewByName("puzzle", tarnquill::toCode(RestrictionType::TYPE_BALLS));
    levelIcon_->addViewByName("time", tarnquill::toCode(RestrictionType::TYPE_TIME));
    levelIconButton_ = initButton("levelIcon", [this](platform::Event&) { onInfo(); });
  }
  if (auto clip = viewComponent->getChildByNameAs<platform::Clip>("friendIcon")) {
    friendIcon_ = std::make_shared<UserIcon>(clip);
    friendIconPart_ = initAnimatedViewManager("friendIcon", 1);
  }

  auto startPart = initAnimatedCustomButton("startButton", 3);
  replayPart_ = initAnimatedCustomButton("replayButton", 1);
  auto replayCentrePart = initAnimatedCustomButton("replayButton1", 1);
  nextPart_ = initAnimatedCustomButton("nextButton", 2);
  auto infoPart = initAnimatedCustomButton("btnInfoIcon", 1, [this](platform::Event&) { onInfo(); });
  tellFriendsPart_ = initAnimatedCustomButton(
      "btnTellFriends", 0, [](platform::Event&) {}, true);
  // The plain buttons are kept beside their animated parts because the click handlers tell presses
  // apart by comparing these pointers with the pressed one. A button that the art lacks stays
  // null.
  startButton_ = startPart ? startPart->button() : nullptr;
  replayButton_ = replayPart_ ? replayPart_->button() : nullptr;
  replayCentreButton_ = replayCentrePart ? replayCentrePart->button() : nullptr;
  nextButton_ = nextPart_ ? nextPart_->button() : nullptr;
  infoButton_ = infoPart ? infoPart->button() : nullptr;
  tellFriendsButton_ = tellFriendsPart_ ? tellFriendsPart_->button() : nullptr;

  // The cheese text stays hidden until the reward has appeared; the amount has its own
  // appearance after that.
  AnimatedViewManager::DependentObject cheeseText;
  if (auto field = text("cheeseText").field()) cheeseText = field;
  cheeseReward_ = initAnimatedViewManager("cheeseReward", 0, cheeseText);
  if (auto field = text("cheeseNumberText").field()) cheeseNumberAnimation_ = initAnimatedDisplayObject(field);

  auto skinOf = [](const std::shared_ptr<CustomButton>& button) -> std::shared_ptr<platform::DisplayObject> {
    return button ? button->skin() : nullptr;
  };
  addScreenType(SCREEN_START, {text("boostersTitleText").field(), skinOf(infoButton_), part("levelIcon"),
                               skinOf(startButton_), part("starsBackground")});
  addScreenType(SCREEN_END_WIN, {part("starsBackground")});
  addScreenType(SCREEN_END_LOOSE, {part("lifeLost"), skinOf(replayCentreButton_)});
}

int ScreenStartEnd::screenType() const {
  const auto& type = currentScreenType();
  // Both an unset type and one that holds something other than an int count as the start layout.
  if (!type) return SCREEN_START;
  const int* number = std::get_if<int>(&*type);
  return number ? *number : SCREEN_START;
}

// ---- Content --------------------------------------------------------------------------------

void ScreenStartEnd::setLevelProgress(LevelProgress* level) {
  // The level is kept as a bare pointer, so it must live for as long as the popup uses it. Null
  // empties the booster list, and the popup's own part of updateView() is then skipped.
  levelProgress_ = level;
  availableBoosters_.clear();
  if (level && DataTypes::instance) {
    auto add = [this](const std::optional<std::vector<int>>& ids, bool free) {
      if (!ids) return;
      for (int id : *ids) {
        if (const BoosterType* type = DataTypes::instance->getBoosterType(id)) {
          availableBoosters_.push_back(std::make_shared<Booster>(type, free));
        } else {
          platform::trace("level popup: the level offers an unknown booster {}", id);
        }
      }
    };
    // Free boosters go in first and so take the first slots. An unknown id adds nothing, which can
    // also change the row: of three ids with one unknown, two boosters remain and slotsInUse()
    // picks the two-slot row.
    add(level->freeBoosters(), true);
    add(level->availableBoosters(), false);
  }
  updateView();
}

void ScreenStartEnd::setLooseRestriction(std::shared_ptr<Restriction> restriction) {
  looseRestriction_ = std::move(restriction);
}

const std::vector<std::shared_ptr<BoostContainer>>& ScreenStartEnd::slotsInUse() const {
  // Exactly two boosters have a row of their own; with 0, 1 or 3 the three-slot row is used, and
  // updateBoosters() leaves its spare slots hidden.
  return availableBoosters_.size() == 2 ? twoRow_ : threeRow_;
}

std::vector<std::shared_ptr<Booster>> ScreenStartEnd::chosenBoosters() const {
  std::vector<std::shared_ptr<Booster>> chosen;
  for (const auto& slot : slotsInUse()) {
    // The slot's own flag decides, not the user's saved selection. A hidden slot is left out even
    // if it still holds a booster from an earlier level.
    if (slot && slot->visible() && slot->isActive() && slot->booster()) chosen.push_back(slot->booster());
  }
  return chosen;
}

// ---- Refresh --------------------------------------------------------------------------------

void ScreenStartEnd::updateView() {
  AbstractPopupScreen::updateView();
  if (!initDone_ || !levelProgress_) return;
  LevelProgress& level = *levelProgress_;
  const int type = screenType();

  // Hidden on each refresh; in the start layout postUpdateView() may bring back the one that fits
  // the lent hamster.
  for (const char* name : {"demoRunner", "demoPsycho", "demoWise"}) setShown(part(name), false);
  if (nextPart_) nextPart_->setVisible(false);
  // The side Replay comes with the win sequence; the loss layout has the centred one.
  if (replayPart_) replayPart_->setVisible(false);

  text("levelNumberText").setText(orEmpty(StringsLibrary::getString("ssLevelText")) + " " + orEmpty(level.title()));
  if (levelIcon_) {
    const RestrictionType::Kind limit = level.restriction().type();
    const bool counted = limit == RestrictionType::TYPE_BALLS || limit == RestrictionType::TYPE_TIME;
    // Balls and time have icons of their own. Any other limit is shown with the view registered
    // under TYPE_LASER.
    levelIcon_->showView(tarnquill::toCode(counted ? limit : RestrictionType::TYPE_LASER));
    // Showing a view shows the icon too; only the start layout has it.
    setShown(part("levelIcon"), type == SCREEN_START);
  }
  updateStars();
  updateScores();
  if (type == SCREEN_START) {
    updateBoosters();
  } else {
    setShown(part("idleArt"), false);
    for (const auto& slot : threeRow_) slot->setVisible(false);
    for (const auto& slot : twoRow_) slot->setVisible(false);
  }
  // Runs for all layouts. In a win the reward parts come back step by step, from showReward() on.
  hideRewards();
  if (type == SCREEN_END_LOOSE) {
    updateLooseParts();
  } else {
    hideLooseParts();
  }
  if (tellFriendsButton_) {
    // Each refresh ticks the box again, so the wall post is on unless the player clears it. The
    // box itself stays hidden until showWinButtons().
    tellFriendsButton_->setSelected(true);
    tellFriendsPart_->setVisible(false);
    text("tellFriendsText").setVisible(false);
  }
}

void ScreenStartEnd::updateStars() {
  const int type = screenType();
  // Stars of the last refresh are cleared in every layout. In a win they stay hidden here, because
  // startWinSequence() brings them in one at a time.
  for (const auto& star : stars_)
    if (star) star->hide();
  setShown(part("starsBackground"), type != SCREEN_END_LOOSE);
  if (type != SCREEN_START || !levelProgress_) return;
  // The limit keeps the index inside stars_. A best result of 2 shows the first two stars at once,
  // without their animation.
  const int best = std::min(levelProgress_->maxStars(), STARS);
  for (int i = 0; i < best; ++i)
    if (const auto& star = stars_[static_cast<size_t>(i)]) star->showImmediately();
}

void ScreenStartEnd::setScoreLine(const std::string& title, const std::string& value) {
  text("scoreTextTitle").setText(title);
  text("scoreText").setText(value);
}

void ScreenStartEnd::updateScores() {
  if (!initDone_ || !levelProgress_) return;
  const LevelProgress& level = *levelProgress_;
  const int type = screenType();
  text("scoreTextTitle").setVisible(true);
  text("scoreText").setVisible(true);
  if (friendIconPart_) {
    // Hidden first, so that only the better-friend branch below leaves the icon on screen.
    friendIconPart_->hide();
    friendIconPart_->setVisible(false);
  }

  const auto& targets = level.targetScores();
  // While a star is missing, the start layout shows the next target: with 1 star and targets 1000,
  // 2000 and 3000 it shows targets[1], which is 2000. With all of them won it looks for a friend
  // with a better result, and failing that shows the player's own score.
  if (type == SCREEN_START && level.maxStars() < static_cast<int>(targets.size())) {
    setScoreLine(orEmpty(StringsLibrary::getString("noteNextStarText")),
                 std::to_string(targets[static_cast<size_t>(std::max(0, level.maxStars()))]));
  } else {
    User* user = player();
    std::shared_ptr<Friend> better =
        type == SCREEN_START && user ? user->getBetterFriendForLevel(level.experiment(), level.levelNumber()) : nullptr;
    if (better) {
      if (friendIconPart_) {
        friendIconPart_->setVisible(true);
        // If the popup isn't on screen yet, the icon is only made visible and its appearance isn't
        // started here.
        if (isShown) friendIconPart_->show();
      }
      if (friendIcon_) friendIcon_->setUser(better.get());
      setScoreLine(orEmpty(StringsLibrary::getString("noteTargetText")),
                   std::to_string(better->getHighScoresForLevel(level.experiment(), level.levelNumber())));
    } else {
      // The loss layout keeps "0" only for a moment: the switch below replaces the line for the
      // collecting tasks and hides it for TYPE_CLEAR.
      std::string value = "0";
      if (type == SCREEN_START) value = std::to_string(level.scores());
      if (type == SCREEN_END_WIN) value = std::to_string(level.currentScores());
      setScoreLine(orEmpty(StringsLibrary::getString("noteYourScoreText")), value);
    }
  }
  if (type != SCREEN_END_LOOSE) return;

  // The loss layout shows how far the task got.
  LevelManager* controller = LevelManager::instance;
  // The cast gives null for a task of another class, and the needed amount then reads "0".
  const auto* task = dynamic_cast<const TaskCollectable*>(&level.task());
  const std::string needed = task ? std::to_string(task->amount()) : std::string("0");
  switch (level.task().type()) {
    case TaskType::TYPE_COLLECT_FLIES: {
      const FlyType* fly =
          DataTypes::instance ? DataTypes::instance->getFlyTypeByExperimentId(level.experiment()) : nullptr;
      // The count comes from the running LevelManager, or is 0 without one. With 12 flies caught
      // and 20 needed the line reads "12/20".
      const int flies = controller ? controller->fliesCollected() : 0;
      setScoreLine(fly ? orEmpty(fly->hudTitleString()) : std::string(), std::to_string(flies) + "/" + needed);
      break;
    }
    case TaskType::TYPE_COLLECT_SCORES: {
      const int score = controller ? controller->scoresManager.scores() : 0;
      // Only the value is replaced; the title set above for the player's score stays.
      text("scoreText").setText(std::to_string(score) + "/" + needed);
      break;
    }
    case TaskType::TYPE_CLEAR:
      text("scoreTextTitle").setVisible(false);
      text("scoreText").setVisible(false);
      break;
  }
}

void ScreenStartEnd::updateBoosters() {
  text("boostersTitleText").setVisible(!availableBoosters_.empty());
  // A level without boosters shows a picture where the slots would stand, not an empty panel.
  setShown(part("idleArt"), availableBoosters_.empty());
  // Both rows are hidden before one is filled, because hiding a slot clears its active flag.
  // setBooster() must come after that to work the flag out again, and showing the slot then leaves
  // it alone.
  for (const auto& slot : threeRow_) slot->setVisible(false);
  for (const auto& slot : twoRow_) slot->setVisible(false);
  const auto& row = slotsInUse();
  for (size_t i = 0; i < row.size(); ++i) {
    if (i < availableBoosters_.size()) {
      row[i]->setBooster(availableBoosters_[i]);
      row[i]->setVisible(true);
    } else {
      // Drops a booster left from an earlier level; the slot itself is already hidden.
      row[i]->setBooster(nullptr);
    }
  }
}

void ScreenStartEnd::hideRewards() {
  text("rewardText").setVisible(false);
  if (cheeseReward_) {
    cheeseReward_->hide();
    cheeseReward_->setVisible(false);
  }
  setShown(part("vozuvReward"), false);
  text("cheeseText").setVisible(false);
  text("cheeseNumberText").setVisible(false);
  if (cheeseNumberAnimation_) {
    cheeseNumberAnimation_->gotoAndStop(1);
    cheeseNumberAnimation_->setVisible(false);
  }
}

void ScreenStartEnd::hideLooseParts() {
  for (const auto& r : kReasons) {
    setShown(part(r.picture), false);
    text(r.text).setVisible(false);
  }
  text("levelNotClearedText").setVisible(false);
  setShown(part("hudImage"), false);
}

void ScreenStartEnd::updateLooseParts() {
  // Without a given restriction the loss counts as a goal not reached.
  const RestrictionType::Kind reason = looseRestriction_ ? looseRestriction_->type() : RestrictionType::LOOSE_GOAL;
  for (const auto& r : kReasons) {
    setShown(part(r.picture), r.type == reason);
    text(r.text).setVisible(r.type == reason);
  }
  text("levelNotClearedText").setVisible(false);
  auto hudImage = std::dynamic_pointer_cast<platform::Container>(part("hudImage"));
  // Stays hidden unless the level's task is to collect flies, where it is shown again after its
  // picture has been replaced.
  setShown(hudImage, false);
  if (!levelProgress_) return;
  const LevelProgress& level = *levelProgress_;
  if (level.task().type() == TaskType::TYPE_CLEAR) {
    text("levelNotClearedText").setVisible(true);
  } else if (level.task().type() == TaskType::TYPE_COLLECT_FLIES && hudImage) {
    // The holder lasts from one refresh to the next, so without this the pictures would pile up in
    // it.
    hudImage->removeChildren();
    const FlyType* fly =
        DataTypes::instance ? DataTypes::instance->getFlyTypeByExperimentId(level.experiment()) : nullptr;
    if (fly && fly->hudInstanceName()) {
      if (auto picture = tarnquill::ClassHelper::createDisplayObjectByName(*fly->hudInstanceName()))
        hudImage->addChild(picture);
    }
    hudImage->setVisible(true);
  }
}

// ---- After the show animation ---------------------------------------------------------------

void ScreenStartEnd::show() {
  // The new number turns callbacks that remember the old one into no-ops, and the next line drops
  // the steps still waiting. Both are needed, since the answers to a wall post, an achievement or
  // the rate popup don't come through the Tweener.
  ++showing_;
  platform::Tweener::killDelayedCallsOf(this);
  // A win sequence or an advert cut off in the last showing would otherwise leave its flag set,
  // and the buttons and the back key would ignore the player in this one.
  winSequenceRunning_ = false;
  showingAd_ = false;
  adButton_.reset();
  AbstractPopupScreen::show();
}

void ScreenStartEnd::onShown() {
  // Set before the base call, so that an unblock() or postUpdateView() reached from there already
  // sees the sequence as running. A win without a level runs none.
  winSequenceRunning_ = isOnWin() && levelProgress_;
  AbstractPopupScreen::onShown();
  const int type = screenType();
  // These are the conditions under which leavePopup() shows an advert, so that one can be loaded
  // while the result is still on screen.
  if (SystemProperties::platformId == 1 && type != SCREEN_START && levelProgress_ &&
      levelAdmitsAdvert(*levelProgress_) && LevelPopupHooks::preloadInterstitialAd) {
    LevelPopupHooks::preloadInterstitialAd();
  }
}

void ScreenStartEnd::postUpdateView() {
  if (winSequenceRunning_) startWinSequence();
  if (screenType() == SCREEN_START) showLentHamster();
  updateLooseStatistics();
}

void ScreenStartEnd::unblock() {
  // Requests to unblock are dropped while the sequence runs; finishWinSequence() calls the base
  // version directly to get past this.
  if (winSequenceRunning_) return;
  AbstractPopupScreen::unblock();
}

void ScreenStartEnd::showLentHamster() {
  if (!levelProgress_) return;
  // Any other id leaves the three pictures hidden, including a negative one, which
  // closeWinNextLevelLogic() takes as no lent hamster.
  switch (levelProgress_->bonusHamsterId()) {
    case 1:
      setShown(part("demoRunner"), true);
      break;
    case 2:
      setShown(part("demoPsycho"), true);
      break;
    case 3:
      setShown(part("demoWise"), true);
      break;
    default:
      break;
  }
}

void ScreenStartEnd::updateLooseStatistics() {
  const int type = screenType();
  if (type == SCREEN_END_WIN) {
    looseTimes_ = 0;
    return;
  }
  if (type != SCREEN_END_LOOSE || !levelProgress_) return;
  // Counts losses in a row on one level: levels A, A, A give 1, 2, 3, while A, A, B give 1, 2, 1.
  // A win sets the count to 0. Asking doesn't reset it, so each further loss from LOSSES_TO_ASK on
  // asks again.
  looseTimes_ = looseLevel_ == levelProgress_ ? looseTimes_ + 1 : 1;
  looseLevel_ = levelProgress_;
  if (looseTimes_ >= LOSSES_TO_ASK) askFriendsForHelp();
}

void ScreenStartEnd::askFriendsForHelp() {
  // Read without a check because updateLooseStatistics(), which calls this, has already returned
  // if there is no level.
  const LevelProgress& level = *levelProgress_;
  const RestrictionType::Kind limit = level.restriction().type();
  // The request is worked out from a ball or time limit, so a level with another limit asks for
  // nothing.
  if (limit != RestrictionType::TYPE_BALLS && limit != RestrictionType::TYPE_TIME) return;
  const int booster = RestrictionType::getBoosterLevelForRestrictionType(limit);
  // One int carries the booster together with the experiment and level it is wanted for.
  const int item = MessageItemTypes::encodeBoosterLevelId(booster, level.experiment(), level.levelNumber());
  if (ScreenManager::instance) ScreenManager::instance->showAskFriendScreen(MessageTypes::REQUEST, item);
}

// ---- The win sequence -----------------------------------------------------------------------

void ScreenStartEnd::afterFrames(int frames, void (ScreenStartEnd::*step)()) {
  // The number is copied now and compared when the step runs, so a step left over from an earlier
  // showing does nothing. The life token passed below covers the other case, a popup that has been
  // destroyed.
  const uint64_t showing = showing_;
  auto run = [this, showing, step] {
    if (showing == showing_) (this->*step)();
  };
  // With no frames to wait for, the step runs inside this call, and with it perhaps the steps
  // after it. Callers therefore make afterFrames() their last action.
  if (frames <= 0) {
    run();
    return;
  }
  platform::Tweener::delayedCallFrames(frames, stepId(this), run, lifeToken());
}

void ScreenStartEnd::startWinSequence() {
  block();
  // The limit keeps the star index inside stars_, whatever the level reports.
  const int won = std::clamp(levelProgress_->currentStars(), 0, STARS);
  for (int n = 0; n < won; ++n) {
    auto star = stars_[static_cast<size_t>(n)];
    if (!star) continue;
    const uint64_t showing = showing_;
    auto appear = [this, showing, star] {
      if (showing != showing_) return;
      star->show();
      playSound(platform::Sound::create(kStarSound));
    };
    // The first star comes at once and the others follow at even gaps: with a delay of 10 frames,
    // three stars start at frames 0, 10 and 20.
    if (n == 0) {
      appear();
    } else {
      platform::Tweener::delayedCallFrames(STAR_DELAY_FRAMES * n, stepId(this), appear, lifeToken());
    }
  }
  const int starFrames = stars_[0] ? stars_[0]->framesToShown() : 0;
  // Waits one delay for each star won plus the length of a star's own animation, which is read
  // from the first star. With a delay of 10, three stars and 15 frames of animation that is 45
  // frames; with no star it is 15.
  afterFrames(STAR_DELAY_FRAMES * won + starFrames, &ScreenStartEnd::showReward);
}

void ScreenStartEnd::showReward() {
  const int cheese = levelProgress_ ? levelProgress_->currentCheese() : 0;
  // Without cheese a picture stands in for the reward. There is no appearance to wait for, so the
  // buttons follow at once.
  if (cheese <= 0) {
    setShown(part("vozuvReward"), true);
    showWinButtons();
    return;
  }
  text("rewardText").setVisible(true);
  text("cheeseNumberText").setText(std::to_string(cheese));
  playSound(platform::Sound::create(kRewardSound));
  // Without the reward's art no EVENT_SHOWN would come, and the sequence would stop here with the
  // popup still blocked, so the next step is called directly.
  if (!cheeseReward_) {
    onRewardShown();
    return;
  }
  const uint64_t showing = showing_;
  // The listener is added before the reward is started, so that an event sent at once is still
  // heard. It removes itself, so that a later showing of the reward doesn't run this step again.
  cheeseReward_->addEventListener(
      EVENT_SHOWN, rewardShownId(this),
      [this, showing](const tarnquill::EventArgs&) {
        cheeseReward_->removeEventListener(EVENT_SHOWN, rewardShownId(this));
        if (showing == showing_) onRewardShown();
      },
      lifeToken());
  // hideRewards() made the reward invisible as well as hiding it, so it must be made visible again
  // before its animation starts.
  cheeseReward_->setVisible(true);
  cheeseReward_->showWithDelay(0);
}

void ScreenStartEnd::onRewardShown() {
  text("cheeseText").setVisible(true);
  text("cheeseNumberText").setVisible(true);
  if (cheeseNumberAnimation_) {
    cheeseNumberAnimation_->setVisible(true);
    cheeseNumberAnimation_->gotoAndPlay(AnimatedViewManager::LABEL_APPEAR_START);
  }
  showWinButtons();
}

void ScreenStartEnd::showWinButtons() {
  // The box is offered only on the platform where leavePopup() reads its tick.
  if (SystemProperties::platformId == 3 && tellFriendsPart_) {
    text("tellFriendsText").setVisible(true);
    tellFriendsPart_->setVisible(true);
    tellFriendsPart_->showWithDelay(0);
  }
  // The lengths of both appearances are added up: 10 frames for Replay and 12 for Next put
  // checkTrophies() off by 22. A negative length counts as 0, so it can't shorten the wait for the
  // other button.
  int frames = 0;
  if (replayPart_) {
    replayPart_->setVisible(true);
    replayPart_->showWithDelay(0);
    frames += std::max(0, replayPart_->showingFrames());
  }
  if (nextPart_) {
    nextPart_->setVisible(true);
    nextPart_->showWithDelay(1);
    frames += std::max(0, nextPart_->showingFrames());
  }
  afterFrames(frames, &ScreenStartEnd::checkTrophies);
}

void ScreenStartEnd::checkTrophies() {
  std::vector<Achievement*> won;
  if (levelProgress_) won = AchievementsManager::instance().checkForNewAchievements(*levelProgress_);
  if (won.empty()) {
    checkRatePopup();
    return;
  }
  const uint64_t showing = showing_;
  AchievementsManager::instance().showAchievementsWon(std::move(won),
                                                      [this, alive = std::weak_ptr<void>(lifeToken()), showing] {
                                                        // The life token is tested first, because showing_
                                                        // is a member and can't be read once the popup is
                                                        // gone. The manager gets a plain callback without a
                                                        // token argument, so the callback carries its own.
                                                        if (alive.expired() || showing != showing_) return;
                                                        checkRatePopup();
                                                      });
}

void ScreenStartEnd::checkRatePopup() {
  ScreenManager* screens = ScreenManager::instance;
  User* user = player();
  // The null checks stand before the members they guard. An offer also needs the level RATE_LEVEL
  // of RATE_EXPERIMENT to have been played, and no mark of an earlier rating on the user or in
  // DataTypes.
  const bool offer = !RateUpPopup::disabled && screens && screens->ratePopup && user && !user->rated() &&
                     user->isLevelPlayed(RATE_EXPERIMENT, RATE_LEVEL) && DataTypes::instance &&
                     !DataTypes::instance->rated;
  std::shared_ptr<AbstractPopupScreen> rate = offer ? screens->showRatePopup() : nullptr;
  // Covers both the case without an offer and a rate popup that didn't open. In either case there
  // is no closing to wait for.
  if (!rate) {
    finishWinSequence();
    return;
  }
  // Held weakly, so that the handler and the destructor can take the listener off without keeping
  // the rate popup alive.
  ratePopup_ = rate;
  const uint64_t showing = showing_;
  rate->addEventListener(
      EVENT_HIDDEN, rateHiddenId(this),
      [this, showing](const tarnquill::EventArgs&) {
        if (auto popup = ratePopup_.lock()) popup->removeEventListener(EVENT_HIDDEN, rateHiddenId(this));
        ratePopup_.reset();
        if (showing == showing_) finishWinSequence();
      },
      lifeToken());
}

// Each path through the win sequence has to end here: until the flag is cleared, the buttons, the
// back key and unblock() do nothing of their own.
void ScreenStartEnd::finishWinSequence() {
  winSequenceRunning_ = false;
  AbstractPopupScreen::unblock();
}

// ---- Buttons --------------------------------------------------------------------------------

void ScreenStartEnd::onBackKeyPressed(platform::Event& event) {
  // Closing now would cut the sequence or the advert short, so the key press is used up here.
  if (winSequenceRunning_ || showingAd_) {
    cancelBackPropagation(event);
    return;
  }
  AbstractPopupScreen::onBackKeyPressed(event);
}

void ScreenStartEnd::preAnimationButtonClick(const std::shared_ptr<CustomButton>& button) {
  if (showingAd_ || winSequenceRunning_) return;
  // The pressed button is checked for null first, because a button that the art lacks is null in
  // its member too, and the two would compare equal.
  if (button && button == startButton_) {
    onPlay();
    return;
  }
  if (button &&
      (button == nextButton_ || button == closeButton || button == replayButton_ || button == replayCentreButton_)) {
    leavePopup();
    return;
  }
  AbstractPopupScreen::preAnimationButtonClick(button);
}

void ScreenStartEnd::onInfo() {
  if (showingAd_ || winSequenceRunning_ || !levelProgress_ || !ScreenManager::instance) return;
  ScreenManager::instance->showLevelTypeInfoScreen(*levelProgress_);
}

void ScreenStartEnd::onPlay() {
  User* user = player();
  if (!user || user->lives() <= 0) {
    // Without a life the buy-lives popup opens over this one, which stays for another try.
    pressedButton = nullptr;
    if (ScreenManager::instance) ScreenManager::instance->showBuyLivesScreen();
    return;
  }
  // The choice is read and handed over before hide(), while the slots still show what the player
  // picked. The game screen itself is opened later, in postAnimationButtonLogic().
  auto boosters = chosenBoosters();
  if (!boosters.empty() && LevelManager::instance) LevelManager::instance->useStartBoosters(boosters);
  hide();
}

void ScreenStartEnd::leavePopup() {
  const int type = screenType();
  if (type == SCREEN_START || !levelProgress_) {
    hide();
    return;
  }
  // On this platform a win either hides the popup at once or waits for the wall post; no advert
  // follows on this path.
  if (type == SCREEN_END_WIN && SystemProperties::platformId == 3) {
    if (tellFriendsButton_ && tellFriendsButton_->selected() && LevelPopupHooks::postOnWallLevel) {
      const uint64_t showing = showing_;
      // The popup stays open until the post reports back. The checks are those of checkTrophies(),
      // since the popup may be gone or shown anew by then.
      LevelPopupHooks::postOnWallLevel(*levelProgress_, [this, alive = std::weak_ptr<void>(lifeToken()), showing] {
        if (!alive.expired() && showing == showing_) hideAfterWallPost();
      });
    } else {
      hide();
    }
    return;
  }
  // Here the post isn't waited for, hence the null callback, and only the first win of a level is
  // posted.
  if (type == SCREEN_END_WIN && levelProgress_->isFirstTimePassed() && LevelPopupHooks::postOnWallLevel)
    LevelPopupHooks::postOnWallLevel(*levelProgress_, nullptr);
  if (SystemProperties::platformId == 1 && levelAdmitsAdvert(*levelProgress_)) {
    // Set before the hook is called, because onAdShown() may come back within that very call and
    // does nothing while the flag is false.
    showingAd_ = true;
    adButton_ = pressedButton;
    if (LevelPopupHooks::showInterstitialAd) {
      LevelPopupHooks::showInterstitialAd();
    } else {
      onAdShown();
    }
    return;
  }
  hide();
}

void ScreenStartEnd::hideAfterWallPost() {
  // The popup may have been closed while the post was under way, and then there is nothing to
  // hide.
  if (isShown) hide();
}

void ScreenStartEnd::onAdShown() {
  // A second report, or one for an advert that this popup didn't start, is ignored.
  if (!showingAd_) return;
  showingAd_ = false;
  // The press that started the advert goes on, whatever was tapped meanwhile.
  pressedButton = std::move(adButton_);
  adButton_.reset();
  hide();
}

void ScreenStartEnd::postAnimationButtonLogic() {
  auto button = pressedButton;
  ScreenManager* screens = ScreenManager::instance;
  // A popup hidden without a press has no button here, so no screen follows.
  if (!button || !levelProgress_ || !screens) return;
  LevelProgress& level = *levelProgress_;
  if (button == nextButton_) {
    // The flag tells whether the player asked for the next level: true from Next, false from
    // Close.
    closeWinNextLevelLogic(true);
  } else if (button == replayButton_ || button == replayCentreButton_) {
    screens->showStartLevelScreen(level);
  } else if (button == startButton_) {
    screens->showGameScreen(level);
  } else if (button == closeButton) {
    if (isOnWin()) {
      if (LevelPopupHooks::updateFriendsProgress) LevelPopupHooks::updateFriendsProgress();
      closeWinNextLevelLogic(false);
    } else {
      screens->showMainScreen(false);
    }
  }
}

bool ScreenStartEnd::levelAdmitsAdvert(const LevelProgress& level) {
  // Only the first levels of experiment 0 are kept free of adverts. If ADVERT_FREE_LEVELS were 5,
  // level 4 of that experiment would admit none, while its level 5 and level 1 of experiment 1
  // would.
  return !(level.experiment() == 0 && level.levelNumber() < ADVERT_FREE_LEVELS);
}

// ---- What follows a won level ---------------------------------------------------------------

void ScreenStartEnd::closeWinNextLevelLogic(bool startNext) {
  ScreenManager* screens = ScreenManager::instance;
  User* user = player();
  if (!screens || !user || !levelProgress_) return;
  LevelProgress& level = *levelProgress_;
  LevelProgress* next = user->getNextLevel(&level);

  // A hamster that this level makes available and that is still not bought.
  if (Hamster* hamster = user->getNewHamsterUnlocked(level.experiment(), level.levelNumber())) {
    // Unlocked before the comic is tried, so that the unlock holds whether or not the comic opens.
    hamster->unlock();
    const auto* type = hamster->hamsterType();
    if (type && type->unlockComicsClassName() && screens->showHamsterComics(*hamster, level)) return;
    // No comic was shown: go on as its end would, with the unlock kept.
    user->saveProfile(true);
    if (next) {
      screens->startLevel(*next);
    } else {
      screens->showMainScreen(false);
    }
    return;
  }

  // The first win of a level that lends a hamster.
  if (level.bonusHamsterId() >= 0 && level.isFirstTimePassed()) {
    if (Hamster* lent = user->getHamsterByType(level.bonusHamsterId())) {
      screens->showHamsterUnlockAnimation(*lent);
      screens->showUpgradeScreen();
      return;
    }
  }

  if (next) {
    // A next level not played before is led up to by the transition and the main screen. One
    // already played needs no transition and can start directly.
    if (!user->isLevelPlayed(next->experiment(), next->levelNumber())) {
      if (TutorialManager::instance) TutorialManager::instance->checkSpecificUpgradeTutorial();
      // startNext goes along with the transition, so that the choice between Next and Close isn't
      // lost when the main screen opens.
      screens->showLevelTransition(level, startNext);
      screens->showMainScreen(false);
    } else if (startNext) {
      screens->startLevel(*next);
    } else {
      screens->showMainScreen(false);
    }
    return;
  }

  // The last level of its experiment.
  const bool safeReached = user->isLevelPlayed(level.experiment(), User::SAFE_LEVEL);
  ExperimentProgress* experiment = user->getExperimentProgress(level.experiment());
  // The level is passed only while SAFE_LEVEL of this experiment hasn't been played, and null
  // otherwise. If no comic opens, the same condition decides whether the transition is shown
  // before the main screen.
  if (experiment && screens->showExperimentComicsEnd(*experiment, safeReached ? nullptr : &level)) return;
  if (!safeReached) screens->showLevelTransition(level, startNext);
  screens->showMainScreen(false);
}

}  // namespace pelloria
