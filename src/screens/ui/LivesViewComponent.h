// The lives counter: the player's lives and the time to the next one, and the way to the
// buy-lives popup where its screen allows it.
#pragma once

#include <memory>
#include <string>

#include "screens/ui/TimedValueComponent.h"

namespace pelloria {

class LivesViewComponent : public TimedValueComponent {
 public:
  static constexpr const char* TAP_SOUND = "sfx_btnTapped01";

  explicit LivesViewComponent(std::shared_ptr<platform::Clip> clip, bool clickEnable = true,
                              const std::string& amountName = "heartNumber",
                              const std::string& timerName = "nextLifeTimer");
  ~LivesViewComponent() override;

  int64_t timer() override;
  int amount() override;
  int maxAmount() override;

 private:
  void onTap();
  bool clickEnable_;
};

}  // namespace pelloria
