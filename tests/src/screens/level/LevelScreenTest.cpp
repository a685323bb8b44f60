// The play screen: falling balls and their points, the moving-ball count and its event, the aim
// line and its dots, the laser and the plank, the win's ball-outs, the key counter, the
// background, the count-down and the back key.
#include "screens/level/LevelScreen.h"

#include <algorithm>
#include <cmath>

#include "data/level/LevelProgress.h"
#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/other/DesaturatorBall.h"
#include "game/balls/other/SpikeBall.h"
#include "game/balls/special/StoneBall.h"
#include "platform/input/Keyboard.h"
#include "src/screens/level/LevelScreenFixture.h"
#include "tarnquill/ui/components/UIButton01.h"

namespace pelloria::testing {
namespace {

using platform::Point;

// Checks the play screen by driving it directly and reading its fields after a number of frames.
// The class adds to the fixture a listener for the end of all falls, which keeps the number of
// events and the score at that moment, and helpers that drop balls, wait for landings and gather
// the visible aim dots. Aim tests mostly set the pointer, call showAim once and then updateAims or
// update, since the dots are laid anew by those calls. Distances are in the screen's own
// coordinates, where y grows downward, so an upward shot has a negative y part.
class PlayScreenTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    screen->addEventListener(LevelScreen::EVENT_FALLING_BALLS_FINISHED, tarnquill::ListenerId{this, "finished"},
                             [this](const tarnquill::EventArgs&) {
                               // The score is copied while the event is being sent, so a test can
                               // tell points added before the event from points added after it.
                               ++finishedEvents;
                               scoreAtEvent = level->score;
                             });
  }
  // Drops the balls of those cells as the field view does after a shot.
  void drop(const std::vector<CellPoint>& cells) {
    for (const auto& cell : cells) {
      auto ball = level->field->getBallByCellPosition(cell);
      // A missing ball ends only this helper; the calling test goes on with the balls dropped so
      // far.
      ASSERT_TRUE(ball) << cell.x << "," << cell.y;
      field->showFallingBall(ball);
    }
  }
  // Frames until no fall runs (at most three seconds).
  int framesUntilLanded() {
    // A frame is run before each look, so the result is at least 1 even when nothing falls, and -1
    // when falls still run after 180 frames.
    for (int i = 1; i <= 180; ++i) {
      ticks(1);
      if (screen->fallingBallsRunning() == 0) return i;
    }
    return -1;
  }
  std::vector<Point> dotsOnDisplay() {
    std::vector<Point> out;
    for (const auto& dot : screen->aims) {
      // Both conditions count: hideAim takes the dots off the display, while an aim that cannot be
      // drawn leaves the line shown without visible dots.
      if (dot->parent() && dot->visible()) out.push_back({dot->x(), dot->y()});
    }
    return out;
  }
  Point shooterAt() const { return {screen->shooter->x(), screen->shooter->y()}; }
  static double dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
  static double length(const std::vector<LevelScreen::Segment>& segments) {
    double total = 0;
    for (const auto& s : segments) total += dist(s.from, s.to);
    return total;
  }
  int finishedEvents = 0;
  // Starts at -1 so that "no event yet" differs from an event at score 0.
  int scoreAtEvent = -1;
};

// ---- Falling balls ------------------------------------------------------------------------------

TEST_F(PlayScreenTest, AFallingBallScoresByItsKindWhenItLands) {
  const std::pair<std::shared_ptr<Ball>, int> rows[] = {
      {std::make_shared<StoneBall>(), 50},  {std::make_shared<DesaturatorBall>(), 20},
      {std::make_shared<ColorBall>(5), 30}, {std::make_shared<ColorBall>(5, 2), 30},
      {std::make_shared<SpikeBall>(), 30},
  };
  // The table checks the points by kind without any field or fall; the rest of the test checks
  // when they are added.
  for (const auto& [ball, points] : rows) EXPECT_EQ(LevelScreen::dropScores(*ball), points);

  showRows({"SRB", ".RB"});
  level->field->getBallByCellPosition({0, 0});
  // The stone ball at the left of the first row brings 50 and the red ball in the second row 30,
  // which makes the 80 expected below.
  drop({{0, 0}, {1, 1}});
  EXPECT_EQ(screen->fallingBallsAmount(), 2);
  EXPECT_EQ(level->score, 0) << "points come on landing";
  // The helper gives -1 when the balls never land, so anything above 0 means that they did.
  EXPECT_GT(framesUntilLanded(), 0);
  EXPECT_EQ(level->score, 80);
  EXPECT_EQ(screen->fallingBallsAmount(), 0);
  EXPECT_EQ(finishedEvents, 1);
  EXPECT_EQ(scoreAtEvent, 80) << "the event follows the last landing's points";
}

