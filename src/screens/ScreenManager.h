// The owner of what is shown; here the application's stage that every view reaches.
#pragma once

#include <memory>

namespace platform {
class Stage;
}

namespace pelloria {

class ScreenManager {
 public:
  // The application's stage: views register their key and pointer listeners on it, also
  // while their own clip is off the stage. Held weakly: the backend owns the stage.
  static inline std::weak_ptr<platform::Stage> stage;
};

}  // namespace pelloria
