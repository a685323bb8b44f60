// Each ball view's looks: the art of its kind and layers, the item icon, the colour-hint and
// black-and-white pictures, the frozen look, the wobble, the 8-ball's faces, the ice ball's
// warning and freeze, and the poison ball's counter.
#include <gtest/gtest.h>

#include "system/SystemProperties.h"
#include "game/balls/BallBonusTypes.h"
#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/special/Ball8.h"
#include "game/balls/special/Ball8View.h"
#include "game/balls/special/BallPoisonView.h"
#include "game/balls/special/IceBallView.h"
#include "game/balls/special/MetalBall.h"
#include "game/balls/special/PoisonBall.h"
#include "game/balls/special/StoneBall.h"
#include "src/game/gamefield/FieldViewFixture.h"

namespace pelloria::testing {
namespace {

using platform::Clip;
using platform::DisplayObject;

class BallViewTest : public FieldViewTest {
 protected:
  // The colour-hint mode is set through static calls and outlives a test, so without this reset a
  // test that turns it on would change the pictures in the next one.
  void TearDown() override {
    SystemProperties::reset();
    FieldViewTest::TearDown();
  }
  // Shown here means attached to the view's clip. Alpha is not looked at, so a picture faded to 0
  // still counts as shown and the fades below need their own alpha checks. A null picture is not
  // shown.
  static bool shows(const BallViewPtr& view, const std::shared_ptr<DisplayObject>& picture) {
    return picture && picture->parent() == view->viewComponent.get();
  }
};

TEST_F(BallViewTest, AColourBallShowsTheArtOfItsLayersLeft) {
  struct Case {
    int layers;
    int hits;
    const char* art;
  };
  // Each row gives the starting layers, the hits and the art expected: 3 layers less 1 hit leaves
  // 2, so the ball looks like a new two-layer one, HardBallRed.
  const Case cases[] = {
      {1, 0, "ColorBallRed"}, {2, 0, "HardBallRed"},  {3, 0, "ShieldBallRed"},
      {3, 1, "HardBallRed"},  {3, 2, "ColorBallRed"}, {2, 1, "ColorBallRed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.layers << " layers, " << c.hits << " hits");
    auto ball = std::make_shared<ColorBall>(BallColors::RED, c.layers);
    // The hits land before the view exists, so its constructor has to read the layers left and not
    // those the ball began with.
    for (int i = 0; i < c.hits; ++i) ball->tryRemove();
    BallView view(ball);
    ASSERT_TRUE(view.viewComponent);
    EXPECT_EQ(view.viewComponent->className(), c.art);
    EXPECT_EQ(ball->ballView, &view);
  }
  // No art for a colour outside 2 to 10: no clip, position 0, no icon.
  auto broken = std::make_shared<ColorBall>(11, 1, BallBonusTypes::KEY);
  BallView view(broken);
  EXPECT_FALSE(view.viewComponent);
  // With no clip to move, the value is dropped: x() reads 0 and not 40.
  view.setX(40);
  EXPECT_EQ(view.x(), 0);
  EXPECT_FALSE(view.visibleOnField());
}

TEST_F(BallViewTest, TheItemIconFollowsTheBallsItem) {
  auto ball = std::make_shared<ColorBall>(BallColors::BLUE, 1, BallBonusTypes::KEY);
  auto view = std::make_shared<BallView>(ball);
  ASSERT_TRUE(view->bonusClip());
  EXPECT_EQ(view->bonusClip()->className(), "BallIconKey");
  const auto& clip = view->viewComponent;
  EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1), view->bonusClip()) << "the icon is on top";
  const std::pair<int, const char*> icons[] = {{BallBonusTypes::SPEED_UP, "BallIconSpeedUp"},
                                               {BallBonusTypes::CLOCK, "BallIconClock"},
                                               {BallBonusTypes::ADD_BALLS, "BallIconAddBalls"},
                                               {BallBonusTypes::SLOWDOWN, "BallIconSpeedSlow"}};
  for (const auto& [item, art] : icons) {
    // Only the ball is changed here. The view must swap its icon without a call to updateView, and
    // the new icon must again be the last child, since later children draw over earlier ones.
    ball->setBonus(item);
    ASSERT_TRUE(view->bonusClip()) << art;
    EXPECT_EQ(view->bonusClip()->className(), art);
    EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1), view->bonusClip());
  }
  // A fly without a fly kind for its experiment shows nothing; no item takes the icon off.
  ball->setBonus(BallBonusTypes::FLY);
  EXPECT_FALSE(view->bonusClip());
  ball->setBonus(BallBonusTypes::CLOCK);
  // Keeps the icon itself, because bonusClip() is null after clearBonus and the clip must still be
  // seen to have left its parent.
  auto icon = view->bonusClip();
  ball->clearBonus();
  EXPECT_FALSE(view->bonusClip());
  EXPECT_EQ(icon->parent(), nullptr);
}