TEST_F(PlayScreenTest, BallsFallToTheLaserLineInATimeByTheHeightTheyFall) {
  showRows({"RRRRRRRRRRR"});
  auto ball = level->field->getBallByCellPosition({4, 0});
  auto view = field->getBallView(ball);
  field->showFallingBall(ball);
  const auto& clip = view->viewComponent;
  ASSERT_EQ(clip->parent(), screen->gameFieldContainer.get());
  // looseY is in the screen's coordinates and the clip's y in the container's, so the container's
  // offset is taken off before they are compared.
  const double laser = screen->looseY - screen->gameFieldContainer->y();
  // The tween runs toward the landing point; at its end the clip leaves.
  int frames = 0;
  double lastY = clip->y();
  while (clip->parent() && frames < 120) {
    // The position is kept before each frame, because the clip is gone from its parent after the
    // last one. The value can therefore be one frame short of the landing point, which the wide
    // tolerance below allows for.
    lastY = clip->y();
    ticks(1);
    ++frames;
  }
  EXPECT_NEAR(lastY, laser, BallView::diameter + 1) << "lands within a diameter of the laser line";
  EXPECT_GT(frames, 30) << "a ball from near the top falls for the best part of a second";
  EXPECT_LT(frames, 70);

  // Just above the laser band it is there at once.
  field->setFieldY(laser - 52 - 26);
  // The top row has been moved close to the laser, and the short fall from there must end within 8
  // frames where the long one took over 30.
  auto low = level->field->getBallByCellPosition({5, 0});
  field->showFallingBall(low);
  EXPECT_LE(framesUntilLanded(), 8);
}

TEST_F(PlayScreenTest, TheEventWaitsForBallsInFlightToo) {
  showRows({"RRB", "R.B"});
  // fallingBallsAmount counts shots in flight as well as falls, while fallingBallsRunning counts
  // the falls alone. Here the amount goes from 1 to 3 with the two dropped balls and back to 1
  // when they land, and the event is due only at 0.
  screen->setFallingBallsAmount(screen->fallingBallsAmount() + 1);  // a shot the field view sends off
  drop({{0, 0}, {0, 1}});
  framesUntilLanded();
  EXPECT_EQ(finishedEvents, 0) << "the shot still flies";
  EXPECT_EQ(screen->fallingBallsAmount(), 1);
  screen->decreaseFallingBallAmount();  // the shot has been handed to the controller
  EXPECT_EQ(finishedEvents, 1);
  // One call too many must neither take the count to -1 nor send the event a second time.
  screen->decreaseFallingBallAmount();
  EXPECT_EQ(screen->fallingBallsAmount(), 0) << "never below 0";
  EXPECT_EQ(finishedEvents, 1);
}

TEST_F(PlayScreenTest, ANewAttemptCancelsFallsWithoutPoints) {
  showRows({"RRB", "R.B"});
  drop({{0, 0}, {1, 0}});
  // Five frames are far too few for a landing, so the reset catches both balls in the air.
  ticks(5);
  screen->reset();
  EXPECT_EQ(screen->fallingBallsAmount(), 0);
  EXPECT_EQ(screen->fallingBallsRunning(), 0);
  // This is longer than any full fall takes, so a fall that survived the reset would have landed
  // and scored by now.
  ticks(120);
  EXPECT_EQ(level->score, 0);
  EXPECT_EQ(finishedEvents, 0);
  EXPECT_EQ(screen->gameFieldContainer->numChildren(), 1) << "only the field view stays";
}

// ---- The aim --------------------------------------------------------------------------------

