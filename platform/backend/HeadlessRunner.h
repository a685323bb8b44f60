// The headless backend: no window; time moves one frame per step (60 frames are one second).
#pragma once

#include "platform/backend/Runner.h"

namespace platform {

class HeadlessRunner : public Runner {
 public:
  explicit HeadlessRunner(LaunchOptions options);

  // The wall clock a headless run starts at unless --clock says otherwise (a fixed date, so
  // runs repeat).
  static constexpr int64_t kWallStart = 1700000000000LL;

 protected:
  bool open(int& width, int& height) override;
  void pollInput() override {}
  void present() override {}
  void pace() override {}
  // Nothing is shown: only a screenshot draws, unless --draw-every-frame asks for every frame.
  bool drawsEveryFrame() const override { return options_.drawEveryFrame; }
  // Game time runs ahead of real time: a reply arrives at the frame after its request, however
  // busy the machine, unless the server takes longer than this.
  int settleMillis() const override { return 2000; }
};

}  // namespace platform