TEST_F(BallViewTest, ColourHintsAndBlackAndWhite) {
  auto ball = std::make_shared<ColorBall>(BallColors::GREEN, 1, BallBonusTypes::CLOCK);
  auto view = std::make_shared<BallView>(ball);
  const auto* pictures = view->desaturatorView();
  // All three pictures exist from the start. Which one is in use shows in whether it is attached
  // to the view's clip.
  ASSERT_TRUE(pictures && pictures->main() && pictures->bw() && pictures->colorblind());
  EXPECT_TRUE(shows(view, pictures->main()));
  EXPECT_FALSE(shows(view, pictures->bw()));
  EXPECT_FALSE(shows(view, pictures->colorblind()));

  SystemProperties::setBlindMode(true);
  view->updateView();
  EXPECT_TRUE(shows(view, pictures->colorblind()));
  EXPECT_FALSE(shows(view, pictures->main()));
  // The picture goes in at index 0 so that it stays beneath the item icon.
  EXPECT_EQ(view->viewComponent->getChildAt(0), pictures->colorblind());
  // The item steps aside from the hint's symbol in the middle of the ball, and back without hints.
  // (The hint art draws its symbol 18 px wide in the middle of the 60 px ball.)
  const auto icon = view->bonusClip()->getBounds(view->viewComponent.get());
  // Bounds are measured in the ball's clip, whose origin is the middle of the ball: the ball runs
  // from -30 to 30 and the symbol from -9 to 9. Left and top edges at 9 or more put the icon in
  // the lower right part.
  EXPECT_GE(icon.x, 9) << "the icon stays clear of the symbol";
  EXPECT_GE(icon.y, 9);
  EXPECT_LE(icon.right(), 30) << "and within the ball";
  SystemProperties::setBlindMode(false);
  view->updateView();
  EXPECT_EQ(view->bonusClip()->x(), 0);
  EXPECT_EQ(view->bonusClip()->scaleX(), 1);
  // Hints go on again so that the fade below works on the colour-hint picture and not on the main
  // one.
  SystemProperties::setBlindMode(true);
  view->updateView();

  // Black and white fades the picture in use over the black-and-white one in 0.2 s.
  view->activateDesaturation();
  EXPECT_TRUE(shows(view, pictures->bw()));
  // The black-and-white picture lies under the one in use, which uncovers it by fading out.
  EXPECT_EQ(view->viewComponent->getChildAt(0), pictures->bw());
  // At 60 frames a second 0.2 s is 12 frames, so 20 are enough for the fade to end.
  ticks(20);
  EXPECT_DOUBLE_EQ(pictures->colorblind()->alpha(), 0);
  const auto& clip = view->viewComponent;
  EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1), view->bonusClip());
  view->deactivateDesaturation();
  ticks(20);
  // After the fade back the black-and-white picture must be detached, not merely covered.
  EXPECT_FALSE(shows(view, pictures->bw()));
  EXPECT_DOUBLE_EQ(pictures->colorblind()->alpha(), 1);

  // A view made while the level is black and white starts so, at once.
  DesaturatableClip::levelDesaturated = [] { return true; };
  auto later = std::make_shared<BallView>(std::make_shared<ColorBall>(BallColors::PINK));
  // No ticks run before the checks, so an alpha of 0 proves that the state was set directly and
  // not by a fade.
  later->updateView();
  EXPECT_TRUE(shows(later, later->desaturatorView()->bw()));
  EXPECT_DOUBLE_EQ(later->desaturatorView()->currentMain()->alpha(), 0);

  // Art without a colour-hint picture keeps its own.
  auto stone = std::make_shared<BallView>(std::make_shared<StoneBall>());
  stone->updateView();
  // Colour hints are still on here, so this is the fallback to the main picture.
  EXPECT_EQ(stone->desaturatorView()->currentMain(), stone->desaturatorView()->main());
}