TEST_F(PlayScreenTest, ThePlainAimRunsTowardThePointerAtMostItsLength) {
  // The length is four tenths of the field's height with the fraction cut off, not rounded.
  ASSERT_EQ(screen->aimMaxLength, static_cast<int>(screen->gameFieldBounds().height * 0.4));
  pointerAt(shooterAt().x, 300);  // straight up, farther than the line is long
  screen->showAim(0xFF0000);
  screen->updateAims();
  const auto dots = dotsOnDisplay();
  ASSERT_EQ(dots.size(), 5u) << "every second dot";
  EXPECT_NEAR(dist(dots.front(), shooterAt()), LevelScreen::AIM_SHIFT, 0.01);
  // The pointer is farther away than the line is long, so the last dot marks the line's full
  // length and not the pointer.
  EXPECT_NEAR(dist(dots.back(), shooterAt()), screen->aimMaxLength, 0.01);
  for (const auto& d : dots) EXPECT_NEAR(d.x, shooterAt().x, 0.01) << "no wall straight up";
  // The dots take the colour; their light halo keeps its own, so a dark colour (the blue
  // balls' 0x0427BF) still shows on the dark laboratory.
  auto fill = screen->aims[0]->getChildByName("dot");
  auto halo = screen->aims[0]->getChildByName("halo");
  ASSERT_TRUE(fill && halo);
  // The colour 0xFF0000 comes out as a red offset of 255 and a green one of 0 on the fill; the
  // halo keeps the neutral multiplier 1 and offset 0.
  EXPECT_DOUBLE_EQ(fill->colorTransform().redOffset, 255);
  EXPECT_DOUBLE_EQ(fill->colorTransform().greenOffset, 0);
  EXPECT_DOUBLE_EQ(halo->colorTransform().redMultiplier, 1);
  EXPECT_DOUBLE_EQ(halo->colorTransform().redOffset, 0);

  // A nearer pointer: the line ends there.
  pointerAt(shooterAt().x + 60, shooterAt().y - 160);
  screen->updateAims();
  // The root of 60 squared plus 160 squared is about 170.9, which is within the line's length, so
  // here the pointer sets the end.
  EXPECT_NEAR(dist(dotsOnDisplay().back(), shooterAt()), std::hypot(60, 160), 0.01);
}

TEST_F(PlayScreenTest, ThePlainAimEndsAtAWallAndTheLongAimBouncesOnce) {
  // The walls are the shot's own: a ball's radius inside the field area's edges.
  const double rightWall = screen->gameFieldBounds().right() - BallView::radius;
  // Toward a point beyond the right wall: one segment, ending at the wall.
  auto plain = screen->aimSegments({900, 950});
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_NEAR(plain[0].to.x, rightWall, 0.01);

  // The long aim runs through the aim point to the wall and spends the rest of twice aimMaxLength
  // on the mirrored segment.
  screen->longAim = true;
  auto bounced = screen->aimSegments({600, 990});
  ASSERT_EQ(bounced.size(), 2u);
  EXPECT_NEAR(bounced[0].to.x, rightWall, 0.01) << "past the aim point to the wall";
  EXPECT_LT(bounced[1].to.x, bounced[1].from.x) << "mirrored";
  EXPECT_NEAR(length(bounced), 2.0 * screen->aimMaxLength, 0.01);

  // Straight up the long aim has no wall: one segment, at most twice the length.
  auto up = screen->aimSegments({shooterAt().x, -2000});
  ASSERT_EQ(up.size(), 1u);
  EXPECT_NEAR(length(up), 2.0 * screen->aimMaxLength, 0.01);
  // A steep long aim that reaches no wall ends at the aim point.
  auto near = screen->aimSegments({shooterAt().x + 20, shooterAt().y - 200});
  ASSERT_EQ(near.size(), 1u);
  EXPECT_NEAR(length(near), std::hypot(20, 200), 0.01);
}

