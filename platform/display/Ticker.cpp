// The frame tick: clips, the per-frame event, tweens and delayed calls, in this order.
#include "platform/display/Ticker.h"

#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/events/EventDispatcher.h"
#include "platform/time/Clock.h"

namespace platform {

void Ticker::tick() {
  Clock::advanceFrame();
  Clip::advancePlayingClips();
  EventDispatcher::broadcast(Event::ENTER_FRAME);
  Tweener::update();
}

void Ticker::reset() {
  Clip::forgetPlayingClips();
  Tweener::reset();
}

}  // namespace platform