TEST_F(BallViewTest, AnEightBallStaysInColourAndPlaysItsFacesBackToRest) {
  DesaturatableClip::levelDesaturated = [] { return true; };
  auto view = std::make_shared<Ball8View>(std::make_shared<Ball8>());
  view->updateView();
  // Both ways into black and white are tried, the level's state through updateView and the direct
  // call. Neither may add the "bw" child or fade the main clip.
  view->activateDesaturation();
  EXPECT_FALSE(view->viewComponent->getChildByName("bw"));
  ASSERT_TRUE(view->mainClip());
  EXPECT_EQ(view->mainClip()->alpha(), 1);

  // At rest this call changes nothing, so it can be made before a face has been played.
  view->playReturnAnimation();
  EXPECT_EQ(view->state(), Ball8View::STATE_IDLE);
  int smiled = 0;
  view->playSmile([&](Ball8View& v) {
    EXPECT_EQ(&v, view.get());
    ++smiled;
  });
  EXPECT_EQ(view->state(), Ball8View::STATE_SMILE);
  ticks(12);
  EXPECT_EQ(smiled, 1);
  // Once the callback has run, the clip stands at smile_end. The way back begins with
  // playReturnAnimation and ends on idle with the clip stopped.
  EXPECT_EQ(view->mainClip()->currentLabel(), "smile_end");
  view->playReturnAnimation();
  EXPECT_EQ(view->state(), Ball8View::STATE_SMILE_RETURN);
  ticks(12);
  EXPECT_EQ(view->state(), Ball8View::STATE_IDLE);
  EXPECT_EQ(view->mainClip()->currentLabel(), "idle");
  EXPECT_FALSE(view->mainClip()->isPlaying());

  int frowned = 0;
  view->playSad([&](Ball8View&) { ++frowned; });
  ticks(12);
  EXPECT_EQ(frowned, 1);
  // The same call picks its way back from the current state: SMILE_RETURN after a smile,
  // SAD_RETURN after a frown.
  view->playReturnAnimation();
  EXPECT_EQ(view->state(), Ball8View::STATE_SAD_RETURN);
  ticks(12);
  EXPECT_EQ(view->state(), Ball8View::STATE_IDLE);
}

TEST_F(BallViewTest, TheFrozenLookAndTheFlyAnimation) {
  auto view = std::make_shared<BallView>(std::make_shared<ColorBall>(BallColors::TEAL));
  view->showFrozenEffect();
  // A repeated call must not stack a second look on the ball, as the single removal below has to
  // leave only the picture.
  view->showFrozenEffect();
  EXPECT_EQ(view->viewComponent->numChildren(), 2) << "the picture and one frozen look";
  ASSERT_TRUE(view->hasFrozenEffect());
  const auto& clip = view->viewComponent;
  EXPECT_EQ(std::dynamic_pointer_cast<Clip>(clip->getChildAt(clip->numChildren() - 1))->className(),
            "frozenBall_effect");
  view->removeFrozenEffect();
  EXPECT_FALSE(view->hasFrozenEffect());
  EXPECT_EQ(view->viewComponent->numChildren(), 1);

  auto metal = std::make_shared<BallView>(std::make_shared<MetalBall>());
  auto picture = std::dynamic_pointer_cast<Clip>(metal->desaturatorView()->currentMain());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->currentFrame(), 1);
  // The animation belongs to the picture in use, which rests on frame 1 until this call sends it
  // to its "fly" label and plays it.
  metal->showFlyAnimation();
  EXPECT_EQ(picture->currentFrame(), picture->frameOfLabel("fly"));
  EXPECT_TRUE(picture->isPlaying());
}