TEST_F(PlayScreenTest, TheAimLineRunsWhereAShotFromTheCannonFlies) {
  // The long aim's two segments against a real flight from the cannon's first cell, off each
  // wall at several angles: the bounce at the same wall line, the flight on the drawn line.
  showRows({"RRRRRRRRRRR"});
  screen->longAim = true;
  // The speed is in pixels per millisecond, so one pass of the loop below, 17 ms, moves the ball
  // by 17 times this value.
  const double speed = screen->gameFieldBounds().height / 360;
  for (double aimX : {70.0, 120.0, 200.0, 600.0, 680.0, 740.0}) {
    SCOPED_TRACE(aimX);
    // This lies 60 above the height at which getAimPoint caps the aim, so the cap has no part in
    // the comparison.
    const Point aim{aimX, screen->gameFieldBounds().bottom() - 100 - 60};
    const auto line = screen->aimSegments(aim);
    ASSERT_EQ(line.size(), 2u) << "a wall within the long aim's reach";
    auto view = GameFieldView::createViewFor(std::make_shared<ColorBall>(BallColors::RED));
    // The ball must sit in the cannon's first cell before the flight, since its start is read from
    // the view's place on the stage.
    screen->cannonView()->ballsQueue().changeBallInCell(0, view);
    const Point start = screen->viewComponent->globalToLocal(view->getGlobalPoint());
    EXPECT_NEAR(dist(start, line[0].from), 0, 1e-6) << "the line starts at the ball";
    // The shot gets its direction from the same aim point as the line, so any gap between the two
    // comes from the flight or the drawing.
    ASSERT_TRUE(field->moveBall(view, screen->getUnitVectorFromGun(aim), speed));
    std::vector<Point> flight;
    for (int frame = 0; frame < 120 && field->hasMovers(); ++frame) {
      ticks(1);
      field->updateMovers(17);
      flight.push_back(screen->viewComponent->globalToLocal(view->getGlobalPoint()));
    }
    // The bounce: the flight's first turning point is the line's.
    const double side = line[0].to.x > line[0].from.x ? 1 : -1;
    auto turn = flight.begin();
    while (turn + 1 != flight.end() && ((turn + 1)->x - turn->x) * side > 0) ++turn;
    // Reaching the last point without a change of direction means the ball never turned, and the
    // checks below would have nothing to measure.
    ASSERT_NE(turn + 1, flight.end()) << "no bounce";
    // The ball turns within a millisecond's travel before the wall line (times are whole ms).
    EXPECT_NEAR(turn->x, line[0].to.x, speed);
    // Every point of the flight along the drawn second segment lies on it.
    const Point d{line[1].to.x - line[1].from.x, line[1].to.y - line[1].from.y};
    const double len = std::hypot(d.x, d.y);
    int along = 0;
    for (auto p = turn; p != flight.end(); ++p) {
      // The dot product over the length gives how far along the segment the point lies, and the
      // cross product below gives how far beside it. For a segment (3, 4) of length 5 and a point
      // (5, 0) from its start, that is 15 / 5 = 3 along and 20 / 5 = 4 beside.
      const double t = ((p->x - line[1].from.x) * d.x + (p->y - line[1].from.y) * d.y) / len;
      // The flight goes on past the end of the drawn line, where there is nothing left to compare.
      if (t > len) break;
      ++along;
      const double off = std::abs((p->x - line[1].from.x) * d.y - (p->y - line[1].from.y) * d.x) / len;
      EXPECT_LT(off, speed) << "a point " << off << " px off the line at (" << p->x << ", " << p->y << ")";
    }
    // Without enough points on the second segment the loop above could pass with hardly a check
    // made.
    EXPECT_GE(along, 3);
    view->removeFromParent();
  }
}

TEST_F(PlayScreenTest, TheCapKeepsEveryShotWellAboveTheHorizontal) {
  // The flattest aim of the aim area: its far corners, where the cap lifts the aim point.
  const auto area = screen->shootBounds;
  EXPECT_LE(area.bottom(),
            screen->viewComponent->getChildByName("cannonBase")->getBounds(screen->viewComponent.get()).top())
      << "the aim area ends above the cannon's base";
  EXPECT_GT(area.bottom(), screen->gameFieldBounds().bottom() - 100) << "the cap, not the area's edge, decides";
  // Half a pixel inside each edge keeps the pointer within the area, as the assertion below
  // demands.
  for (double x : {area.left() + 0.5, area.right() - 0.5}) {
    SCOPED_TRACE(x);
    pointerAt(x, area.bottom() - 0.5);
    ASSERT_TRUE(screen->isMouseInsideAimArea());
    const Point d = screen->getUnitVectorFromGun(screen->getAimPoint());
    // The y part is negated because up is negative, and the x part is taken without its sign so
    // that both corners give the same angle. A direction of (0.97, -0.26) gives about 15 degrees.
    const double degrees = std::atan2(-d.y, std::abs(d.x)) * 180 / M_PI;
    EXPECT_GE(degrees, 14) << "the flattest shot";
    EXPECT_LE(degrees, 16);
  }
}

