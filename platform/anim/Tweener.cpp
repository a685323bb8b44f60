// Property tweens and delayed calls, run once per frame tick on the millisecond clock.
#include "platform/anim/Tweener.h"

#include <algorithm>

#include "platform/core/Trace.h"
#include "platform/time/Clock.h"

namespace platform {
namespace {

// Times within this of their moment count as reached (seconds that are not whole ms).
constexpr double kEpsilonMs = 1e-6;

// A tween waits unstarted until its delay is over, then reads its start values, moves on each tick
// and is marked finished. Finished records stay in the list until the next compaction, so queries
// have to test the flag.
struct TweenRecord {
  struct Prop {
    std::string name;
    double from = 0;
    double to = 0;
  };
  TweenId id = 0;
  // A raw pointer, to be followed only while targetDead() is false. For an untracked target
  // nothing reports its death, so its tweens must be killed before it goes.
  Animatable* target = nullptr;
  std::weak_ptr<void> alive;
  // An unset weak_ptr also reads as expired, so this flag tells a target without a token from one
  // that has died.
  bool tracked = false;
  double startMs = 0;
  double durationMs = 0;
  EaseFunction ease = nullptr;
  Callback onComplete;
  std::vector<Prop> props;
  bool started = false;
  bool finished = false;

  bool targetDead() const { return tracked && alive.expired(); }
};

// One record serves both kinds of delayed call: inFrames selects whether framesLeft or dueMs
// decides when it runs.
struct CallRecord {
  ListenerId id;
  std::function<void()> fn;
  std::weak_ptr<void> alive;
  bool tracked = false;
  bool inFrames = false;
  double dueMs = 0;
  int framesLeft = 0;
  bool finished = false;

