// The phone build's social layer. With no social client on the device, or no open session,
// its start-up fails at once: guest play on account platform 1.
#pragma once

#include <memory>

#include "social/SocialManager.h"

namespace platform {
class Stage;
}

namespace pelloria {

class FBSocialManager : public SocialManager {
 public:
  // Account platform 1 until a session opens; the stage is kept.
  explicit FBSocialManager(std::shared_ptr<platform::Stage> stage);

  // Ends with "EVENT_SOCIAL_INITED" on every road.
  void init() override;

 protected:
  // The connection failed: guest again, "EVENT_SOCIAL_CONNECTION_FAILED", then ready.
  void onConnectionFailed();

 private:
  std::shared_ptr<platform::Stage> stage_;
};

}  // namespace pelloria