TEST_F(PlayScreenTest, NoAimLineForADirectionWithoutAnUpwardPart) {
  pointerAt(600, 1075);
  screen->showAim(0xFFFFFF);
  screen->updateAims();
  // The five dots at the normal shooter height show that the pointer is valid, so their absence
  // below comes from the shooter's height alone.
  EXPECT_EQ(dotsOnDisplay().size(), 5u);
  // Both heights are worked out before the loop first moves the shooter. At the first the
  // direction's y part is 0, at the second it points down; neither is an upward shot.
  for (double shooterY : {screen->getAimPoint().y, screen->getAimPoint().y - 40}) {
    SCOPED_TRACE(shooterY);
    screen->shooter->setY(shooterY);  // the aim point level with the shooter, then below it
    screen->updateAims();
    EXPECT_TRUE(dotsOnDisplay().empty());
    EXPECT_FALSE(screen->getUnitVectorFromGun(screen->getAimPoint()).y < 0);
  }
}

TEST_F(PlayScreenTest, TheShooterFollowsThePointerWhileTheDotsAimAtTheCappedPoint) {
  screen->showAim(0xFFFFFF);
  const Point s = shooterAt();
  // This is 5 below the cap, which lies 100 above the bottom edge of the field: the pointer's
  // height and the aim point's height differ, and the test can tell which of them is used.
  const double belowCap = screen->gameFieldBounds().bottom() - 95;
  pointerAt(s.x + 100, belowCap);
  ASSERT_TRUE(screen->isMouseInsideAimArea()) << "the aim area reaches below the cap";
  EXPECT_DOUBLE_EQ(screen->getAimPoint().y, screen->gameFieldBounds().bottom() - 100);
  screen->update(16);
  // The rotation follows the uncapped pointer. The 90 is added because the shooter points up at
  // rotation 0, while atan2 gives -90 for straight up.
  EXPECT_NEAR(screen->shooter->rotation(), std::atan2(belowCap - s.y, 100.0) * 180 / M_PI + 90, 0.01);
  EXPECT_FALSE(dotsOnDisplay().empty());

  pointerAt(700, 1250);  // outside the aim area
  // Kept to show that a pointer outside the area leaves the shooter turned as it was.
  const double rotation = screen->shooter->rotation();
  screen->update(16);
  EXPECT_TRUE(dotsOnDisplay().empty());
  EXPECT_TRUE(screen->isAimShown()) << "the aim stays shown, its dots only hidden";
  EXPECT_DOUBLE_EQ(screen->shooter->rotation(), rotation);
  pointerAt(s.x, 500);
  screen->update(16);
  EXPECT_EQ(dotsOnDisplay().size(), 5u);

  screen->hideAim();
  EXPECT_FALSE(screen->isAimShown());
  for (const auto& dot : screen->aims) EXPECT_FALSE(dot->parent());
}

TEST_F(PlayScreenTest, TheLongAimSwitchedOnWhileShownLaysOnlyTheDotsOnDisplay) {
  pointerAt(shooterAt().x, 200);
  screen->showAim(0xFFFFFF);
  screen->longAim = true;
  screen->updateAims();
  auto dots = dotsOnDisplay();
  ASSERT_EQ(dots.size(), 5u);
  // Ten-dot spacing over twice the length: the dots of indexes 0, 2, 4, 6, 8.
  const double spacing = (2.0 * screen->aimMaxLength - LevelScreen::AIM_SHIFT) / 9;
  // The second visible dot has index 2, so it is two gaps beyond the first.
  EXPECT_NEAR(dist(dots[1], shooterAt()), LevelScreen::AIM_SHIFT + 2 * spacing, 0.01);
  // Only showing the aim anew puts all ten dots on the display.
  screen->hideAim();
  screen->showAim(0xFFFFFF);
  screen->updateAims();
  EXPECT_EQ(dotsOnDisplay().size(), 10u);
}

