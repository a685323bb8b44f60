// The cursor manager: a place for custom cursors, of which the phone build has none.
#pragma once

#include <memory>

namespace platform {
class Stage;
}

namespace pelloria {

class CursorManager {
 public:
  // Set by the constructor, cleared by the destructor.
  static inline CursorManager* instance = nullptr;

  explicit CursorManager(std::shared_ptr<platform::Stage> stage);
  ~CursorManager();
  CursorManager(const CursorManager&) = delete;
  CursorManager& operator=(const CursorManager&) = delete;

  // Nothing to switch on.
  void activate() {}
  const std::shared_ptr<platform::Stage>& stage() const { return stage_; }

 private:
  std::shared_ptr<platform::Stage> stage_;
};

}  // namespace pelloria
