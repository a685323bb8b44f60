// The goal popup: the level's task and limit, closed by a tap or after ten seconds.
#include "screens/level/LevelTaskScreen.h"

#include "data/DataTypes.h"
#include "data/fly/FlyType.h"
#include "data/level/LevelProgress.h"
#include "data/restrictions/RestrictionType.h"
#include "data/tasks/TaskCollectable.h"
#include "data/tasks/TaskType.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "resources/StringsLibrary.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "game/LevelScreenController.h"
#include "utils/helpers/HudText.h"
#include "tarnquill/utils/ClassHelper.h"
#include "utils/TimeHelper.h"

namespace pelloria {

namespace {
// The popup base wants the content and the outer clip separately. When the art has no child of
// this name, an empty clip is named and added, so the base still gets a content clip that sits
// inside the outer one.
std::shared_ptr<platform::Clip> contentOf(const std::shared_ptr<platform::Clip>& outer) {
  auto content = outer->getChildByNameAs<platform::Clip>(LevelTaskScreen::CONTENT_NAME);
  if (!content) {
    content = std::make_shared<platform::Clip>();
    content->setName(LevelTaskScreen::CONTENT_NAME);
    outer->addChild(content);
  }
  return content;
}

// A missing string shows as its own id instead of an empty field.
std::string stringOr(const char* id) { return StringsLibrary::getString(id).value_or(id); }
}  // namespace

LevelTaskScreen::LevelTaskScreen() : LevelTaskScreen(popupArt(CLASS_NAME, "goal popup")) {}

// The outer clip is copied, not moved, into the base call: the order in which the two arguments
// are evaluated is unspecified, and contentOf still needs it.
LevelTaskScreen::LevelTaskScreen(std::shared_ptr<platform::Clip> outer)
    : AbstractPopupScreen(contentOf(outer), outer) {}

LevelTaskScreen::~LevelTaskScreen() {
  // Both the delayed call and the listener hold a plain pointer to this object, so neither may
  // outlive it.
  platform::Tweener::killDelayedCallsOf(this);
  if (auto stage = clickStage_.lock())
    stage->removeEventListener(platform::Event::CLICK, this, &LevelTaskScreen::onStageClick);
}

void LevelTaskScreen::constructView() { AbstractPopupScreen::constructView(); }

void LevelTaskScreen::doLocalization() {
  AbstractPopupScreen::doLocalization();
  ScreenConfigs::changeAllTextFields(popupView(), ScreenConfigs::levelTaskTexts);
  // The text list writes its ids' texts over the task and the limit: fill them in again.
  if (levelProgress) setLevelProgress(levelProgress);
}

// Only the first match changes: "N of N" with 5 gives "5 of N". A text without the letter comes
// back as it is.
std::string LevelTaskScreen::replacePlaceholder(const std::string& text, char letter, long long value) {
  const auto at = text.find(letter);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + std::to_string(value) + text.substr(at + 1);
}

void LevelTaskScreen::setText(const char* name, const std::string& text, bool visible) {
  HudText field = HudText::find(viewComponent, name);
  field.setText(text);
  field.setVisible(visible);
}

void LevelTaskScreen::putPicture(const char* containerName, const std::string& className) {
  auto holder = viewComponent->getChildByNameAs<platform::Container>(containerName);
  if (!holder) return;
  if (auto picture = tarnquill::ClassHelper::createDisplayObjectByName(className)) {
    holder->addChild(picture);
  } else {
    platform::trace("goal popup: no art class {}", className);
  }
}

// The pointer is kept without ownership and read again by doLocalization, so the level must
// outlive its use here. With null, the pictures go and the texts stay as they are.
void LevelTaskScreen::setLevelProgress(LevelProgress* level) {
  levelProgress = level;
  // putPicture only adds children, so without this a second call would stack pictures.
  for (const char* holder : {"taskContainer", "limitContainer"}) {
    if (auto container = viewComponent->getChildByNameAs<platform::Container>(holder)) container->removeChildren();
  }
  // The last branch below can hide this field; with a null level nothing later would show it
  // again.
  HudText::find(viewComponent, "limitationText").setVisible(true);
  if (!level) return;

  const Task& task = level->task();
  const auto* collectable = dynamic_cast<const TaskCollectable*>(&task);
  const long long amount = collectable ? collectable->amount() : 0;
  if (task.type() == TaskType::TYPE_COLLECT_FLIES) {
    const FlyType* fly =
        DataTypes::instance ? DataTypes::instance->getFlyTypeByExperimentId(level->experiment()) : nullptr;
    if (fly) {
      setText("taskText", replacePlaceholder(fly->taskString().value_or(""), 'N', amount));
      if (fly->taskClipName()) putPicture("taskContainer", *fly->taskClipName());
    }
  } else if (task.type() == TaskType::TYPE_COLLECT_SCORES) {
    setText("taskText", replacePlaceholder(stringOr("HUDTaskScoreTask"), 'N', amount));
    putPicture("taskContainer", "taskClipScore");
  } else {
    setText("taskText", stringOr("HUDTaskClearTask"));
    putPicture("taskContainer", "taskClipClearAll");
  }

  const Restriction& limit = level->restriction();
  if (limit.type() == RestrictionType::TYPE_BALLS) {
    setText("limitationText", replacePlaceholder(stringOr("HUDTaskPuzzleRestriction"), 'N', limit.limit()));
    putPicture("limitContainer", "limitClipPuzzle");
  } else if (limit.type() == RestrictionType::TYPE_TIME) {
    // Two passes: for 1 minute and 30 seconds, "N:M" becomes "1:M", then "1:30". The digits put in
    // first can't be mistaken for the second letter.
    std::string text =
        replacePlaceholder(stringOr("HUDTaskTimeRestriction"), 'N', TimeHelper::getMinutes(limit.limit()));
    setText("limitationText", replacePlaceholder(text, 'M', TimeHelper::getSeconds(limit.limit())));
    putPicture("limitContainer", "limitClipTime");
  } else {
    // For other limit types the text and picture appear only if a field view exists at this moment
    // and its downward speed is not 0; otherwise the text is hidden.
    const bool lowers = GameFieldView::instance && GameFieldView::instance->movementDownSpeed() != 0;
    setText("limitationText", stringOr("HUDTaskLaserRestriction"), lowers);
    if (lowers) putPicture("limitContainer", "limitClipUnlim");
  }
}

void LevelTaskScreen::show() {
  // Lets a destroyed popup be shown again; while the flag is set, onShown starts no wait and
  // onHidden starts no level.
  destroyed_ = false;
  stopWaiting();
  AbstractPopupScreen::show();
}

void LevelTaskScreen::onShown() {
  AbstractPopupScreen::onShown();
  // Read after the base's steps, so a destroy during the show animation or during those steps also
  // prevents the wait.
  if (destroyed_) return;
  waiting_ = true;
  if (auto stage = this->stage()) {
    // Remembered so that the listener can be taken off this same stage even after the popup has
    // left the display.
    clickStage_ = stage;
    stage->addEventListener(platform::Event::CLICK, this, &LevelTaskScreen::onStageClick);
  }
  platform::Tweener::delayedCall(WAIT_SECONDS, this, &LevelTaskScreen::onTimeout);
}

// Can be called repeatedly: once the stage pointer is reset, there is no listener left to remove.
void LevelTaskScreen::stopWaiting() {
  waiting_ = false;
  platform::Tweener::killDelayedCallsTo(this, &LevelTaskScreen::onTimeout);
  if (auto stage = clickStage_.lock())
    stage->removeEventListener(platform::Event::CLICK, this, &LevelTaskScreen::onStageClick);
  clickStage_.reset();
}

void LevelTaskScreen::onStageClick() {
  if (waiting_) hide();
}

void LevelTaskScreen::onTimeout() {
  if (waiting_) hide();
}

void LevelTaskScreen::hide() {
  // Ends the wait before the animation, so a further tap or the time-out can't start a second
  // hide.
  stopWaiting();
  AbstractPopupScreen::hide();
}

void LevelTaskScreen::onHidden() {
  // Holds the object while the base's steps run, since destroyed_ is still read after them.
  auto keep = weak_from_this().lock();
  AbstractPopupScreen::onHidden();
  if (destroyed_) return;
  if (LevelScreenController::instance) LevelScreenController::instance->startNewGame();
}

void LevelTaskScreen::destroy() {
  // Set first, so that an onHidden set off by the steps below doesn't start the level.
  destroyed_ = true;
  stopWaiting();
  if (popup && popup->frameHelper) popup->frameHelper->destroy();
  // Held before the manager lets go of the popup, because the lines after that still use its
  // members.
  auto keep = weak_from_this().lock();
  if (auto* manager = ScreenManager::instance) {
    // Another popup that has become current is left alone.
    if (manager->currentPopupScreen().get() == this) manager->hideCurrentPopupScreen();
  }
  removeFromParent();
  removeKeyListener();
  isShown = false;
}

}  // namespace pelloria
