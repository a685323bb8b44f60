// The cursor manager: a place for custom cursors, of which the phone build has none.
#pragma once

#include <memory>

#include "tarnquill/utils/Service.h"

namespace platform {
class Stage;
}

namespace pelloria {

class CursorManager : public tarnquill::Service<CursorManager> {
 public:
  explicit CursorManager(std::shared_ptr<platform::Stage> stage);
  ~CursorManager();
  CursorManager(const CursorManager&) = delete;
  CursorManager& operator=(const CursorManager&) = delete;

  // Nothing to switch on.
  void activate() {}
  const std::shared_ptr<platform::Stage>& stage() const { return stage_; }

 private:
  std::shared_ptr<platform::Stage> stage_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