TEST_F(BallViewTest, AWobbleStartedDuringAnotherStillReturnsTheBallToItsCell) {
  auto model = show({"RRRRRRRRRRR"});
  auto view = field->getBallView(model->field[0][4]);
  // Taken before the first wobble. The second starts while the first is under way, and if it took
  // the ball's place at that moment for its home, the ball would end up beside its cell.
  const platform::Point rest = view->getPoint();
  view->inertBall({1, 0}, 7, 0.05, 0.2);
  ticks(2);
  view->inertBall({0, 1}, 5, 0.05, 0.1);
  ticks(40);
  EXPECT_EQ(view->getPoint(), rest);
  EXPECT_FALSE(view->visibleOnField() == false);
  // Stones, fixed and metal balls stay still when the field wobbles around a hit.
  auto stone = std::make_shared<StoneBall>();
  // CellPoint is column then row, while field is indexed by row then column: this stone is at
  // column 4 of row 1, and field[0][4] is the red ball at column 4 of row 0.
  model->addBall(stone, CellPoint{4, 1});
  field->addBallView(GameFieldView::createViewFor(stone));
  // The stone and that red ball are both among the neighbours of {5, 1}, so one call shows the
  // first left alone and the second moved.
  field->inertBalls(model->getAdjacentBalls({5, 1}, 1), model->field[0][5], 7, 0.05, 0.2);
  EXPECT_FALSE(platform::Tweener::isTweening(*stone->ballView->viewComponent));
  EXPECT_TRUE(platform::Tweener::isTweening(*model->field[0][4]->ballView->viewComponent));
}

TEST_F(BallViewTest, AnIceBallWarnsThenFreezesOnlyWhileItStillExists) {
  auto ice = std::make_shared<IceBall>();
  auto view = std::make_shared<IceBallView>(ice);
  EXPECT_FALSE(view->freezeSoonShown());
  view->showFreezeSoon();
  view->showFreezeSoon();
  EXPECT_TRUE(view->freezeSoonShown());
  int frozen = 0;
  // Activation swaps the warning for the burst at once, but the callback waits until the burst
  // reaches its "freeze" label. The ticks below run one past that frame, after which the burst has
  // left the view.
  view->activateIceBall([&](IceBallView&) { ++frozen; });
  EXPECT_FALSE(view->freezeSoonShown());
  EXPECT_EQ(view->freezeEffect()->parent(), view->viewComponent.get());
  ticks(view->freezeEffect()->frameOfLabel("freeze") + 1);
  EXPECT_EQ(frozen, 1);
  EXPECT_EQ(view->freezeEffect()->parent(), nullptr);

  view->activateIceBall([&](IceBallView&) { ++frozen; });
  // The ball goes before the label is reached, so the callback must not run. Both callbacks add to
  // the same counter, and a late one would make it 2.
  ice->destroy();  // destroyed while its burst plays
  ticks(30);
  EXPECT_EQ(frozen, 1);
}

TEST_F(BallViewTest, APoisonBallCountsDownAndWarnsFromThree) {
  auto poison = std::make_shared<PoisonBall>(5);
  auto view = std::make_shared<BallPoisonView>(poison);
  EXPECT_EQ(view->counterText(), "5");
  EXPECT_FALSE(view->poisonSoonShown());
  poison->decrementCounter();
  EXPECT_EQ(view->counterText(), "4");
  EXPECT_FALSE(view->poisonSoonShown());
  poison->decrementCounter();
  EXPECT_EQ(view->counterText(), "3");
  EXPECT_TRUE(view->poisonSoonShown());
  // Five steps from 3 are two more than are left: the counter goes 2, 1, 0 and then stays at 0
  // without turning negative, and the warning stays on.
  for (int i = 0; i < 5; ++i) poison->decrementCounter();
  EXPECT_EQ(view->counterText(), "0");
  EXPECT_TRUE(view->poisonSoonShown());
  // Starting at 3 or less it warns from the start.
  auto low = std::make_shared<BallPoisonView>(std::make_shared<PoisonBall>(2));
  EXPECT_TRUE(low->poisonSoonShown());
}

}  // namespace
}  // namespace pelloria::testing
