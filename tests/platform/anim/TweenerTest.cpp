// Tweens and delayed calls: timing on the frame clock, easing, cancelling, dead targets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/Tweener.h"
#include "platform/display/Shape.h"
#include "tests/platform/PlatformFixture.h"

namespace platform {
namespace {

using testing::PlatformTest;

// A completion target whose death the Tweener can notice through Lifetime. The two methods add 1
// and 100, so a single total tells which of them ran: 100 means onOther once and onDone not at
// all.
struct Counter : Lifetime {
  int calls = 0;
  void onDone() { ++calls; }
  void onOther() { calls += 100; }
};

// A tick is a sixtieth of a second, so 30 ticks are 500 ms. Quadratic out at half time gives 1 -
// 0.5 * 0.5 = 0.75, hence 75. With a delay of 0.5 s, 60 ticks leave 500 ms of tweening, hence 50.
TEST_F(PlatformTest, TweenTimingOnTheFrameClock) {
  struct Case {
    const char* what;
    double seconds;
    double delay;
    EaseFunction ease;
    int frames;       // ticks before reading
    double expected;  // x, tweened from 0 to 100
    bool completed;
  };
  const std::vector<Case> cases = {
      {"half way, linear", 1.0, 0, &Ease::linear, 30, 50, false},
      {"half way, quadratic out", 1.0, 0, &Ease::quadOut, 30, 75, false},
      {"one frame short of the end", 1.0, 0, &Ease::linear, 59, 98.3, false},
      {"at the end exactly", 1.0, 0, &Ease::linear, 60, 100, true},
      {"a back ease overshoots", 1.0, 0, &Ease::backOut, 42, 108.02, false},  // 700 ms
      {"still waiting for the delay", 1.0, 0.5, &Ease::linear, 30, 0, false},
      {"after the delay it starts from where it was", 1.0, 0.5, &Ease::linear, 60, 50, false},
      {"delay and duration over", 1.0, 0.5, &Ease::linear, 90, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from time 0 with no tweens left over, so its frame count can be read as
    // elapsed time.
    Clock::useManualTime(0);
    Tweener::reset();
    auto s = std::make_shared<Shape>();
    Counter done;
    Tweener::to(*s, c.seconds, {{"x", 100}}, c.ease, Callback::bind(&done, &Counter::onDone), c.delay);
    ticks(c.frames);
    EXPECT_NEAR(s->x(), c.expected, 0.1);
    EXPECT_EQ(done.calls, c.completed ? 1 : 0);
    // The longest case needs 90 ticks in all, so every tween is over by now. The ticks left over
    // would show a completion that ran twice.
    ticks(120);
    EXPECT_DOUBLE_EQ(s->x(), 100);
    EXPECT_EQ(done.calls, 1);  // completes once
  }
}

// Traces x and alpha through a takeover. After 30 ticks x is 50 and alpha 0.5; 15 ticks later the
// second tween is at 250 of its 500 ms, so x is halfway from 51.6 to -100, which is -24.2, while
// alpha has reached 0.25 on the first tween's clock.
TEST_F(PlatformTest, TweensStartFromTheirValuesAtTheStartAndTakeOverProperties) {
  auto s = std::make_shared<Shape>();
  Counter first, second;
  Tweener::to(*s, 1.0, {{"x", 100}, {"alpha", 0}}, &Ease::linear, Callback::bind(&first, &Counter::onDone));
  ticks(30);
  Tweener::to(*s, 0.5, {{"x", -100}}, &Ease::linear, Callback::bind(&second, &Counter::onDone));
  ticks(15);
  // The newer tween owns x from its first step (the older one had moved it to 51.6 in that
  // tick); the first still fades alpha.
  EXPECT_NEAR(s->x(), 51.6 + (-100 - 51.6) * 0.5, 1e-6);
  EXPECT_NEAR(s->alpha(), 0.25, 1e-6);
  ticks(15);
  EXPECT_DOUBLE_EQ(s->x(), -100);
  EXPECT_DOUBLE_EQ(s->alpha(), 0);
  // Losing x does not stop the first tween from completing, because it still had alpha to finish.
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  // Fully taken over, a tween ends without completing.
  Counter lost;
  Tweener::to(*s, 1.0, {{"y", 10}}, &Ease::linear, Callback::bind(&lost, &Counter::onDone));
  ticks(1);
  // This takes y, the only property the earlier tween had, so that tween has nothing left to
  // drive.
  Tweener::to(*s, 1.0, {{"y", 20}});
  ticks(120);
  EXPECT_EQ(lost.calls, 0);
  EXPECT_DOUBLE_EQ(s->y(), 20);
}

// No tick is run here: the values, the completion and the removal from the list must all have
// happened before to() returns.
TEST_F(PlatformTest, ZeroDurationAppliesAtOnce) {
  auto s = std::make_shared<Shape>();
  int done = 0;
  Tweener::to(*s, 0, {{"rotation", 45}, {"scaleX", 3}}, &Ease::linear, Callback([&] { ++done; }));
  EXPECT_DOUBLE_EQ(s->rotation(), 45);
  EXPECT_DOUBLE_EQ(s->scaleX(), 3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tweener::tweenCount(), 0u);
}

// Killing by target ends both of a's tweens and leaves b's alone. They stop at 30 of 60 ticks, so
// x and y stay at 50, and the one completion counted is b's.
TEST_F(PlatformTest, KillingTweensLeavesValuesAndSkipsCompletion) {
  auto a = std::make_shared<Shape>();
  auto b = std::make_shared<Shape>();
  int done = 0;
  Tweener::to(*a, 1.0, {{"x", 100}}, &Ease::linear, Callback([&] { ++done; }));
  Tweener::to(*a, 1.0, {{"y", 100}}, &Ease::linear, Callback([&] { ++done; }));
  const TweenId onB = Tweener::to(*b, 1.0, {{"x", 100}}, &Ease::linear, Callback([&] { ++done; }));
  ticks(30);
  Tweener::killTweensOf(*a);
  EXPECT_FALSE(Tweener::isTweening(*a));
  EXPECT_TRUE(Tweener::isTweening(*b));
  ticks(60);
  EXPECT_DOUBLE_EQ(a->x(), 50);
  EXPECT_DOUBLE_EQ(a->y(), 50);
  EXPECT_DOUBLE_EQ(b->x(), 100);
  EXPECT_EQ(done, 1);
  Tweener::to(*b, 1.0, {{"y", 100}}, &Ease::linear, Callback([&] { ++done; }));
  // The new tween is on the same shape as the finished one, so this also shows that kill() goes by
  // the id and not by the target.
  Tweener::kill(onB);  // an id that finished long ago changes nothing
  EXPECT_TRUE(Tweener::isTweening(*b));
}

TEST_F(PlatformTest, DeadTargetsAndOwnersAreDroppedNeverCalled) {
  int done = 0;
  std::weak_ptr<Shape> watch;
  {
    // The shape is owned by this block alone. If a running tween kept a share in it, watch would
    // not expire below.
    auto s = std::make_shared<Shape>();
    watch = s;
    Tweener::to(*s, 1.0, {{"x", 100}}, &Ease::linear, Callback([&] { ++done; }));
    ticks(10);
  }
  EXPECT_TRUE(watch.expired());
  ticks(100);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweener::tweenCount(), 0u);

  // The target lives on but the object owning the completion has died.
  auto s = std::make_shared<Shape>();
  auto owner = std::make_unique<Counter>();
  // Three pending calls point at owner: a completion, a call by time and a call by frames. All
  // must be dropped with it, as running one would touch a destroyed Counter, yet the tween itself
  // still brings x to 10.
  Tweener::to(*s, 0.5, {{"x", 10}}, &Ease::linear, Callback::bind(owner.get(), &Counter::onDone));
  Tweener::delayedCall(0.2, owner.get(), &Counter::onDone);
  Tweener::delayedCallFrames(3, owner.get(), &Counter::onDone);
  owner.reset();
  ticks(60);
  EXPECT_DOUBLE_EQ(s->x(), 10);
  EXPECT_EQ(Tweener::delayedCallCount(), 0u);
}

// What a killed tween's completion owns may kill tweens as it dies, while the finished
// tweens are being dropped (a ball view gliding to its cell, popped meanwhile).
TEST_F(PlatformTest, WhatACompletionOwnsMayKillTweensAsItDies) {
  // Its destructor calls back into the Tweener, so destroying a completion that owns one changes
  // the tweens during the Tweener's own clean-up.
  struct KillsOnDeath {
    std::shared_ptr<Shape> shape = std::make_shared<Shape>();
    ~KillsOnDeath() { Tweener::killTweensOf(*shape); }
  };
  auto mover = std::make_shared<Shape>();
  {
    // After this block the lambda's copy is the last owner, so the object dies exactly when the
    // Tweener lets go of the completion.
    auto owned = std::make_shared<KillsOnDeath>();
    Tweener::to(*mover, 1.0, {{"x", 100}}, &Ease::linear, Callback([owned] {}));
  }
  // Tweens after it in the list are moved over its place as it is dropped.
  auto other = std::make_shared<Shape>();
  // All eight drive the same y, to 0, 10 and so on up to 70. The newest takes the property over,
  // so y ends at 70.
  for (int i = 0; i < 8; ++i) Tweener::to(*other, 2.0, {{"y", 10.0 * i}}, &Ease::linear);
  ticks(5);
  Tweener::killTweensOf(*mover);
  ticks(2);
  EXPECT_TRUE(Tweener::isTweening(*other));
  ticks(200);
  EXPECT_DOUBLE_EQ(other->y(), 70);
  EXPECT_EQ(Tweener::tweenCount(), 0u);
}

TEST_F(PlatformTest, NamedPropertiesTweenThroughTheirSetters) {
  auto s = std::make_shared<Shape>();
  double progress = 0;
  int sets = 0;
  // The tween can reach this value only through the getter and setter given here, and the setter
  // counts its calls.
  s->defineNumberProperty(
      "progress", [&] { return progress; },
      [&](double v) {
        progress = v;
        ++sets;
      });
  // An unknown name is traced and passed over; the known property beside it still tweens to its
  // end.
  Tweener::to(*s, 0.5, {{"progress", 1}, {"nonsense", 3}}, &Ease::linear);
  ticks(15);
  EXPECT_TRUE(Trace::capturedContains("no number property \"nonsense\""));
  EXPECT_NEAR(progress, 0.5, 0.02);
  ticks(15);
  EXPECT_DOUBLE_EQ(progress, 1);
  // Half a second is 30 ticks with one set on each, so there is no extra set at the start or after
  // the end.
  EXPECT_EQ(sets, 30);
}

TEST_F(PlatformTest, DelayedCallTiming) {
  struct Case {
    const char* what;
    bool inFrames;
    double amount;
    int firesOnTick;
  };
  const std::vector<Case> cases = {
      {"a tenth of a second: 100 ms is frame 6", false, 0.1, 6},
      {"one second: frame 60", false, 1.0, 60},
      {"no time: the next tick", false, 0, 1},
      {"three frames", true, 3, 3},
      {"one frame", true, 1, 1},
      {"zero frames: the next tick", true, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clock::useManualTime(0);
    Tweener::reset();
    int firedOn = 0;
    int tick = 0;
    auto fn = [&] { firedOn = tick; };
    if (c.inFrames) {
      Tweener::delayedCallFrames(static_cast<int>(c.amount), ListenerId{nullptr, "f"}, fn);
    } else {
      Tweener::delayedCall(c.amount, ListenerId{nullptr, "f"}, fn);
    }
    // The tick number is set before the tick runs, so the callback, which holds it by reference,
    // records the tick it fires on. The loop stops at the first firing, and after 100 ticks
    // without one firedOn is still 0 and the check fails.
    for (tick = 1; tick <= 100 && firedOn == 0; ++tick) Ticker::tick();
    EXPECT_EQ(firedOn, c.firesOnTick);
  }
}

TEST_F(PlatformTest, CancellingDelayedCallsByFunction) {
  Counter a, b;
  Tweener::delayedCall(0.5, &a, &Counter::onDone);
  Tweener::delayedCallFrames(5, &a, &Counter::onDone);
  Tweener::delayedCall(0.5, &a, &Counter::onOther);
  Tweener::delayedCall(0.5, &b, &Counter::onDone);
  Tweener::killDelayedCallsTo(&a, &Counter::onDone);  // both pending calls of a.onDone
  ticks(60);
  // Exactly 100 means that onOther ran and that neither onDone call did, whether set by time or by
  // frames. The same method on b is untouched, since the owner is matched too.
  EXPECT_EQ(a.calls, 100);
  EXPECT_EQ(b.calls, 1);
  // By owner; and a call that schedules itself again waits for the next tick.
  int chained = 0;
  // The function captures itself by reference to schedule its next run. It runs once on each of
  // three ticks, then stops because chained has reached 3.
  std::function<void()> again = [&] {
    if (++chained < 3) Tweener::delayedCallFrames(1, ListenerId{&chained, "again"}, again);
  };
  Tweener::delayedCallFrames(1, ListenerId{&chained, "again"}, again);
  Tweener::delayedCall(0.1, ListenerId{&b, "x"}, [&] { b.calls += 10; });
  // Goes by the owner alone, whatever name the call was given. b.calls therefore stays at 1 and
  // does not become 11.
  Tweener::killDelayedCallsOf(&b);
  Ticker::tick();
  EXPECT_EQ(chained, 1);
  ticks(10);
  EXPECT_EQ(chained, 3);
  EXPECT_EQ(b.calls, 1);
}

}  // namespace
}  // namespace platform
