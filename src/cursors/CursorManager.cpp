// The cursor manager.
#include "cursors/CursorManager.h"

#include "platform/display/Stage.h"

namespace pelloria {

// Shares ownership of the stage, which therefore lives at least as long as this object.
CursorManager::CursorManager(std::shared_ptr<platform::Stage> stage) : stage_(std::move(stage)) {}

CursorManager::~CursorManager() = default;

}  // namespace pelloria
