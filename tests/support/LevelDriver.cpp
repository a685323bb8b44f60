// The headless level driver.
#include "LevelDriver.h"

#include "GameStatics.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "data/EmbeddedFiles.h"
#include "system/PlatformHooks.h"
#include "data/DataHooks.h"
#include "data/DataTypeFBClasses.h"
#include "data/DataTypes.h"
#include "data/achievements/AchievementsManager.h"
#include "data/boosters/Booster.h"
#include "data/level/LevelProgress.h"
#include "data/level/LevelResources.h"
#include "data/level/LevelsData.h"
#include "data/restrictions/Restriction.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "game/balls/BallBonusTypes.h"
#include "game/balls/DesaturatableClip.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/other/DesaturatorBall.h"
#include "game/balls/other/SpikeBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/balls/shoot/ColorBomb.h"
#include "game/balls/shoot/RainbowBall.h"
#include "game/balls/special/Ball8.h"
#include "game/balls/special/CaltrapBall.h"
#include "game/balls/special/FixedBall.h"
#include "game/balls/special/IceBall.h"
#include "game/balls/special/MetalBall.h"
#include "game/balls/special/PoisonBall.h"
#include "game/balls/special/SnowBall.h"
#include "game/balls/special/StoneBall.h"
#include "game/gamefield/GameField.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"
#include "tarnquill/utils/EnumCodes.h"
#include "platform/timeline/ClassRegistry.h"
#include "screens/ScreenManager.h"
#include "ArtCheck.h"
#include "game/movers/MoversManager.h"

