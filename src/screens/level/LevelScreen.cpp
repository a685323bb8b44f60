// The play screen: its parts, the aim line, the plank and the laser, the falling balls, the
// head-up display and the animations of a level's start, win and loss.
#include "screens/level/LevelScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "system/AudioManager.h"
#include "system/SystemProperties.h"
#include "data/level/LevelProgress.h"
#include "game/balls/BallView.h"
#include "game/balls/other/DesaturatorBall.h"
#include "game/balls/special/StoneBall.h"
#include "game/hamsters/GadgetInput.h"
#include "game/hamsters/dizeviruvizo/HamsterViewDizeviruvizo.h"
#include "game/hamsters/psycho/HamsterViewPsycho.h"
#include "game/hamsters/psycho/TeslaTower.h"
#include "game/hamsters/runner/HamsterViewRunner.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "platform/time/Random.h"
#include "screens/AbstractPopupScreen.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/level/AboutToLooseScreen.h"
#include "screens/level/LevelManagerLink.h"
#include "game/LevelScreenController.h"
#include "screens/level/LevelTaskScreen.h"
#include "screens/level/effects/Crack.h"
#include "screens/level/effects/LightOut.h"
#include "screens/level/hud/restrictions/HudRestrictionViewContainer.h"
#include "screens/level/hud/restrictions/RestrictionView.h"
#include "screens/level/hud/scores/ScoresBar.h"
#include "screens/level/hud/tasks/HudTaskViewContainer.h"
#include "screens/level/hud/tasks/TaskTypeView.h"
#include "screens/level/utils/Combo.h"
#include "utils/helpers/HudText.h"
#include "tarnquill/ui/components/MaskButton.h"
#include "tarnquill/ui/components/UIButton01.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/GraphicsHelper.h"
#include "utils/helpers/FrameHelper.h"
#include "utils/helpers/sound/FrameSoundPlayer.h"
#include "utils/screens/SettingsComponent.h"