// ---- The laser and the plank -------------------------------------------------------------------

TEST_F(PlayScreenTest, TheLaserWarnsAndTheFieldHitsItByItsLastRow) {
  showRows({"RRR", "RRR", "RRR"});
  const double rowsBottom = 3.0 * field->cellHeight;
  // Works back from the wanted height of the last row to the field's y: the rows' height and the
  // container's offset are taken off, the reverse of what getLastRowY adds up.
  auto placeLastRow = [&](double y) { field->setFieldY(y - rowsBottom - screen->gameFieldContainer->y()); };
  struct Row {
    double lastRowY;
    int frame;
    bool collision;
  };
  // The laser changes frame as soon as the last row reaches dangerY, but the collision waits for
  // looseY itself; half a pixel above is still none.
  const Row rows[] = {{screen->dangerY - 10, 1, false},
                      {screen->dangerY, 2, false},
                      {screen->dangerY + 1, 2, false},
                      {screen->looseY - 0.5, 2, false},
                      {screen->looseY, 2, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lastRowY);
    placeLastRow(row.lastRowY);
    EXPECT_NEAR(screen->getLastRowY(), row.lastRowY, 1e-9);
    screen->update(16);
    EXPECT_EQ(screen->lazerClip->currentFrame(), row.frame);
    EXPECT_EQ(screen->isLazerCollision(), row.collision);
  }
  screen->hideLazer();
  EXPECT_TRUE(screen->isLazerCollision()) << "a hidden laser still tests";
  field->setFieldY(15);
  // The 15 is the field's offset from the top: three rows and 15 pixels, divided by the row height
  // and cut to a whole number.
  EXPECT_EQ(screen->getVisibleRows(), static_cast<int>((15 + rowsBottom) / field->cellHeight));
}

TEST_F(PlayScreenTest, ThePlankHangsOverTheTopRowUntilItIsHalfARowAbove) {
  showRows({"RRR"});
  screen->reset();
  EXPECT_DOUBLE_EQ(screen->plank->y(), 0);
  for (auto [fieldY, shown] :
       {std::pair{15.0, true}, std::pair{-25.0, true}, std::pair{-26.0, false}, std::pair{-80.0, false}}) {
    SCOPED_TRACE(fieldY);
    field->setFieldY(fieldY);
    screen->update(16);
    EXPECT_EQ(screen->plank->visible(), shown);
    // A shown plank moves with the field; a hidden one goes back to the container's own y instead
    // of following the field upward.
    EXPECT_DOUBLE_EQ(screen->plank->y(), screen->gameFieldContainer->y() + (shown ? fieldY : 0));
  }
  screen->hidePlank();
  EXPECT_FALSE(screen->plank->visible());
}

// ---- Win, loss, keys, background, count-down ------------------------------------------------------

TEST_F(PlayScreenTest, SevenBallsLeaveTheCannonThroughTheFiveClipsInTurnEachScoringOnce) {
  showRows({"RGB"});
  std::vector<int> clipsUsed;
  std::vector<BallViewPtr> finished;
  for (int i = 0; i < 7; ++i) {
    auto view = GameFieldView::createViewFor(std::make_shared<ColorBall>(2 + i));
    screen->showBallOutAnimation(view, [this, &finished](const BallViewPtr& v) {
      finished.push_back(v);
      screen->showWinBallDestroy(v);
    });
    // The index counts from 0, so 1 is added to give the clip's number; after the fifth clip the
    // count starts again at 1.
    clipsUsed.push_back(screen->currentBallOutIndex + 1);
    ticks(3);
  }
  EXPECT_EQ(clipsUsed, (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));
  // The sixth ball took the first clip again after 15 frames, and after 21 frames all seven still
  // count as being out.
  EXPECT_EQ(screen->ballOuted(), 7);
  ticks(60);
  EXPECT_EQ(screen->ballOuted(), 0);
  EXPECT_EQ(finished.size(), 7u);
  // The points come from showWinBallDestroy in the callback, so 210 shows that each ball's
  // callback ran once, even for the clips used twice.
  EXPECT_EQ(level->score, 7 * 30);
  for (const auto& clip : screen->ballOuts) EXPECT_FALSE(clip->parent());
  screen->hideBallOuts();
}

