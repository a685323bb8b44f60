// What the two advert networks' stand-ins share: an advert on show that closes after its time,
// or stays open (held) until the test closes it.
#pragma once

#include "platform/services/StandIn.h"

namespace platform {

class AdvertStandIn : public StandIn {
 public:
  using StandIn::StandIn;

  // Tests: while held, every advert shown stays open until closeHeld().
  void holdShows(bool hold) { holdAll_ = hold; }
  // An advert is on show (closed or not yet).
  bool isShowing() const { return showing_; }
  // Closes a held advert in the next frame; false when none is held.
  bool closeHeld() {
    if (!held_) return false;
    held_ = false;
    later(0, "close", [this] { close(); });
    return true;
  }

 protected:
  // An advert is on show: it closes after `closeAfterMs`, or is held when asked (or while
  // the test holds every advert).
  void keepOpen(bool hold, int64_t closeAfterMs) {
    showing_ = true;
    held_ = hold || holdAll_;
    if (!held_) later(closeAfterMs, "close", [this] { close(); });
  }
  // Reports the close (journal and listener).
  virtual void reportClosed() = 0;

  bool showing_ = false;

 private:
  void close() {
    showing_ = false;
    held_ = false;
    reportClosed();
  }

  bool held_ = false;
  bool holdAll_ = false;
};

}  // namespace platform