namespace pelloria {

using platform::Point;
using tarnquill::GraphicsHelper;

// A ball on its way from the field to the laser line.
struct LevelScreen::Fall {
  // Serial number taken from fallSerial_. The tween's end callback carries this number instead of
  // a pointer, so a fall cancelled in the meantime is simply not found in the list.
  uint64_t id = 0;
  BallViewPtr view;
  std::shared_ptr<platform::Container> container;
};

namespace {
template <class T = platform::Clip>
std::shared_ptr<T> childOf(const std::shared_ptr<platform::Container>& parent, const char* name) {
  // A null parent gives null without a trace, so lookups can be chained: a missing HUD_clip is
  // reported once and not again for the Task, Limit and scoresBar inside it.
  auto found = parent ? parent->getChildByNameAs<T>(name) : nullptr;
  if (!found && parent) platform::trace("play screen: the art has no {}", name);
  return found;
}

void takeOff(const std::shared_ptr<platform::DisplayObject>& object) {
  // Accepts null and objects with no parent, so callers can take art off without first asking
  // whether it is shown.
  if (object && object->parent()) object->parent()->removeChild(object.get());
}

void deaf(const std::shared_ptr<platform::DisplayObject>& object) {
  if (!object) return;
  object->setMouseEnabled(false);
  // A container needs both switches: the first covers the container itself, this one covers what
  // it holds, which could otherwise still catch the mouse.
  if (auto container = std::dynamic_pointer_cast<platform::Container>(object)) container->setMouseChildren(false);
}

double length(Point v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The order matters: even places hold the plain names and odd places the "a" dots between them, so
// a step of two in aimDotsInUse picks the short line's dots and a step of one picks them all.
constexpr const char* kDotNames[LevelScreen::AIM_DOTS] = {"aim0",  "aim0a", "aim1",  "aim1a", "aim2",
                                                          "aim2a", "aim3",  "aim3a", "aim4",  "aim4a"};
}  // namespace

LevelScreen::LevelScreen() : AbstractScreen(popupArt(CLASS_NAME, "play screen"), ScreenConfigs::levelScreenTexts) {}

LevelScreen::~LevelScreen() {
  // Ends the pending delayed calls registered under this screen: the countdown, the loss and the
  // ball-out clips. The falling balls' tweens belong to the ball clips instead, so cancelFalls has
  // to end those separately.
  platform::Tweener::killDelayedCallsOf(this);
  if (auto keys = keyStage_.lock()) {
    keys->removeEventListener(platform::Event::KEY_DOWN, platform::ListenerId{this, "LevelScreen::teslaKey"});
  }
  cancelFalls();
}

LevelScreenController* LevelScreen::controller() const { return LevelScreenController::instance; }

// ---- Construction --------------------------------------------------------------------------

void LevelScreen::constructView() {
  AbstractScreen::constructView();
  settingsComponent = std::make_shared<SettingsComponent>(viewComponent);
  lostScreen = tarnquill::ClassHelper::createClipByName(LOST_CLASS_NAME);
  // Kept off the display list until showLostAnimation adds it; this member is what holds it in
  // between.
  if (lostScreen) {
    lostScreen->gotoAndStop(1);
    deaf(lostScreen);
  }
  levelTaskScreen = AbstractViewManager::create<LevelTaskScreen>();
  auto offer = AbstractViewManager::create<AboutToLooseScreen>();
  // Once the offer closes, its restriction is forgotten, so a later showAboutToLooseScreen without
  // arguments finds nothing to bring back.
  offer->onOfferClosed = [this] { lastLooseRestriction_.reset(); };
  // The lambda holds a bare pointer to the offer. What keeps the offer alive is
  // aboutToLooseScreen, assigned just below, so the two members must be replaced together.
  setLooseRestriction = [raw = offer.get()](const std::shared_ptr<Restriction>& reason, int buyRate) {
    raw->setLooseRestriction(reason, buyRate);
  };
  aboutToLooseScreen = offer;

  fpsText_ = HudText::find(viewComponent, "fpsText").field();
  // With the field gone and the pointer empty, updateFPS returns at once and gathers no samples.
  if (SystemProperties::platformId == 1) {
    takeOff(fpsText_);
    fpsText_.reset();
  }

  // The aim comes first because it measures gameFieldBounds_, on which much of the later geometry
  // rests. The pictures are translated last, when the combo and the countdown exist.
  initAim();
  initHud();
  initEffects();
  translatePictures();
}

void LevelScreen::initAim() {
  gameFieldContainer = childOf(viewComponent, "gameFieldBounds");
  if (gameFieldContainer) {
    // Measured before the container is emptied: the art inside gives it its size. The bounds are
    // in this screen's own frame, and the aim, the mask, the falls and the cracks all rely on
    // that.
    gameFieldBounds_ = gameFieldContainer->getBounds(viewComponent.get());
    gameFieldContainer->removeChildren();
  }
  if (auto area = viewComponent->getChildByName("shootMask")) {
    // The shootMask art serves only as a ruler: its bounds are read while it is still in place,
    // then it comes off. Without it the whole field area counts as the place to aim.
    shootBounds = area->getBounds(viewComponent.get());
    takeOff(area);
  } else {
    shootBounds = gameFieldBounds_;
  }
  shooter = childOf(viewComponent, "shooter");
  if (shooter) deaf(shooter);
  aimShift = AIM_SHIFT;
  aimMaxLength = static_cast<int>(gameFieldBounds_.height * AIM_LENGTH_SHARE);
  for (int i = 0; i < AIM_DOTS; ++i) {
    auto dot = childOf(viewComponent, kDotNames[i]);
    // An empty clip stands in for a missing dot, so aims never holds null and the loops over it
    // can use each entry unchecked.
    if (!dot) dot = std::make_shared<platform::Clip>();
    deaf(dot);
    aims[static_cast<size_t>(i)] = dot;
  }
  // Takes the freshly found dots off the display, so that their state matches aimShown_ being
  // false and the first showAim adds them itself.
  hideAim();
  start123 = childOf(viewComponent, "start123");
  if (start123) {
    start123->gotoAndStop(1);
    deaf(start123);
    takeOff(start123);
  }
  plank = childOf(viewComponent, "plank");
  if (plank) deaf(plank);
  if (auto skin = childOf(viewComponent, "pauseButton"))
    pauseButton_ = std::make_shared<tarnquill::UIButton01>(skin, true);
}

void LevelScreen::initHud() {
  auto hud = childOf(viewComponent, "HUD_clip");
  taskView_ = std::make_shared<HudTaskViewContainer>(childOf(hud, "Task"));
  restrictionView_ = std::make_shared<HudRestrictionViewContainer>(childOf(hud, "Limit"));
  scoresBar_ = AbstractViewManager::create<ScoresBar>(childOf(hud, "scoresBar"));
  takeOff(viewComponent->getChildByName("shade"));
}

void LevelScreen::initEffects() {
  lazerClip = childOf(viewComponent, "lazer");
  if (lazerClip) {
    lazerClip->gotoAndStop(1);
    deaf(lazerClip);
    looseY = lazerClip->y();
    // Y grows downwards, so the danger line lies above the losing line by that many laser heights.
    // With the laser at 600, a height of 10 and a factor of 3, it would be at 570.
    dangerY = looseY - DANGER_LASER_HEIGHTS * lazerClip->height();
  }
  combo = std::make_shared<Combo>(childOf(viewComponent, "combo"));
  combo->removeFromParent();
  for (auto [area, name] : {std::pair{&psychoArea, "tapPlacePsycho"}, std::pair{&wiseArea, "tapPlaceWise"},
                            std::pair{&runnerArea, "tapPlaceBombs"}}) {
    // A missing shape leaves its area null, which isPressOnControl allows for. The areas must be
    // built before buildHamsterViews, which hands them to the hamster views.
    if (auto shape = childOf<platform::DisplayObject>(viewComponent, name)) {
      *area = std::make_shared<tarnquill::MaskButton>(shape);
    }
  }
  addKey = childOf(viewComponent, "addKey");
  if (addKey) {
    addKey->gotoAndStop(1);
    deaf(addKey);
    // Made only when the art exists, so the check on addKey in showKeysGot also covers this
    // helper.
    keysFrames_ = std::make_unique<FrameHelper>(addKey);
    keysSounds_ = std::make_unique<FrameSoundPlayer>(addKey);
    keysSounds_->addSoundFrame("snd_sfx_keyAdded", platform::Sound::create("sfx_keyAdded"));
  }
  backgroundContainer = childOf(viewComponent, "backgroundContainer");
  if (backgroundContainer) deaf(backgroundContainer);
  boosterTeslaButtonClip = childOf(viewComponent, "psychobuttonNoPsycho");
  if (boosterTeslaButtonClip) {
    boosterTeslaButton = std::make_shared<tarnquill::CustomButton>(boosterTeslaButtonClip);
    boosterTeslaButton->addEventListener(
        platform::Event::CLICK, platform::ListenerId{this, "LevelScreen::tesla"},
        [this](platform::Event&) { onBoosterTeslaClick(); }, lifeToken());
    boosterTeslaButtonClip->setVisible(false);
    // Psycho's key works the button while it stands in for him, before his view hears it.
    if (auto keys = stage()) {
      // Remembers the stage the key listener was put on, so the destructor can take it off that
      // same stage even if this screen has left it by then.
      keyStage_ = keys;
      keys->addEventListener(
          platform::Event::KEY_DOWN, platform::ListenerId{this, "LevelScreen::teslaKey"},
          [this](platform::Event& e) { onTeslaKey(e); }, lifeToken(), false, 1);
    }
  }
  lightOutClip = childOf(viewComponent, "lightOut");
  if (lightOutClip) {
    lightOutClip->gotoAndStop(1);
    deaf(lightOutClip);
    lightOutClip->setVisible(false);
  }
  lightOut = std::make_shared<LightOut>(lightOutClip);
  lightOut->hide();
  auto towerClip = childOf(viewComponent, "tesla");
  if (towerClip) deaf(towerClip);
  tesla = std::make_shared<TeslaTower>(towerClip);
  tesla->setUpgrade(-2);
  defeatSound_ = platform::Sound::create("sfx_defeat");
  lostAnimation = childOf(viewComponent, "lostAnimation");
  if (lostAnimation) {
    lostAnimation->gotoAndStop(1);
    lostAnimation->setVisible(false);
    deaf(lostAnimation);
  }
  for (int i = 0; i < BALL_OUTS; ++i) {
    const std::string name = "ballOut" + std::to_string(i + 1);
    auto clip = childOf(viewComponent, name.c_str());
    // A missing clip is replaced by an empty one, so each index the rotation in
    // showBallOutAnimation reaches holds a usable clip.
    if (!clip) clip = std::make_shared<platform::Clip>();
    clip->gotoAndStop(1);
    ballOuts[static_cast<size_t>(i)] = clip;
  }
  hideBallOuts();
}

void LevelScreen::doLocalization() {
  AbstractScreen::doLocalization();
  translatePictures();
  // The live values are no text list's: they are written again in the new language.
  if (taskView_) taskView_->updateView();
  if (restrictionView_) restrictionView_->updateView();
  // Uses writeKeys and not updateKeys, because updateKeys also clears isKeysGotShown, and a change
  // of language must not do that while the key animation is still running.
  writeKeys();
}

void LevelScreen::translatePictures() {
  // The base localises before this screen's own parts exist; they come at the end of the build.
  if (combo) combo->doTranslate();
  if (!start123) return;
  for (auto [holder, prefix] :
       {std::pair{"readyText", "ready"}, std::pair{"aimText", "aim"}, std::pair{"shootText", "shoot"}}) {
    ScreenConfigs::translatePicture(start123->getChildByNameAs<platform::Container>(holder), prefix);
  }
}

// ---- Set-up and level data -------------------------------------------------------------------

void LevelScreen::setGameFieldView(const std::shared_ptr<GameFieldView>& view) {
  // Without a container or a view the call changes nothing, and the field already shown stays in
  // place. Otherwise the container is emptied first, so two fields are not shown in it at once.
  if (!gameFieldContainer || !view) return;
  gameFieldContainer->removeChildren();
  updateFieldMask();
  gameFieldView = view;
  gameFieldView->setEffectsContainer(gameFieldContainer);
  gameFieldContainer->addChild(gameFieldView);
  gameFieldView->setScreen(this);
}

void LevelScreen::updateFieldMask() {
  auto mask = std::make_shared<platform::Shape>();
  mask->graphics().beginFill(0x000000, 1);
  mask->graphics().drawRect(gameFieldBounds_.x, gameFieldBounds_.y, gameFieldBounds_.width, gameFieldBounds_.height);
  mask->graphics().endFill();
  // The former mask comes off before the new one goes on, or each new field would leave one more
  // shape on the screen.
  takeOff(fieldMask_);
  fieldMask_ = mask;
  // The rectangle was measured in this screen's frame, so the mask is a child of the screen and
  // not of the container it clips.
  viewComponent->addChild(mask);
  gameFieldContainer->setMask(mask);
}

void LevelScreen::createHamsterViews(LevelManager& controller) {
  link_ = std::make_unique<LevelManagerLink>();
  // The lambda holds the controller by reference, so the controller has to live for as long as the
  // cannon may call back.
  buildHamsterViews([&controller] { controller.onShooterReady(); });
}

void LevelScreen::buildHamsterViews(std::function<void()> onShooterReady) {
  // The cannon is built before the hamster views because the first two take it. The tap areas and
  // the tower must exist too, so this runs after constructView.
  cannon_ = std::make_shared<Cannon>(childOf(viewComponent, "cannon"),
                                     childOf<platform::Container>(viewComponent, "shootBallPlace"),
                                     std::move(onShooterReady));
  vozuvView_ = AbstractViewManager::create<HamsterViewVozuv>(cannon_);
  // The slots are fixed: 0 for Vozuv, 1 for the runner, 2 for Psycho and 3 for Dizeviruvizo.
  // hamsterView relies on this order. Vozuv is also kept under his own type, since
  // isPressOnControl needs his long-aim button.
  hamsterViews_[0] = vozuvView_;
  hamsterViews_[1] = AbstractViewManager::create<HamsterViewRunner>(
      childOf(viewComponent, "runnerWheel"), childOf(viewComponent, "runnerThoughts"),
      childOf(viewComponent, "runnerBombs"), childOf(viewComponent, "cookieDispenser"), cannon_.get(), runnerArea);
  hamsterViews_[2] = AbstractViewManager::create<HamsterViewPsycho>(
      childOf(viewComponent, "hamster_psycho"), childOf(viewComponent, "psychoButton"),
      childOf(viewComponent, "psychoButtonUpgrades2"), tesla, psychoArea);
  hamsterViews_[3] = AbstractViewManager::create<HamsterViewDizeviruvizo>(
      childOf(viewComponent, "hamster_dizeviruvizo"), childOf(viewComponent, "wiseHelmet"),
      childOf(viewComponent, "dizeviruvizoBase"), wiseArea);
}

HamsterView& LevelScreen::hamsterView(int index) {
  // An index out of range takes the nearest slot: -1 gives 0 and 7 gives 3. The slots are filled
  // by buildHamsterViews, which must have run before this dereference.
  return *hamsterViews_[static_cast<size_t>(std::clamp(index, 0, 3))];
}

void LevelScreen::setTargetScores(const std::vector<int>& scores) {
  if (scoresBar_) scoresBar_->setTargetScores(scores);
}

void LevelScreen::activatePauseButton() {
  if (pauseButton_) pauseButton_->activate();
}

void LevelScreen::deactivatePauseButton() {
  if (pauseButton_) pauseButton_->deactivate();
}

void LevelScreen::setExperiment(int experiment) {
  // Asking again for the background already shown costs nothing; the art is rebuilt only when the
  // number changes.
  if (experiment == shownBackground || !backgroundContainer) return;
  if (experiment < 0 || experiment >= BACKGROUNDS) {
    platform::trace("play screen: no background for experiment {}", experiment);
    return;
  }
  backgroundContainer->removeChildren();
  // Experiments count from 0 and the art classes from 1, so experiment 0 shows background1.
  const std::string name = "background" + std::to_string(experiment + 1);
  if (auto background = tarnquill::ClassHelper::createDisplayObjectByName(name)) {
    backgroundContainer->addChild(background);
  } else {
    platform::trace("play screen: no art class {}", name);
  }
  // Noted even when the art class was not found, so repeated calls with the same number neither
  // search nor trace again.
  shownBackground = experiment;
}

void LevelScreen::reset() {
  // The countdown and the loss animation remember the number they started with. Raising it here
  // makes their end callbacks do nothing if they arrive after the reset, so an old attempt cannot
  // start or end the new one.
  ++attempt_;
  // A new attempt has no last-chance offer to show again.
  lastLooseRestriction_.reset();
  lastBuyRate_ = 1;
  ballOuted_ = 0;
  if (plank) plank->setY(0);
  cancelFalls();
  // Set straight to zero, because cancelFalls leaves the counter alone.
  // EVENT_FALLING_BALLS_FINISHED is not sent: the cancelled balls have not landed.
  fallingBallsAmount_ = 0;
  if (lostAnimation) {
    lostAnimation->gotoAndStop(1);
    lostAnimation->setVisible(false);
  }
  takeOff(lostScreen);
  hideBoosterTeslaButton();
  clearCracks();
  updateKeys();
}

void LevelScreen::updateLevelData() {
  // Also clears isKeysGotShown, so the key animation can play again. Without a controller the task
  // and restriction views are handed null.
  updateKeys();
  auto* level = controller();
  if (taskView_) taskView_->setTask(level ? level->currentTask() : nullptr);
  if (restrictionView_) restrictionView_->setRestriction(level ? level->currentRestriction() : nullptr);
}

void LevelScreen::showLazer() {
  if (lazerClip) lazerClip->setVisible(true);
}

void LevelScreen::hideLazer() {
  if (lazerClip) lazerClip->setVisible(false);
}

void LevelScreen::showLightOut() {
  if (lightOut) lightOut->show();
}

void LevelScreen::hideLightOut() {
  if (lightOut) lightOut->hide();
}

void LevelScreen::stopGame() {
  hideLightOut();
  if (levelTaskScreen) levelTaskScreen->destroy();
}

void LevelScreen::removeShootBall(const BallViewPtr& shootBall) {
  if (!shootBall || !shootBall->viewComponent) return;
  // Takes the ball off only when it hangs directly on this screen; one that has already moved into
  // another container is left where it is.
  if (shootBall->viewComponent->parent() == viewComponent.get())
    viewComponent->removeChild(shootBall->viewComponent.get());
}

// ---- Per frame -------------------------------------------------------------------------------

void LevelScreen::update(int delta) {
  if (lightOut) lightOut->update(delta);
  // A crack that goes takes itself off the list.
  for (const auto& crack : std::vector<std::shared_ptr<Crack>>(cracks)) crack->update(delta);
  // Outside the aiming area the shooter keeps its last angle and the dots are only hidden. They
  // stay on the display with aimShown_ true, so the next update inside the area brings them back.
  if (isMouseInsideAimArea()) {
    if (shooter) {
      const double dx = viewComponent->mouseX() - shooter->x();
      const double dy = viewComponent->mouseY() - shooter->y();
      // atan2 measures from the right-hand direction with y growing downwards, hence the quarter
      // turn. A pointer straight above gives -90 + 90 = 0, the upright pose; one straight to the
      // right gives 0 + 90 = 90.
      shooter->setRotation(std::atan2(dy, dx) * 180 / M_PI + 90);
    }
    updateAims();
  } else {
    makeAimInvisible();
  }
  updatePlank();
  updateLazerState();
  if (restrictionView_) restrictionView_->onUpdate();
  if (tesla) tesla->update(delta);
}

void LevelScreen::updateFPS(int delta) {
  if (!fpsText_) return;
  // Keeps a sliding window of the last MAX_DELTAS frame times, oldest first. A negative time
  // counts as zero so that it cannot shrink the sum.
  deltas_.push_back(std::max(0, delta));
  if (static_cast<int>(deltas_.size()) > MAX_DELTAS) deltas_.erase(deltas_.begin());
  int sum = 0;
  for (int d : deltas_) sum += d;
  // Frames that took no measurable time would otherwise lead to a division by zero; the text keeps
  // its last value.
  if (sum <= 0) return;
  // Average over the window, rounded down: four samples totalling 66 ms give 4000 / 66 = 60.6,
  // shown as 60.
  const int fps = static_cast<int>(std::floor(deltas_.size() * 1000.0 / sum));
  HudText(fpsText_).setText("FPS: " + std::to_string(fps));
}

// ---- Aim -------------------------------------------------------------------------------------

std::vector<int> LevelScreen::aimDotsInUse() const {
  std::vector<int> dots;
  // The short line uses places 0, 2, 4 and so on, the long one uses them all. Since longAim can
  // change at any time, the list is worked out anew on each call.
  for (int i = 0; i < AIM_DOTS; i += longAim ? 1 : 2) dots.push_back(i);
  return dots;
}

void LevelScreen::showAim(uint32_t color) {
  setAimColor(color);
  for (int i : aimDotsInUse()) {
    const auto& dot = aims[static_cast<size_t>(i)];
    // Dots are added only on the first showing; later calls just change the colour and make them
    // visible. hideAim clears the flag, so the dots are added again after it.
    if (!aimShown_) viewComponent->addChild(dot);
    dot->setVisible(true);
  }
  aimShown_ = true;
}

void LevelScreen::setAimColor(uint32_t color) {
  platform::ColorTransform tint;
  // Zero multipliers wipe out the art's own colour and the offsets put the new one in its place.
  // For 0xFF8000 the offsets are 255, 128 and 0.
  tint.redMultiplier = tint.greenMultiplier = tint.blueMultiplier = 0;
  tint.redOffset = (color >> 16) & 0xFF;
  tint.greenOffset = (color >> 8) & 0xFF;
  tint.blueOffset = color & 0xFF;
  for (int i : aimDotsInUse()) {
    const auto& dot = aims[static_cast<size_t>(i)];
    // The colour goes to the dot inside the light halo, so a dark colour still shows on the
    // dark laboratory; art without the two parts is tinted whole.
    auto fill = dot->getChildByName("dot");
    if (fill && dot->getChildByName("halo")) {
      fill->setColorTransform(tint);
    } else {
      tint.alphaMultiplier = dot->alpha();
      dot->setColorTransform(tint);
    }
  }
}

void LevelScreen::makeAimVisible() {
  if (!aimShown_) return;
  for (int i : aimDotsInUse()) aims[static_cast<size_t>(i)]->setVisible(true);
}

void LevelScreen::makeAimInvisible() {
  if (!aimShown_) return;
  // Goes over all the dots and not just those in use, so the extra dots of a long line do not stay
  // behind when longAim has been switched off.
  for (const auto& dot : aims) dot->setVisible(false);
}

void LevelScreen::hideAim() {
  for (const auto& dot : aims) {
    takeOff(dot);
    dot->setVisible(true);
  }
  // From here updateAims leaves the dots alone until showAim is called again, unlike after
  // makeAimInvisible, which only hides them for the moment.
  aimShown_ = false;
}

Point LevelScreen::getAimPoint() const {
  // Holds the aim point at least AIM_POINT_MARGIN above the field's lower edge. With the edge at
  // 600 and a margin of 20, a pointer at 650 aims at 580; its x is kept as it is.
  return {viewComponent->mouseX(), std::min(viewComponent->mouseY(), gameFieldBounds_.bottom() - AIM_POINT_MARGIN)};
}

Point LevelScreen::getUnitVectorFromGun(Point destPoint) const {
  const Point from = shooter ? Point{shooter->x(), shooter->y()} : Point{};
  const Point v{destPoint.x - from.x, destPoint.y - from.y};
  const double len = length(v);
  // An aim point right on the shooter has no direction. The zero vector avoids dividing by zero,
  // and callers take it as no shot: aimSegments returns nothing and updateAims hides the line.
  if (len <= 0) return {0, 0};
  return {v.x / len, v.y / len};
}

bool LevelScreen::isMouseInsideAimArea() const {
  return shootBounds.contains({viewComponent->mouseX(), viewComponent->mouseY()});
}

bool LevelScreen::isPressOnControl(const platform::Event& press) const {
  const Point local = viewComponent->globalToLocal({press.stageX, press.stageY});
  // The tap areas take the point in this screen's frame, while the hit test further down takes
  // stage coordinates. An area that is missing or has its mouse switched off does not claim the
  // press.
  for (const auto* area : {&psychoArea, &wiseArea, &runnerArea}) {
    if (*area && (*area)->mouseEnabled() && (*area)->insideArea(local.x, local.y)) return true;
  }
  // Shown controls of their own, whatever their state.
  const platform::DisplayObject* controls[] = {
      boosterTeslaButtonClip.get(),
      vozuvView_ && vozuvView_->longAimButton ? vozuvView_->longAimButton->viewComponent.get() : nullptr};
  for (const platform::DisplayObject* control : controls) {
    if (!control || !control->stage()) continue;
    bool shown = true;
    // A clip inside a hidden parent still reports itself visible, so the whole chain of parents is
    // walked and one hidden link is enough to rule the control out.
    for (const platform::DisplayObject* o = control; o && shown; o = o->parent()) shown = o->visible();
    if (shown && control->hitTestPoint(press.stageX, press.stageY, true)) return true;
  }
  // Any button: a skin on the way from what was pressed up to the screen.
  for (const auto* o = dynamic_cast<const platform::DisplayObject*>(press.target()); o && o != viewComponent.get();
       o = o->parent()) {
    // The walk stops at the screen's own clip, which is not asked, or where the parents end. A
    // press whose target is no display object gives null in the cast, and the loop does not run.
    if (o->buttonMode()) return true;
  }
  return false;
}

std::vector<LevelScreen::Segment> LevelScreen::aimSegments(Point aimPoint) const {
  std::vector<Segment> segments;
  Point p = shooter ? Point{shooter->x(), shooter->y()} : Point{};
  Point d = getUnitVectorFromGun(aimPoint);
  if (d.x == 0 && d.y == 0) return segments;
  // The long aim doubles the reach and allows a second segment, which means one bounce off a side
  // wall.
  const double maxLength = longAim ? 2.0 * aimMaxLength : aimMaxLength;
  const int maxSegments = longAim ? 2 : 1;
  const double first = std::min(maxLength, length({aimPoint.x - p.x, aimPoint.y - p.y}));
  // The short line ends at the pointer at the latest. The long one starts with its full reach, so
  // that a wall beyond the pointer is still noticed and the bounce is drawn.
  double left = maxSegments == 1 ? first : maxLength;
  while (left > 0 && static_cast<int>(segments.size()) < maxSegments) {
    // The shot's own wall lines, a ball's radius inside the field area's edges, so the line
    // bounces where the ball does.
    double wall = std::numeric_limits<double>::infinity();
    // Distance along the line to the wall it heads for. With the right edge at 500, a radius of
    // 15, a start at x 250 and d.x 0.6, it is (485 - 250) / 0.6 = 391.7. A vertical line meets no
    // wall and keeps the infinite value.
    if (d.x > 0) wall = (gameFieldBounds_.right() - BallView::radius - p.x) / d.x;
    if (d.x < 0) wall = (gameFieldBounds_.left() + BallView::radius - p.x) / d.x;
    if (wall < left) {
      const Point end{p.x + d.x * wall, p.y + d.y * wall};
      segments.push_back({p, end});
      p = end;
      // Only the sideways part turns round, so the line keeps climbing at the same slope after the
      // bounce. With a reach of 600 and the wall at 391.7, 208.3 is left for the second segment.
      d.x = -d.x;
      left -= wall;
    } else {
      // A first segment that meets no wall within reach ends at the pointer, even for the long
      // aim. After a bounce the pointer no longer matters and the rest of the reach is used up.
      const double len = segments.empty() ? first : left;
      segments.push_back({p, {p.x + d.x * len, p.y + d.y * len}});
      left = 0;
    }
  }
  return segments;
}

void LevelScreen::updateAims() {
  if (!aimShown_) return;
  const Point aimPoint = getAimPoint();
  // A direction without an upward part cannot be shot: no line is drawn for it.
  if (!(getUnitVectorFromGun(aimPoint).y < 0)) {
    makeAimInvisible();
    return;
  }
  layAims(aimSegments(aimPoint));
}

void LevelScreen::layAims(const std::vector<Segment>& segments) {
  double total = 0;
  for (const auto& s : segments) total += length({s.to.x - s.from.x, s.to.y - s.from.y});
  const std::vector<int> dots = aimDotsInUse();
  const int n = static_cast<int>(dots.size());
  // Spreads the dots evenly from aimShift to the very end of the line. With a total of 500, a
  // shift of 50 and 5 dots the gap is 450 / 4 = 112.5, so the dots lie at 50, 162.5, 275, 387.5
  // and 500.
  const double spacing = n > 1 ? (total - aimShift) / (n - 1) : 0;
  // The last dot's distance should equal the total but may exceed it by a rounding error; without
  // this slack it would sometimes be dropped.
  constexpr double kRounding = 1e-6;
  for (int k = 0; k < n; ++k) {
    const auto& dot = aims[static_cast<size_t>(dots[static_cast<size_t>(k)])];
    const double distance = aimShift + k * spacing;
    // A line shorter than the first dot's distance: the rest keep their places.
    if (distance > total + kRounding) break;
    // Only dots that showAim has put on the screen are placed. Others are passed over, but still
    // count in the spacing.
    if (dot->parent() != viewComponent.get()) continue;
    double rest = distance;
    for (size_t i = 0; i < segments.size(); ++i) {
      const auto& s = segments[i];
      const double segLength = length({s.to.x - s.from.x, s.to.y - s.from.y});
      // Walks the segments until the distance falls inside one. With segments of 391.7 and 208.3,
      // a dot at 450 lies 58.3 into the second. The last segment accepts whatever is left, so each
      // dot gets a place.
      if (rest <= segLength + kRounding || i + 1 == segments.size()) {
        // Share of the segment covered, held to at most 1 so that a dot cannot pass its end; a
        // segment of no length puts the dot at its start.
        const double t = segLength > 0 ? std::min(rest, segLength) / segLength : 0;
        dot->setX(s.from.x + (s.to.x - s.from.x) * t);
        dot->setY(s.from.y + (s.to.y - s.from.y) * t);
        break;
      }
      rest -= segLength;
    }
    dot->setVisible(true);
  }
}

// ---- Field geometry and the laser --------------------------------------------------------------

double LevelScreen::getLastRowY() const {
  if (!gameFieldContainer || !gameFieldView) return 0;
  // Adds up the offsets of container, field and row to get a height in this screen's frame, the
  // one looseY and dangerY are measured in. Without a field the answer is 0.
  return gameFieldContainer->y() + gameFieldView->y() + gameFieldView->getLastRowY();
}

bool LevelScreen::isLazerCollision() const { return getLastRowY() >= looseY; }

int LevelScreen::getVisibleRows() const {
  if (!gameFieldView || gameFieldView->cellHeight <= 0) return 0;
  // The fraction is cut off, so a row partly in view is not counted. With the last row at 400, the
  // top at 60 and cells 40 high, 340 / 40 = 8.5 gives 8.
  return static_cast<int>((getLastRowY() - gameFieldBounds_.top()) / gameFieldView->cellHeight);
}

void LevelScreen::updateLazerState() {
  // Frame 2 shows from the danger line downwards and frame 1 above it. This is chosen anew on each
  // update, so the laser calms down again when the balls retreat.
  if (lazerClip) lazerClip->gotoAndStop(getLastRowY() >= dangerY ? 2 : 1);
}

void LevelScreen::updatePlank() {
  if (!plank || !gameFieldView || !gameFieldContainer) return;
  const double fieldY = gameFieldView->y();
  // The plank rides along the field's upper edge until half a cell has gone above the container.
  // With cells 40 high, a field at -10 still shows it, while at -20 it is hidden and parked at the
  // container's top.
  if (fieldY > -(gameFieldView->cellHeight / 2.0)) {
    plank->setY(fieldY + gameFieldContainer->y());
    plank->setVisible(true);
  } else {
    plank->setY(gameFieldContainer->y());
    plank->setVisible(false);
  }
}

void LevelScreen::hidePlank() {
  if (plank) plank->setVisible(false);
}

// ---- Falling balls ---------------------------------------------------------------------------

int LevelScreen::dropScores(const Ball& ball) {
  // The first matching type decides, subclasses included; other balls are worth 30, the same value
  // landBall uses for a view without a ball.
  if (dynamic_cast<const StoneBall*>(&ball)) return 50;
  if (dynamic_cast<const DesaturatorBall*>(&ball)) return 20;
  return 30;
}

// Moves the ball into the given container, picks a landing place near the laser at random and
// tweens it there; landBall does the rest when the tween ends. A call turned away by the first
// check is not counted, so no landing will follow for it.
void LevelScreen::fallBall(const BallViewPtr& view, const std::shared_ptr<platform::Container>& container,
                           int fallingBallTime) {
  if (!view || !view->viewComponent || !container) return;
  const auto& clip = view->viewComponent;
  deaf(clip);
  // A tween still moving the clip would fight with the fall over its position.
  platform::Tweener::killTweensOf(*clip);
  // The field view has taken the ball off already; its place is still in the field's frame.
  const platform::DisplayObject* from =
      clip->parent() ? clip->parent() : static_cast<const platform::DisplayObject*>(gameFieldView.get());
  GraphicsHelper::convertCoords(clip, from, container, true);

  auto& random = platform::Random::looks();
  const double diameter = BallView::diameter;
  // The landing place lies at most a radius to either side. For next() between 0 and 1, a ball at
  // x 100 with a radius of 15 lands between 85 and 115.
  const double targetX = clip->x() - BallView::radius + random.next() * diameter;
  const double laserY = GraphicsHelper::convertPoint(container.get(), viewComponent.get(), {0, looseY}).y;
  double targetY = laserY - diameter + random.next() * 2 * diameter;
  // The random height lies within a diameter of the laser, so it can be above a ball that is
  // already low. The laser line itself is then the target, to keep the ball from rising.
  if (!(targetY > clip->y())) targetY = laserY;
  const double height = gameFieldBounds_.height > 0 ? gameFieldBounds_.height : 1;
  // fallingBallTime is the time for a full field height, and shorter falls take their share: 300
  // of 600 at 1000 ms takes 500 ms. A ball already below the laser would get a negative time,
  // which becomes zero.
  const double ms = std::max(0.0, fallingBallTime * (targetY - clip->y()) / height);

  ++fallingBallsAmount_;
  auto fall = std::make_unique<Fall>();
  fall->id = ++fallSerial_;
  fall->view = view;
  fall->container = container;
  const uint64_t id = fall->id;
  // Listed and counted before the tween starts, so that landBall finds the entry whenever the end
  // callback comes.
  falls_.push_back(std::move(fall));
  platform::Tweener::to(*clip, ms / 1000.0, {{"x", targetX}, {"y", targetY}}, platform::Ease::sineIn,
                        [this, id, alive = lifeToken()] {
                          // The token is tested before this object is touched, since a tween is
                          // not owned by the screen and could end after it.
                          if (!alive.expired()) landBall(id);
                        });
}

void LevelScreen::landBall(uint64_t fallId) {
  auto it = std::find_if(falls_.begin(), falls_.end(), [fallId](const auto& f) { return f->id == fallId; });
  if (it == falls_.end()) return;
  std::unique_ptr<Fall> fall = std::move(*it);
  // Taken off the list before points and events go out. Code they set off may call cancelFalls,
  // which then no longer meets this fall; the local pointer keeps it alive to the end.
  falls_.erase(it);
  const BallViewPtr& view = fall->view;
  const int points = view->ball() ? dropScores(*view->ball()) : 30;
  if (gameFieldView) gameFieldView->showDestroyBall(view, false, nullptr, points);
  takeOff(view->viewComponent);
  if (auto* level = controller()) level->addScores(points);
  // Comes last, so when the final ball sends EVENT_FALLING_BALLS_FINISHED its points have already
  // been added.
  decreaseFallingBallAmount();
}

void LevelScreen::cancelFalls() {
  for (const auto& fall : falls_) {
    if (const auto& clip = fall->view->viewComponent) {
      // Ends the tween without a landing: no points, no effect and no change to
      // fallingBallsAmount_. A caller that carries on afterwards has to set the counter itself, as
      // reset does.
      platform::Tweener::killTweensOf(*clip);
      takeOff(clip);
    }
  }
  falls_.clear();
}

void LevelScreen::decreaseFallingBallAmount() {
  // One decrease too many is traced and ignored, so the counter cannot go below zero and the
  // finishing event is not sent a second time.
  if (fallingBallsAmount_ <= 0) {
    platform::trace("play screen: one moving ball fewer with none counted");
    fallingBallsAmount_ = 0;
    return;
  }
  --fallingBallsAmount_;
  if (fallingBallsAmount_ == 0) dispatchEvent(EVENT_FALLING_BALLS_FINISHED);
}

std::shared_ptr<platform::Container> LevelScreen::screenClip() const { return viewComponent; }

// ---- Win and loss ----------------------------------------------------------------------------

void LevelScreen::hideBallOuts() {
  for (const auto& clip : ballOuts) {
    takeOff(clip);
    deaf(clip);
  }
}

void LevelScreen::showBallOutAnimation(const BallViewPtr& ballView,
                                       std::function<void(const BallViewPtr&)> finishCallback) {
  if (!ballView) return;
  ++ballOuted_;
  // The clips are used in turn, so several balls can be on their way out together, and the one
  // taken is always the one started longest ago.
  currentBallOutIndex = (currentBallOutIndex + 1) % BALL_OUTS;
  const auto& clip = ballOuts[static_cast<size_t>(currentBallOutIndex)];
  auto place = clip->getChildByNameAs<platform::Container>("outBallPlace");
  if (!place) place = clip;
  // A clip taken again while it still plays: the ball it carried stays where it is on screen.
  for (const auto& previous : std::vector<std::shared_ptr<platform::DisplayObject>>(place->children())) {
    // A clip still on the display hands the ball it carries over to the screen at its present
    // place. If the clip has already come off, that ball is out of sight and is just let go.
    if (clip->parent()) {
      GraphicsHelper::convertCoordsFromParent(previous, viewComponent, true);
    } else {
      place->removeChild(previous.get());
    }
  }
  if (const auto& art = ballView->viewComponent) {
    // The clip's own animation carries the ball from now on, so old tweens are ended and the art
    // sits at the origin of its holder.
    platform::Tweener::killTweensOf(*art);
    art->setX(0);
    art->setY(0);
    place->addChild(art);
  }
  clip->gotoAndPlay("start");
  viewComponent->addChild(clip);
  // Each use gets its own number. If a clip taken for use 1 is taken again for use 4, the delayed
  // call of use 1 sees 4 recorded for it and leaves the clip on the screen.
  const uint64_t use = ++ballOutSerial_;
  const int frames = std::max(1, clip->totalFrames() - 1);
  platform::Tweener::delayedCallFrames(
      frames, platform::ListenerId{this, "LevelScreen::ballOut" + std::to_string(use)},
      [this, clip, ballView, use, index = currentBallOutIndex, callback = std::move(finishCallback)] {
        // reset may have set the counter to zero while this call was still waiting, so it is
        // lowered only when something is counted.
        if (ballOuted_ > 0) --ballOuted_;
        if (callback) callback(ballView);
        // Only the ball's own use of the clip takes it off.
        if (ballOutUse_[static_cast<size_t>(index)] == use) takeOff(clip);
      },
      lifeToken());
  ballOutUse_[static_cast<size_t>(currentBallOutIndex)] = use;
}

void LevelScreen::showWinBallDestroy(const BallViewPtr& ballView) {
  if (!ballView) return;
  const auto& art = ballView->viewComponent;
  if (art && gameFieldView) {
    // Brings the art into the field's frame first, because its x and y are then used as the place
    // of the pop effect. Art without a parent is used with the position it has.
    if (art->parent()) GraphicsHelper::convertCoordsFromParent(art, gameFieldView, true);
    if (auto pop = tarnquill::ClassHelper::createClipByName(REWARD_POP_CLASS_NAME)) {
      pop->setX(art->x());
      pop->setY(art->y());
      gameFieldView->showEffect(pop, nullptr, gameFieldView.get());
    }
    gameFieldView->showScores(ballView, WIN_BALL_SCORES);
  }
  // The points are added even when there is no art or no field to show the effect on.
  if (auto* level = controller()) level->addScores(WIN_BALL_SCORES);
  takeOff(art);
}

void LevelScreen::showLostAnimation(std::function<void()> callback) {
  // If the art is missing the callback still comes, one frame later, so the loss does not get
  // stuck.
  int frames = 1;
  if (lostScreen) {
    viewComponent->addChild(lostScreen);
    lostScreen->gotoAndPlay("start");
    lostScreen->setVisible(true);
    // The length of lostScreen alone sets the wait; lostAnimation plays beside it and is stopped
    // and hidden when the time is up.
    frames = std::max(1, lostScreen->totalFrames());
  }
  if (lostAnimation) {
    lostAnimation->gotoAndPlay(1);
    lostAnimation->setVisible(true);
  }
  if (AudioManager::instance) AudioManager::instance->playSfx(defeatSound_);
  platform::Tweener::delayedCallFrames(
      frames, platform::ListenerId{this, "LevelScreen::lost"},
      [this, attempt = attempt_, callback = std::move(callback)] {
        if (lostAnimation) {
          lostAnimation->setVisible(false);
          lostAnimation->gotoAndStop(1);
        }
        takeOff(lostScreen);
        // The art is cleared away in any case, but the callback runs only if no reset has come in
        // between.
        if (attempt == attempt_ && callback) callback();
      },
      lifeToken());
}

// ---- Popups, notices and effects ----------------------------------------------------------------

void LevelScreen::showStartScreen(LevelProgress& level) {
  if (!levelTaskScreen) return;
  // Set before the popup is shown, so that it appears with the right level's data.
  levelTaskScreen->setLevelProgress(&level);
  if (ScreenManager::instance) ScreenManager::instance->showPopupScreen(levelTaskScreen);
}

bool LevelScreen::isAnyInGameScreenShown() const {
  if (!ScreenManager::instance || !ScreenManager::instance->isPopupScreenShown()) return false;
  // The level task popup does not count as an in-game screen. It is recognised by being on the
  // stage, so this is true only when a popup is up and the task popup is not.
  return !(levelTaskScreen && levelTaskScreen->popupView()->stage());
}

void LevelScreen::showAboutToLooseScreen(const std::shared_ptr<Restriction>& restriction, int buyRate) {
  // A null restriction changes nothing, and the call then brings back the offer remembered from
  // before, if it is still open. The rate is held between 1 and 3: 0 becomes 1 and 5 becomes 3.
  if (restriction) {
    lastLooseRestriction_ = restriction;
    lastBuyRate_ = std::clamp(buyRate, 1, 3);
  }
  showAboutToLooseScreen();
}

void LevelScreen::showAboutToLooseScreen() {
  // Only an offer still open is shown again (after the shop, say).
  if (!lastLooseRestriction_) return;
  // Filled in again on each showing, so the popup presents the remembered reason and rate and not
  // whatever it was last given.
  if (setLooseRestriction) setLooseRestriction(lastLooseRestriction_, lastBuyRate_);
  if (aboutToLooseScreen && ScreenManager::instance) ScreenManager::instance->showPopupScreen(aboutToLooseScreen);
}

void LevelScreen::showStartingAnimation(std::function<void()> callback) {
  // Without the countdown art the level still starts, one frame later; with it the wait is the
  // clip's full length.
  int frames = 1;
  if (start123) {
    start123->gotoAndPlay(1);
    viewComponent->addChild(start123);
    frames = std::max(1, start123->totalFrames());
  }
  platform::Tweener::delayedCallFrames(
      frames, platform::ListenerId{this, "LevelScreen::countdown"},
      [this, attempt = attempt_, callback = std::move(callback)] {
        if (start123) {
          start123->stop();
          takeOff(start123);
        }
        // A reset during the countdown changes attempt_, and the start belonging to the old
        // attempt is then dropped.
        if (attempt == attempt_ && callback) callback();
      },
      lifeToken());
}

void LevelScreen::showGlassCrack(const BallViewPtr& ballView, int duration) {
  auto crack = AbstractViewManager::create<Crack>();
  Point at{gameFieldBounds_.x + gameFieldBounds_.width / 2, gameFieldBounds_.y + gameFieldBounds_.height / 2};
  // The ball's place can only be converted while the ball has a parent to measure from. Otherwise
  // the crack stays at the middle of the field, chosen above.
  if (ballView && ballView->viewComponent && ballView->viewComponent->parent()) {
    at = GraphicsHelper::convertPoint(ballView->viewComponent->parent(), viewComponent.get(),
                                      {ballView->viewComponent->x(), ballView->viewComponent->y()});
  }
  const auto& clip = crack->viewComponent;
  clip->setX(at.x);
  clip->setY(at.y);
  // Just above the field container.
  const int above =
      gameFieldContainer ? viewComponent->getChildIndex(gameFieldContainer.get()) + 1 : viewComponent->numChildren();
  viewComponent->addChildAt(clip, std::max(0, std::min(above, viewComponent->numChildren() - 1)));
  // Within the field area: the left edge before the right, the top before the bottom.
  const platform::Rect box = clip->getBounds(viewComponent.get());
  if (box.left() < gameFieldBounds_.left()) {
    // Shifts the crack by just the part that sticks out: a left side at 5 with the field starting
    // at 20 moves it 15 to the right. Width and height are handled separately, so a crack in a
    // corner is moved both ways.
    clip->setX(clip->x() + gameFieldBounds_.left() - box.left());
  } else if (box.right() > gameFieldBounds_.right()) {
    clip->setX(clip->x() - (box.right() - gameFieldBounds_.right()));
  }
  if (box.top() < gameFieldBounds_.top()) {
    clip->setY(clip->y() + gameFieldBounds_.top() - box.top());
  } else if (box.bottom() > gameFieldBounds_.bottom()) {
    clip->setY(clip->y() - (box.bottom() - gameFieldBounds_.bottom()));
  }
  // Listed before it starts, because the callback given to showCrack takes it off the list again,
  // finding it by its address.
  cracks.push_back(crack);
  crack->showCrack(duration,
                   [this](Crack& gone) { std::erase_if(cracks, [&gone](const auto& c) { return c.get() == &gone; }); });
}

void LevelScreen::clearCracks() {
  // Goes over a copy, since a crack that is removed may erase itself from cracks during the loop.
  // The copy also keeps each crack alive until its remove has returned.
  for (const auto& crack : std::vector<std::shared_ptr<Crack>>(cracks)) crack->remove();
  cracks.clear();
}

void LevelScreen::showCombo(int comboAmount) {
  // Shorter runs than MIN_COMBO show nothing, and a combo already on the screen is left as it is.
  if (!combo || comboAmount < Combo::MIN_COMBO) return;
  combo->showCombo(comboAmount);
  viewComponent->addChild(combo->viewComponent);
}

void LevelScreen::showKeysGot() {
  // While one run of the animation is on, further keys do not restart it. None is lost: the text
  // takes the full count from the controller when the run reaches its "keys_added" frame.
  if (isKeysGotShown || !addKey) return;
  isKeysGotShown = true;
  addKey->gotoAndPlay("start");
  keysFrames_->waitForFrame("keys_added", [this] { onKeysAdded(); });
}

void LevelScreen::onKeysAdded() { updateKeys(); }

void LevelScreen::updateKeys() {
  // Cleared before the checks below, so the animation is free to play again even when there is no
  // level data to write.
  isKeysGotShown = false;
  auto* level = controller();
  LevelProgress* progress = level ? level->currentLevelProgress() : nullptr;
  if (!progress || !addKey) return;
  writeKeys();
}

void LevelScreen::writeKeys() {
  auto* level = controller();
  LevelProgress* progress = level ? level->currentLevelProgress() : nullptr;
  if (!progress || !addKey) return;
  HudText text = HudText::find(addKey->getChildByNameAs<platform::Container>("keysNumber"), "keysNumberText");
  // Written from the controller's live count and not from a counter kept here, so repeated calls
  // do no harm. Two keys of three read "2/3".
  text.setText(std::to_string(level->keysGot()) + "/" + std::to_string(progress->keysNeeded()));
}

void LevelScreen::updateBallViews() {
  if (gameFieldView) gameFieldView->updateBallsView();
}

void LevelScreen::teslaDestroyRow(int row) {
  if (tesla) tesla->destroyRow(row);
}

void LevelScreen::showBoosterTeslaButton() {
  // The booster's button works the tower in its basic look.
  if (tesla) tesla->setUpgrade(-1);
  if (!boosterTeslaButtonClip) return;
  boosterTeslaButtonClip->gotoAndPlay(1);
  boosterTeslaButtonClip->setVisible(true);
}

void LevelScreen::hideBoosterTeslaButton() {
  if (boosterTeslaButtonClip) boosterTeslaButtonClip->setVisible(false);
}

void LevelScreen::onBoosterTeslaClick() {
  // Like the gadgets: only while the level plays, unpaused, with no popup up.
  if (!GadgetInput::allowed()) return;
  if (auto* level = controller()) level->onTeslaButtonClick();
}

void LevelScreen::onTeslaKey(platform::Event& event) {
  if (event.charCode != static_cast<uint32_t>(HamsterViewPsycho::KEY)) return;
  // While the button is hidden the key is left alone and the event goes on to the other listeners,
  // Psycho's view among them.
  if (!boosterTeslaButtonClip || !boosterTeslaButtonClip->visible()) return;
  // Keeps the same key press from also reaching the listeners after this one, which would use the
  // tower's key twice.
  event.stopImmediatePropagation();
  onBoosterTeslaClick();
}

// ---- Head-up display and screen hooks ------------------------------------------------------------

std::shared_ptr<RestrictionView> LevelScreen::currentRestrictionView() const {
  return restrictionView_ ? restrictionView_->currentRestrictionView() : nullptr;
}

std::shared_ptr<TaskTypeView> LevelScreen::currentTaskView() const {
  return taskView_ ? taskView_->currentTaskTypeView() : nullptr;
}

void LevelScreen::onScreenShown() {
  AbstractScreen::onScreenShown();
  if (settingsComponent) settingsComponent->updateButtonStates();
}

void LevelScreen::onScreenHide() { AbstractScreen::onScreenHide(); }

void LevelScreen::showPauseState(bool paused) {
  if (pauseButton_) pauseButton_->setSelected(paused);
}

void LevelScreen::onBackKeyPressed(platform::Event& event) {
  AbstractScreen::onBackKeyPressed(event);
  auto* level = controller();
  if (!level || level->tutorialShown()) return;
  // The back key pauses only when the pause button itself could be pressed, so
  // deactivatePauseButton blocks both ways at once. An open tutorial blocks it as well.
  if (!pauseButton_ || !pauseButton_->active()) return;
  level->showPauseScreen();
}

}  // namespace pelloria