TEST_F(PlayScreenTest, AKeyDuringTheKeyAnimationStartsNoSecondOne) {
  auto progress = std::make_unique<LevelProgress>(0, 9);  // three keys to find
  level->level = progress.get();
  level->keys = 0;
  screen->updateKeys();
  auto keysText = [this] {
    return HudText::find(screen->addKey->getChildByNameAs<platform::Container>("keysNumber"), "keysNumberText").text();
  };
  EXPECT_EQ(keysText(), "0/3");
  level->keys = 1;
  screen->showKeysGot();
  ticks(4);
  const int frame = screen->addKey->currentFrame();
  // The second key arrives while the animation for the first still runs.
  level->keys = 2;
  screen->showKeysGot();
  EXPECT_EQ(screen->addKey->currentFrame(), frame) << "not restarted";
  ticks(20);
  // The text shows the number of keys the level holds now, not the one it held when the animation
  // began.
  EXPECT_EQ(keysText(), "2/3");
  EXPECT_FALSE(screen->isKeysGotShown);
}

TEST_F(PlayScreenTest, TheBackgroundIsBuiltOncePerExperiment) {
  screen->setExperiment(3);
  ASSERT_EQ(screen->backgroundContainer->numChildren(), 1);
  const auto first = screen->backgroundContainer->getChildAt(0);
  screen->setExperiment(3);
  // The same child object shows that a repeated call keeps the background instead of building an
  // equal one.
  EXPECT_EQ(screen->backgroundContainer->getChildAt(0), first);
  screen->setExperiment(8);
  // The old background is taken out, so they do not pile up behind each other.
  EXPECT_EQ(screen->backgroundContainer->numChildren(), 1);
  EXPECT_NE(screen->backgroundContainer->getChildAt(0), first);
  EXPECT_EQ(screen->shownBackground, 8);
}

TEST_F(PlayScreenTest, TheCountDownAndTheLostAnimationCallBackAfterTheirFramesUnlessANewAttemptBegan) {
  int counted = 0, lost = 0;
  screen->showStartingAnimation([&counted] { ++counted; });
  EXPECT_TRUE(screen->start123->parent());
  // One frame short of the whole animation nothing may have been called yet; the two frames after
  // it carry it past the end.
  ticks(screen->start123->totalFrames() - 1);
  EXPECT_EQ(counted, 0);
  ticks(2);
  EXPECT_EQ(counted, 1);
  EXPECT_FALSE(screen->start123->parent());

  screen->showStartingAnimation([&counted] { ++counted; });
  ticks(10);
  // The reset comes while the count-down runs and must drop its waiting callback, or the old
  // attempt would start play in the new one.
  screen->reset();
  ticks(120);
  EXPECT_EQ(counted, 1) << "the count-down of an earlier attempt starts nothing";

  screen->showLostAnimation([&lost] { ++lost; });
  EXPECT_TRUE(screen->lostAnimation->visible());
  ticks(screen->lostScreen->totalFrames() + 1);
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(screen->lostAnimation->visible());
  EXPECT_FALSE(screen->lostScreen->parent());
}

TEST_F(PlayScreenTest, TheBackKeyPausesOnlyWhileThePauseButtonIsActiveAndNoLevelTutorialIsUp) {
  screen->onScreenShown();
  // The three key presses differ in one condition each: button inactive, then active with a
  // tutorial shown, then active without one. Only the last may pause.
  screen->deactivatePauseButton();
  stage->keyDown(platform::Keyboard::BACK);
  EXPECT_EQ(level->pauseScreenCalls, 0);
  screen->activatePauseButton();
  ticks(12);
  level->tutorial = true;
  stage->keyDown(platform::Keyboard::BACK);
  EXPECT_EQ(level->pauseScreenCalls, 0);
  level->tutorial = false;
  EXPECT_FALSE(stage->keyDown(platform::Keyboard::BACK)) << "the screen keeps the key from quitting";
  EXPECT_EQ(level->pauseScreenCalls, 1);
  screen->onScreenHide();
}

}  // namespace
}  // namespace pelloria::testing