namespace pelloria::test {
namespace {

// The manual clock starts from this fixed value in each driver, so play never depends on the time
// of the machine it runs on.
constexpr int64_t kStartWall = 1'700'000'000'000;

// Turns one letter of a test's field text into the cell data of a level file; letterOf goes the
// other way. Only r and g have a lower-case form here, so a text printed by letterOf is not always
// valid input. O and Q have no cell data at all: build() puts those balls into the queue itself.
nlohmann::json cellOf(char c) {
  using nlohmann::json;
  switch (c) {
    case 'R':
      return {{"type", 1}, {"color", 5}, {"item", 0}};
    case 'G':
      return {{"type", 1}, {"color", 3}, {"item", 0}};
    case 'B':
      return {{"type", 1}, {"color", 2}, {"item", 0}};
    case 'Y':
      return {{"type", 1}, {"color", 10}, {"item", 0}};
    case 'r':
      return {{"type", 8}, {"color", 5}, {"item", 0}};
    case 'g':
      return {{"type", 8}, {"color", 3}, {"item", 0}};
    case '3':
      return {{"type", 9}, {"color", 5}, {"item", 0}};
    case 'K':
      // The three bonus letters share colour 5 with R, so in a test they group with R cells by
      // colour.
      return {{"type", 1}, {"color", 5}, {"item", BallBonusTypes::KEY}};
    case 'W':
      return {{"type", 1}, {"color", 5}, {"item", BallBonusTypes::FLY}};
    case 'U':
      return {{"type", 1}, {"color", 5}, {"item", BallBonusTypes::SPEED_UP}};
    case 'S':
      return {{"type", 2}};
    case 'M':
      return {{"type", 3}};
    case 'D':
      return {{"type", 4}};
    case 'N':
      return {{"type", 5}};
    case 'F':
      return {{"type", 6}};
    case 'X':
      return {{"type", 7}};
    case 'C':
      return {{"type", 12}};
    case '8':
      return {{"type", 13}};
    case 'I':
      return {{"type", 14}};
    case 'P':
      return {{"type", 16}, {"counter", 3}};
    case 'A':
      return {{"type", 11}};  // a rainbow (first balls only)
    default:
      // A null value stands for an empty cell; '.' and each letter without a case end up here.
      return json();
  }
}

// The first cast that matches decides the letter, so a class derived from another one in this
// chain has to be tested before its base.
char letterOf(const Ball* ball) {
  if (!ball) return '.';
  if (const auto* c = dynamic_cast<const ColorBall*>(ball)) {
    const int left = c->getRemovesLeft();
    // The bonus is looked at before the colour and the removals, so a ball printed as K, W or U
    // shows neither of them.
    if (c->bonusType == BallBonusTypes::KEY) return 'K';
    if (c->bonusType == BallBonusTypes::FLY) return 'W';
    if (c->bonusType == BallBonusTypes::SPEED_UP) return 'U';
    char base = '?';
    switch (c->color) {
      case 5:
        base = 'R';
        break;
      case 3:
        base = 'G';
        break;
      case 2:
        base = 'B';
        break;
      case 10:
        base = 'Y';
        break;
      default:
        // A colour without a letter of its own still gets a printable one counted from 'a': colour
        // 4 gives 'e'.
        base = static_cast<char>('a' + c->color);
        break;
    }
    // Three or more removals left print as '3' whatever the colour; two print the lower-case
    // letter, so colour 5 goes from '3' to 'r' to 'R' as it is hit.
    if (left >= 3) return '3';
    if (left == 2) return static_cast<char>(std::tolower(base));
    return base;
  }
  if (dynamic_cast<const StoneBall*>(ball)) return 'S';
  if (dynamic_cast<const MetalBall*>(ball)) return 'M';
  if (dynamic_cast<const DesaturatorBall*>(ball)) return 'D';
  if (dynamic_cast<const SnowBall*>(ball)) return 'N';
  if (dynamic_cast<const FixedBall*>(ball)) return 'F';
  if (dynamic_cast<const SpikeBall*>(ball)) return 'X';
  if (dynamic_cast<const CaltrapBall*>(ball)) return 'C';
  if (dynamic_cast<const Ball8*>(ball)) return '8';
  if (dynamic_cast<const IceBall*>(ball)) return 'I';
  if (dynamic_cast<const PoisonBall*>(ball)) return 'P';
  if (dynamic_cast<const ColorBomb*>(ball)) return 'Q';
  if (dynamic_cast<const Bomb*>(ball)) return 'O';
  if (dynamic_cast<const RainbowBall*>(ball)) return 'A';
  return '?';
}

}  // namespace

// ---- Recording screens -----------------------------------------------------------------------

void RecordingLevelScreens::showWinScreen(LevelProgress&) { calls.push_back("win"); }

// Records the restriction's code, or -1 when there is no reason. outcome() reads the number back
// from behind the five characters of "lost ", so the two must change together.
void RecordingLevelScreens::showLostScreen(LevelProgress&, const std::shared_ptr<Restriction>& reason) {
  calls.push_back("lost " + std::to_string(reason ? tarnquill::toCode(reason->type()) : -1));
}

// Marks the tutorial active and hands back a dispatcher the recorder keeps, so no real popup is
// needed.
tarnquill::CallbackEventDispatcher* RecordingLevelScreens::showTutorialPopup(Tutorial& tutorial) {
  calls.push_back("tutorial " + std::to_string(tutorial.id()));
  tutorial.setActive(true);
  return &tutorialPopup;
}

// Unlike showTutorialPopup, this leaves the tutorial itself untouched.
tarnquill::CallbackEventDispatcher* RecordingLevelScreens::showCustomTutorialPopup(TutorialStartLevelCustom& tutorial) {
  calls.push_back("customTutorial");
  (void)tutorial;
  return &customTutorialView;
}

// ---- Files -------------------------------------------------------------------------------------

nlohmann::json LevelDriver::levelFile(const LevelSpec& spec) {
  // Starts from the test's own JSON, so a spec can add any further key; the field, and the first
  // balls if given, are written over it afterwards.
  nlohmann::json file = spec.file;
  // A field stands still unless the test asks for scrolling. Writing a key also works on a null
  // value, which nlohmann::json turns into an object.
  if (!file.contains("scrollSpeed")) file["scrollSpeed"] = 0;
  nlohmann::json rows = nlohmann::json::array();
  for (const std::string& text : spec.rows) {
    nlohmann::json row = nlohmann::json::array();
    for (int x = 0; x < GameField::ROW_LENGTH; ++x) {
      // Rows shorter than the field are filled up with empty cells, and letters beyond ROW_LENGTH
      // are dropped.
      row.push_back(cellOf(x < static_cast<int>(text.size()) ? text[static_cast<size_t>(x)] : '.'));
    }
    rows.push_back(row);
  }
  file["gameField"] = rows;
  // With no first balls in the spec, a "firstBalls" entry from spec.file stays as it is.
  if (!spec.firstBalls.empty()) {
    nlohmann::json first = nlohmann::json::array();
    for (char c : spec.firstBalls) first.push_back(cellOf(c));
    file["firstBalls"] = first;
  }
  return file;
}

// Builds a real GameField from the rows and prints that, so the text shows what the game makes of
// the data and not just the data itself.
std::vector<std::string> LevelDriver::fieldRows(const nlohmann::json& rows) {
  GameField field(&rows);
  std::vector<std::string> text;
  for (int y = 0; y < field.rows(); ++y) {
    std::string line;
    for (int x = 0; x < GameField::ROW_LENGTH; ++x) line.push_back(letterOf(field.getBallByCellPosition({x, y}).get()));
    text.push_back(line);
  }
  return text;
}

// ---- Set-up ----------------------------------------------------------------------------------

LevelDriver::LevelDriver(std::vector<LevelSpec> levels, uint64_t seed) : LevelDriver(std::move(levels), seed, 0, {}) {}

LevelDriver::LevelDriver(std::vector<LevelSpec> levels, uint64_t seed, int levelsPerExperiment,
                         const std::map<std::string, std::string>& files)
    : LevelDriver(std::move(levels), seed, levelsPerExperiment, files, true) {}

// Plays the embedded campaign without writing one. levels_ stays empty, so build() and
// startPlay(), which index it, must not be used; startCampaignLevel() is the way in.
std::unique_ptr<LevelDriver> LevelDriver::realCampaign(uint64_t seed) {
  return std::unique_ptr<LevelDriver>(new LevelDriver({}, seed, 0, {}, false));
}

std::unique_ptr<LevelDriver> LevelDriver::withFiles(const std::map<std::string, std::string>& files, uint64_t seed) {
  return std::unique_ptr<LevelDriver>(new LevelDriver({}, seed, 0, files, false));
}

// Clock, ticker, random numbers, stores and the game's statics are shared by the whole process, so
// only one driver may live at a time. They are reset first, before any game object is made, so
// that nothing carries over from an earlier driver.
LevelDriver::LevelDriver(std::vector<LevelSpec> levels, uint64_t seed, int levelsPerExperiment,
                         const std::map<std::string, std::string>& files, bool writeCampaign)
    : levels_(levels), seed_(seed) {
  platform::Trace::startCapture(true);
  platform::Clock::useManualTime(kStartWall);
  platform::Ticker::reset();
  platform::Random::seed(seed);
  resetGameStatics();
  // The stores are closed before the directory changes, so that none stays open on the old place
  // while this driver works in its own.
  platform::LocalStore::closeAll();
  platform::LocalStore::setDataDirectory(dir_.path());

  art_ = std::make_unique<platform::ClassRegistry>();
  {
    // The art comes from the build directory, so the assets must be built before the tests run. A
    // missing archive reaches ArtCheck as an empty string.
    std::ifstream in(std::string(PELLORIA_BUILD_DIR) + "/assets/level_screen.zip", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ArtCheck::registerArchive(*art_, "level_screen", bytes.str());
  }

  // All overrides are in place before the rules, the profiles and the controller are created
  // further down, so those can only see the test's data.
  for (const auto& [name, text] : files) EmbeddedFiles::setOverride(name, text);
  if (writeCampaign) {
    // Without a size, all levels go into one experiment. The value is 0 only when there are no
    // levels, and then the loop below does not run.
    const size_t perExperiment = levelsPerExperiment > 0 ? static_cast<size_t>(levelsPerExperiment) : levels.size();
    nlohmann::json experiments = nlohmann::json::array();
    nlohmann::json campaignLevels = nlohmann::json::array();
    for (size_t i = 0; i < levels.size(); ++i) {
      const LevelSpec& spec = levels[i];
      // With 5 levels and 2 per experiment, i = 3 gives experiment 1 and number 1, both from 0;
      // the file is then named "level2-2_config", as names and titles count from 1.
      const size_t experiment = perExperiment ? i / perExperiment : 0;
      const size_t number = perExperiment ? i % perExperiment : i;
      nlohmann::json entry = {{"title", std::to_string(number + 1)},
                              {"task", {{"type", spec.taskType}, {"amount", spec.taskAmount}}},
                              {"restriction", {{"type", spec.limitType}, {"amount", spec.limitAmount}}},
                              {"scoresNeeded", spec.stars},
                              {"keys", spec.keys},
                              {"boosters", spec.boosters}};
      if (!spec.freeBoosters.empty()) entry["freeBoosters"] = spec.freeBoosters;
      // A negative hamster means none, and the key is then left out altogether.
      if (spec.bonusHamster >= 0) entry["bonusHamster"] = spec.bonusHamster;
      campaignLevels.push_back(entry);
      EmbeddedFiles::setOverride(fmt::format("level{}-{}_config", experiment + 1, number + 1), levelFile(spec).dump());
      // Closes an experiment when it is full or the levels run out: 5 levels at 2 each close after
      // i = 1, 3 and 4, and the last experiment holds a single level.
      if (number + 1 == perExperiment || i + 1 == levels.size()) {
        experiments.push_back(
            {{"title", std::to_string(experiment + 1)}, {"starsNeeded", 0}, {"flyId", 0}, {"levels", campaignLevels}});
        campaignLevels = nlohmann::json::array();
      }
    }
    const nlohmann::json campaign = {{"experiments", experiments}};
    EmbeddedFiles::setOverride(LevelResources::CAMPAIGN_FILE, campaign.dump());
  }

  rules_ = std::make_unique<DataTypes>(std::make_unique<DataTypeFBClasses>());
  profiles_ = std::make_unique<ProfileManager>();

  stage_ = std::make_shared<platform::Stage>();
  ScreenManager::stage = stage_;
  // The clip has to be on the stage, because pointer positions are converted between the two.
  stage_->addChild(screen_.clip);
  controller_ = std::make_unique<LevelManager>(screen_, &screens_, &screens_);
  controller_->initHamsterProgress();
  // Script frames count from here, so a recording fits any driver set up the same way.
  startFrame_ = platform::Clock::frame();
}

// Tears down in the reverse order of use: the controller goes while the stage, profiles and rules
// still exist. The stores are closed and pointed away from dir_ before that member is destroyed
// after this body.
LevelDriver::~LevelDriver() {
  controller_.reset();
  tutorials_.reset();
  MoversManager::destroyAllMovers();
  platform::Ticker::reset();
  profiles_.reset();
  rules_.reset();
  ScreenManager::stage.reset();
  stage_.reset();
  art_.reset();
  resetGameStatics();
  platform::LocalStore::closeAll();
  platform::LocalStore::setDataDirectory({});
  platform::Trace::stopCapture();
}

LevelProgress& LevelDriver::level(int index) { return *user().getLevelProgress(0, index); }

// The level must exist in the campaign; the result is dereferenced without a check.
LevelProgress& LevelDriver::level(int experiment, int index) { return *user().getLevelProgress(experiment, index); }

User& LevelDriver::user() { return *ProfileManager::currentUser; }

// Tutorials stay off until a test asks for them; later calls return the same manager.
TutorialManager& LevelDriver::enableTutorials() {
  if (!tutorials_) tutorials_ = std::make_unique<TutorialManager>();
  return *tutorials_;
}

// ---- The road into a level -------------------------------------------------------------------

void LevelDriver::build(int index) {
  controller_->initNewLevel(level(index));
  // Index counts within the first experiment, where it matches the position in levels_.
  const std::string& first = levels_[static_cast<size_t>(index)].firstBalls;
  if (first.find_first_of("OQ") == std::string::npos) return;
  auto& queue = controller_->cannon().ballsQueue();
  // The whole queue is rebuilt, not only the bombs, to keep the order: "ROG" becomes a colour
  // ball, a Bomb and a colour ball.
  queue.clearFirstBalls();
  for (char c : first) {
    if (c == 'O') {
      queue.addFirstBall(std::make_shared<Bomb>());
    } else if (c == 'Q') {
      queue.addFirstBall(std::make_shared<ColorBomb>());
    } else {
      queue.addFirstBall(GameField::createBallByData(cellOf(c)));
    }
  }
}

void LevelDriver::useStartBoosters(const std::vector<int>& boosterIds, bool free) {
  std::vector<std::shared_ptr<Booster>> boosters;
  for (int id : boosterIds) boosters.push_back(std::make_shared<Booster>(rules_->getBoosterType(id), free));
  if (!boosters.empty()) controller_->useStartBoosters(boosters);
}

void LevelDriver::brief() { controller_->showBriefScreen(); }

void LevelDriver::answerGoal() { screen_.answerGoalPopup(); }

// The order matters: boosters need the level from build(), and answerGoal() answers the popup that
// the briefing brings up. A wait that times out is not reported here, while startCampaignLevel()
// returns it.
void LevelDriver::startPlay(int index, const std::vector<int>& startBoosters) {
  build(index);
  useStartBoosters(startBoosters);
  brief();
  answerGoal();
  waitForPlay();
}

bool LevelDriver::startCampaignLevel(int experiment, int index) {
  LevelProgress& progress = level(experiment, index);
  // The play depends on the seed and the level alone, not on what loading the campaign drew.
  platform::Random::seed(seed_);
  // Goes past build(), so it needs no entry in levels_ and works with the embedded campaign.
  controller_->initNewLevel(progress);
  if (const auto& free = progress.freeBoosters()) useStartBoosters(*free, true);
  brief();
  answerGoal();
  return waitForPlay();
}

bool LevelDriver::waitForPlay() {
  // Playing alone is not enough, since a shot also needs a ready cannon. Gives up with false after
  // 20 seconds of game time.
  return stepUntil([this] { return controller_->isGamePlaying && controller_->cannon().isReady(); }, 20000);
}

// ---- Input -----------------------------------------------------------------------------------

void LevelDriver::record(const std::string& line) {
  // One line is the frame since the start and then the command, such as "120 down"; replay()
  // parses just this form.
  script_.push_back(fmt::format("{} {}", platform::Clock::frame() - startFrame_, line));
}

void LevelDriver::aimAt(platform::Point point) {
  // Kept for press() and release(), which act at the last aimed point.
  pointer_ = point;
  const platform::Point p = screen_.clip->localToGlobal(point);
  stage_->pointerMove(p.x, p.y);
  // The script holds the clip's own coordinates, as replay() passes them through aimAt() again.
  // fmt prints a double so that it reads back exactly, so the aim does not drift.
  record(fmt::format("aim {} {}", point.x, point.y));
}

void LevelDriver::aimAngle(double degrees) {
  const double radians = degrees * std::acos(-1.0) / 180.0;
  // The y axis points down, hence the minus: 90 degrees is straight up and 0 is to the right. The
  // 500 only sets the distance from the gun, so 30 degrees aims about 433 right and 250 up.
  aimAt({StandInPlayScreen::GUN.x + 500 * std::cos(radians), StandInPlayScreen::GUN.y - 500 * std::sin(radians)});
}

void LevelDriver::press() {
  const platform::Point p = screen_.clip->localToGlobal(pointer_);
  stage_->pointerDown(p.x, p.y);
  record("down");
}

void LevelDriver::release() {
  const platform::Point p = screen_.clip->localToGlobal(pointer_);
  stage_->pointerUp(p.x, p.y);
  record("up");
}

bool LevelDriver::swap() {
  // Recorded before the outcome is known, so a refused swap is replayed as well.
  record("swap");
  return screen_.standInCannon().swap();
}

// Also returns true when the level has ended or is paused, since waiting longer would not help;
// callers that need a live level must check for it. False means the time ran out.
bool LevelDriver::settle(int maxMs) {
  return stepUntil(
      [this] {
        const LevelManager& c = *controller_;
        if (!c.isGamePlaying || c.isPause) return true;
        // All the conditions are needed: the cannon may be ready while a check is still pending or
        // balls are still moving, and a shot fired then would meet an unfinished field.
        return c.state == LevelManager::STATE_WAITING_FOR_USER_ACTION &&
               c.checkState() == LevelManager::CHECKSTATE_NONE && controller_->cannon().isReady() &&
               !c.gameFieldView->hasMovers();
      },
      maxMs);
}

void LevelDriver::shootAt(platform::Point point) {
  aimAt(point);
  fire();
  settle();
}

void LevelDriver::shootAngle(double degrees) {
  aimAngle(degrees);
  fire();
  settle();
}

platform::Point LevelDriver::cellPoint(int x, int y) const {
  const auto& view = controller_->gameFieldView;
  // Goes from the field view through the stage into the clip's coordinates, which aimAt() expects.
  // The point holds for the view's present position only, so ask again after the field has moved.
  return screen_.clip->globalToLocal(view->localToGlobal(view->cellToScreen(x, y)));
}

// ---- Time ------------------------------------------------------------------------------------

void LevelDriver::tick() {
  // A hook may wrap the frame, but it must call the function it is given: only the tick moves the
  // manual clock, and the loops below would otherwise never end.
  if (runFrame) {
    runFrame(&platform::Ticker::tick);
  } else {
    platform::Ticker::tick();
  }
}

void LevelDriver::frames(int n) {
  for (int i = 0; i < n; ++i) tick();
}

void LevelDriver::step(int ms) {
  // Time passes in whole frames, so the step may end slightly after the requested time.
  const int64_t until = platform::Clock::millis() + ms;
  while (platform::Clock::millis() < until) tick();
}

bool LevelDriver::stepUntil(const std::function<bool()>& done, int maxMs) {
  const int64_t until = platform::Clock::millis() + maxMs;
  // The condition is tested before the clock, so one that already holds costs no frame, and one
  // that comes true on the last frame still counts.
  while (!done()) {
    if (platform::Clock::millis() >= until) return false;
    tick();
  }
  return true;
}

int64_t LevelDriver::frame() const { return platform::Clock::frame() - startFrame_; }

// ---- Reading ---------------------------------------------------------------------------------

std::vector<std::string> LevelDriver::fieldText() const {
  std::vector<std::string> text;
  const auto& field = controller_->gameField;
  // Before a level is set up there is no field, and the text is empty.
  if (!field) return text;
  for (int y = 0; y < field->rows(); ++y) {
    std::string line;
    for (int x = 0; x < GameField::ROW_LENGTH; ++x)
      line.push_back(letterOf(field->getBallByCellPosition({x, y}).get()));
    text.push_back(line);
  }
  return text;
}

int LevelDriver::score() const { return controller_->scoresManager.scores(); }

LevelManager::State LevelDriver::state() const { return controller_->state; }

LevelDriver::Outcome LevelDriver::outcome() const {
  // Searches from the newest call, so the latest end screen decides and tutorial entries are
  // passed over. An offer counts only when no end screen was shown.
  for (auto it = screens_.calls.rbegin(); it != screens_.calls.rend(); ++it) {
    if (*it == "win") return {Outcome::Won, -1};
    if (it->rfind("lost ", 0) == 0) return {Outcome::Lost, std::stoi(it->substr(5))};
  }
  if (!screen_.offers.empty()) return {Outcome::Offer, screen_.offers.back().reason};
  return {};
}

std::string LevelDriver::summary() const {
  // Puts the whole visible state on one line, so that two runs can be compared as strings.
  std::string text = fmt::format("state {} score {} outcome {} {}", tarnquill::toCode(state()), score(),
                                 static_cast<int>(outcome().kind), outcome().reason);
  for (const std::string& row : fieldText()) text += " | " + row;
  auto& queue = const_cast<LevelDriver*>(this)->controller_->cannon().ballsQueue();
  for (int i = 0; i < 2; ++i) {
    const BallViewPtr view = queue.getBallInQueue(i);
    // An empty queue cell prints as '.', like an empty field cell.
    text += fmt::format(" q{}={}", i, letterOf(view ? view->ball().get() : nullptr));
  }
  return text;
}

// ---- Scripts ---------------------------------------------------------------------------------

void LevelDriver::replay(const std::vector<std::string>& lines, int tailMs) {
  // Expects a driver with the same seed and levels as the recording. A line whose frame has
  // already passed runs at once, and an unknown command only waits for its frame.
  for (const std::string& line : lines) {
    std::istringstream in(line);
    int64_t at = 0;
    std::string command;
    in >> at >> command;
    while (frame() < at) tick();
    if (command == "aim") {
      double x = 0;
      double y = 0;
      in >> x >> y;
      // Commands go through the normal input methods, so a replay is recorded into this driver's
      // script too.
      aimAt({x, y});
    } else if (command == "down") {
      press();
    } else if (command == "up") {
      release();
    } else if (command == "swap") {
      swap();
    }
  }
  // Lets the last shot play out, as no further line would move the time on.
  step(tailMs);
}

}  // namespace pelloria::test
