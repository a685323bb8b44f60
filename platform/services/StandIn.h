// What every outside-service stand-in shares: its journal and its answers, each a delayed
// call on the game's clock that lands in a later frame than the call that caused it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/Tweener.h"
#include "platform/core/Lifetime.h"
#include "platform/services/ServiceJournal.h"
#include "platform/time/Clock.h"

namespace platform {

class StandIn : public Lifetime {
 public:
  StandIn(std::string service, std::shared_ptr<ServiceJournal> journal)
      : service_(std::move(service)), journal_(journal ? std::move(journal) : std::make_shared<ServiceJournal>()) {}
  virtual ~StandIn() = default;

  ServiceJournal& journal() const { return *journal_; }

 protected:
  void journalCall(std::string_view name, nlohmann::ordered_json args = nlohmann::ordered_json::array()) {
    journal_->call(service_, name, std::move(args));
  }
  void journalReport(std::string_view name, nlohmann::ordered_json args = nlohmann::ordered_json::array()) {
    journal_->report(service_, name, std::move(args));
  }

  // Runs `fn` after `ms` on the game's clock, never in the frame it was asked in (a delay of 0
  // is the next frame). `key` groups the calls for cancel().
  void later(int64_t ms, const std::string& key, std::function<void()> fn) {
    const int64_t asked = Clock::frame();
    const ListenerId id{this, key};
    const std::weak_ptr<void> alive = lifeToken();
    Tweener::delayedCall(
        static_cast<double>(ms) / 1000.0, id,
        [asked, id, alive, fn = std::move(fn)] {
          if (Clock::frame() == asked) {
            Tweener::delayedCallFrames(1, id, fn, alive);
            return;
          }
          fn();
        },
        alive);
  }
  void cancel(const std::string& key) { Tweener::killDelayedCallsTo(ListenerId{this, key}); }

 private:
  std::string service_;
  std::shared_ptr<ServiceJournal> journal_;
};

}  // namespace platform
