// Dizeviruvizo's thinking helmet: its charge glow, its ready pose, its thinking and its rest.
#pragma once

#include <functional>
#include <memory>

#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Helmet : public AbstractViewManager {
 public:
  explicit Helmet(std::shared_ptr<platform::Clip> clip);
  ~Helmet() override;

  void reset();
  // Plays "activate"; the callback when it shows "ready".
  void activate(std::function<void()> callback);
  void makeActive();
  void initiate();
  // Plays "terminate"; the callback when it shows "idle".
  void terminate(std::function<void()> callback);

 private:
  std::unique_ptr<FrameHelper> frames_;
};

}  // namespace pelloria