  bool ownerDead() const { return tracked && alive.expired(); }
};

std::vector<std::shared_ptr<TweenRecord>> gTweens;
std::vector<std::shared_ptr<CallRecord>> gCalls;
// Starts at 1, so 0, the default id of a record, is not handed out.
TweenId gNextId = 1;

double nowMs() { return static_cast<double>(Clock::millis()); }

// Reads the start values and takes the properties over from the target's running tweens.
void startTween(TweenRecord& t) {
  t.started = true;
  std::vector<TweenRecord::Prop> kept;
  for (auto& p : t.props) {
    auto v = t.target->numberProperty(p.name);
    if (!v) {
      trace("tween: the target has no number property \"{}\"", p.name);
      continue;
    }
    p.from = *v;
    kept.push_back(p);
  }
  // Unknown properties are dropped, but the tween itself goes on: even with none left it lasts its
  // duration and completes.
  t.props = std::move(kept);
  for (const auto& other : gTweens) {
    // Tweens still waiting out their delay are left alone; they take the properties over in turn
    // when they start. If a running tween moves x and alpha and a new one moves x, the old one
    // keeps alpha only.
    if (other.get() == &t || other->finished || !other->started || other->target != t.target) continue;
    auto& op = other->props;
    op.erase(std::remove_if(op.begin(), op.end(),
                            [&](const TweenRecord::Prop& x) {
                              return std::any_of(t.props.begin(), t.props.end(),
                                                 [&](const TweenRecord::Prop& y) { return x.name == y.name; });
                            }),
             op.end());
    if (op.empty()) other->finished = true;  // nothing left to move: ended without completing
  }
}

// Sets the values for the progress; true when the tween has reached its end.
bool render(TweenRecord& t, double now) {
  const bool done = now + kEpsilonMs >= t.startMs + t.durationMs;
  // A zero duration counts as complete, which avoids dividing by zero. For a start at 1000, a
  // duration of 500 and now at 1250, progress is 0.5; quadOut makes it 0.75, so a move from 0 to
  // 100 stands at 75.
  const double progress = t.durationMs > 0 ? std::clamp((now - t.startMs) / t.durationMs, 0.0, 1.0) : 1;
  const double e = done ? 1 : (t.ease ? t.ease(progress) : progress);
  for (const auto& p : t.props) {
    // The last step writes the end value itself, so neither rounding nor the ease can leave the
    // property beside it.
    t.target->setNumberProperty(p.name, done ? p.to : p.from + (p.to - p.from) * e);
    // A setter may destroy the target, so the remaining properties must not be touched. Returning
    // true lets the caller retire the tween, and its own check for a dead target then skips
    // onComplete.
    if (t.targetDead()) return true;
  }
  return done;
}

// Drops the finished records. They are destroyed only once the list is whole again: a
// record's callback may own the last reference to an object whose destructor kills tweens.
template <class List>
void compact(List& list) {
  List dead;
  List kept;
  kept.reserve(list.size());
  // Survivors keep their order, so tweens and calls go on running in the order they were added.
  for (auto& r : list) (r->finished ? dead : kept).push_back(std::move(r));
  list.swap(kept);
}

}  // namespace

TweenId Tweener::to(Animatable& target, double seconds, std::vector<TweenProperty> properties, EaseFunction ease,
                    Callback onComplete, double delay) {
  auto t = std::make_shared<TweenRecord>();
  t->id = gNextId++;
  t->target = &target;
  t->alive = target.animationToken();
  t->tracked = isTrackedToken(t->alive);
  t->startMs = nowMs() + std::max(delay, 0.0) * 1000.0;
  t->durationMs = std::max(seconds, 0.0) * 1000.0;
  t->ease = ease;
  t->onComplete = std::move(onComplete);
  for (auto& p : properties) t->props.push_back({std::move(p.name), 0, p.value});
  // This tween never enters the list, so the returned id matches nothing to kill. It still takes
  // its properties from running tweens through startTween.
  if (seconds <= 0 && delay <= 0) {
    // Applies at once and completes within the call.
    startTween(*t);
    render(*t, t->startMs);
    if (!t->targetDead()) t->onComplete();
    return t->id;
  }
  // Start values are not read here but in the first update after the delay, so changes to the
  // target until then count.
  gTweens.push_back(std::move(t));
  return gTweens.back()->id;
}

void Tweener::killTweensOf(const Animatable& target) {
  for (auto& t : gTweens) {
    // Only marks the record, since this may run inside a callback while update walks the list; the
    // next compaction removes it.
    if (t->target == &target) t->finished = true;
  }
}

void Tweener::kill(TweenId id) {
  for (auto& t : gTweens) {
    if (t->id == id) t->finished = true;
  }
}

bool Tweener::isTweening(const Animatable& target) {
  return std::any_of(gTweens.begin(), gTweens.end(),
                     [&](const auto& t) { return !t->finished && !t->targetDead() && t->target == &target; });
}

size_t Tweener::tweenCount() {
  return static_cast<size_t>(
      std::count_if(gTweens.begin(), gTweens.end(), [](const auto& t) { return !t->finished && !t->targetDead(); }));
}

void Tweener::delayedCall(double seconds, ListenerId id, std::function<void()> fn, std::weak_ptr<void> alive) {
  if (!fn) return;
  auto c = std::make_shared<CallRecord>();
  c->id = std::move(id);
  c->fn = std::move(fn);
  // The token has to be examined before the next line moves it away.
  c->tracked = isTrackedToken(alive);
  c->alive = std::move(alive);
  c->dueMs = nowMs() + std::max(seconds, 0.0) * 1000.0;
  // An equal id does not replace a pending call: both run, and killing by that id cancels both.
  gCalls.push_back(std::move(c));
}

void Tweener::delayedCallFrames(int frames, ListenerId id, std::function<void()> fn, std::weak_ptr<void> alive) {
  if (!fn) return;
  auto c = std::make_shared<CallRecord>();
  c->id = std::move(id);
  c->fn = std::move(fn);
  c->tracked = isTrackedToken(alive);
  c->alive = std::move(alive);
  c->inFrames = true;
  c->framesLeft = std::max(frames, 1);
  gCalls.push_back(std::move(c));
}

void Tweener::killDelayedCallsTo(const ListenerId& id) {
  for (auto& c : gCalls) {
    if (c->id == id) c->finished = true;
  }
}

void Tweener::killDelayedCallsOf(const void* owner) {
  for (auto& c : gCalls) {
    if (c->id.owner == owner) c->finished = true;
  }
}

size_t Tweener::delayedCallCount() {
  return static_cast<size_t>(
      std::count_if(gCalls.begin(), gCalls.end(), [](const auto& c) { return !c->finished && !c->ownerDead(); }));
}

void Tweener::update() {
  // Read once, so all tweens and calls of this tick are measured against the same moment.
  const double now = nowMs();
  const size_t tweens = gTweens.size();
  // The count taken beforehand leaves tweens added by callbacks for the next tick, and the second
  // test covers a callback that empties the list through reset.
  for (size_t i = 0; i < tweens && i < gTweens.size(); ++i) {
    // The copy keeps the record alive if a callback grows or clears the list.
    std::shared_ptr<TweenRecord> t = gTweens[i];
    if (t->finished) continue;
    if (t->targetDead()) {
      t->finished = true;
      continue;
    }
    if (now + kEpsilonMs < t->startMs) continue;
    if (!t->started) startTween(*t);
    if (t->finished) continue;
    if (!render(*t, now)) continue;
    // Marked before the callback, so isTweening no longer counts this tween when onComplete asks
    // or starts a follow-up.
    t->finished = true;
    if (!t->targetDead()) t->onComplete();
  }
  compact(gTweens);

  const size_t calls = gCalls.size();
  for (size_t i = 0; i < calls && i < gCalls.size(); ++i) {
    std::shared_ptr<CallRecord> c = gCalls[i];
    if (c->finished) continue;
    if (c->ownerDead()) {
      c->finished = true;
      continue;
    }
    if (c->inFrames) {
      // With 3 frames the counter goes to 2, 1 and 0, and the call runs on the third tick.
      if (--c->framesLeft > 0) continue;
    } else if (now + kEpsilonMs < c->dueMs) {
      continue;
    }
    c->finished = true;
    // The function is moved out and runs from a local, so its captures are released right after
    // the call and not at compaction.
    auto fn = std::move(c->fn);
    fn();
  }
  compact(gCalls);
}

void Tweener::reset() {
  // Emptied before the records die, for the same reason as in compact.
  auto tweens = std::move(gTweens);
  auto calls = std::move(gCalls);
  // The old records die when the locals go out of scope, after both lists are empty. Ids keep
  // counting up, so an id from before a reset cannot match a later tween.
  gTweens.clear();
  gCalls.clear();
}

}  // namespace platform
