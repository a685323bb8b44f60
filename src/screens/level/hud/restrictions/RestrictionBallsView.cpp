// The balls-left view: the count, its danger and its win animations.
#include "screens/level/hud/restrictions/RestrictionBallsView.h"

#include "data/restrictions/Restriction.h"
#include "data/restrictions/RestrictionType.h"
#include "platform/display/Clip.h"

namespace pelloria {

RestrictionBallsView::RestrictionBallsView(std::shared_ptr<platform::Clip> clip)
    : RestrictionAmountView(std::move(clip)) {}

RestrictionBallsView::~RestrictionBallsView() = default;

std::shared_ptr<platform::Container> RestrictionBallsView::textContainer() const {
  return viewComponent->getChildByNameAs<platform::Container>("ballsTextContainer");
}

HudText RestrictionBallsView::getValueTextField() const { return HudText::find(textContainer(), "text_ballsNumber"); }

void RestrictionBallsView::setRestriction(Restriction* value) {
  RestrictionAmountView::setRestriction(value);
  // The base call has already run updateView, which starts the danger for a limit of 5 or fewer.
  // Resetting afterwards takes that back: a level that begins with 4 balls looks normal until the
  // next refresh.
  setNormalState();
}

void RestrictionBallsView::setNormalState() {
  // Brings back the text that playFinishWinAnimation hid in an earlier level.
  if (auto container = textContainer()) container->setVisible(true);
  textField.setVisible(true);
  viewComponent->gotoAndStop(FRAME_NORMAL);
  state = STATE_NORMAL;
}

void RestrictionBallsView::updateView() {
  RestrictionAmountView::updateView();
  if (!restriction || restriction->type() != RestrictionType::TYPE_BALLS) return;
  const bool danger = restriction->amountLeft() <= DANGER_BALLS;
  // Testing the state keeps the animation from restarting with each ball. STATE_WIN and STATE_WON
  // match neither branch, so a count that falls from 6 to 5 during the win leaves the win
  // animation alone.
  if (danger && state == STATE_NORMAL) {
    viewComponent->gotoAndPlay(FRAME_DANGER);
    state = STATE_DANGER;
  } else if (!danger && state == STATE_DANGER) {
    setNormalState();
  }
}

void RestrictionBallsView::playWinAnimation() {
  viewComponent->gotoAndPlay(FRAME_WIN);
  state = STATE_WIN;
}

void RestrictionBallsView::playFinishWinAnimation() {
  viewComponent->gotoAndPlay(FRAME_WIN_CLOSE);
  if (auto container = textContainer()) container->setVisible(false);
  // updateView does not lead out of this state; the next setRestriction does.
  state = STATE_WON;
}

}  // namespace pelloria
