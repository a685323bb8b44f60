// Property tweens and delayed calls: run on real time each frame, dropped with their target.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/anim/Ease.h"
#include "platform/core/ListenerId.h"

namespace platform {

struct TweenProperty {
  std::string name;
  double value = 0;  // the end value
};

using TweenId = uint64_t;

// Tweens read the millisecond clock, so they run on while the game pauses its own step.
// A tween or call whose target or owner has died is dropped, never called.
class Tweener {
 public:
  // Tweens the target's properties from their values at the start (after the delay) to the
  // given ones over `seconds`, then calls onComplete. A new tween takes over the properties
  // it shares with the target's running tweens. With no duration and no delay it applies at
  // once and completes within the call.
  static TweenId to(Animatable& target, double seconds, std::vector<TweenProperty> properties,
                    EaseFunction ease = Ease::quadOut, Callback onComplete = {}, double delay = 0);
  // Ends every tween of the target where it stands, without completing them.
  static void killTweensOf(const Animatable& target);
  static void kill(TweenId id);
  static bool isTweening(const Animatable& target);
  static size_t tweenCount();

  // Calls the function after a number of seconds (0: at the next frame tick). The identity
  // (owner and function key) lets it be cancelled; a dead `alive` token drops it.
  static void delayedCall(double seconds, ListenerId id, std::function<void()> fn, std::weak_ptr<void> alive = {});
  template <class T>
  static void delayedCall(double seconds, T* owner, void (T::*method)()) {
    delayedCall(
        seconds, ListenerId{owner, platform::methodKey(method)}, [owner, method] { (owner->*method)(); },
        lifeTokenOf(owner));
  }
  // The same counted in frame ticks (0 or 1: at the next tick).
  static void delayedCallFrames(int frames, ListenerId id, std::function<void()> fn, std::weak_ptr<void> alive = {});
  template <class T>
  static void delayedCallFrames(int frames, T* owner, void (T::*method)()) {
    delayedCallFrames(
        frames, ListenerId{owner, platform::methodKey(method)}, [owner, method] { (owner->*method)(); },
        lifeTokenOf(owner));
  }
  // Cancels every pending call of that function (owner and key).
  static void killDelayedCallsTo(const ListenerId& id);
  template <class T>
  static void killDelayedCallsTo(T* owner, void (T::*method)()) {
    killDelayedCallsTo(ListenerId{owner, platform::methodKey(method)});
  }
  // Cancels every pending call whose owner is this object.
  static void killDelayedCallsOf(const void* owner);
  static size_t delayedCallCount();

  // The frame tick: tweens, then delayed calls. Work added meanwhile waits for the next tick.
  static void update();
  // Tests: forget every tween and call.
  static void reset();
};

}  // namespace platform
