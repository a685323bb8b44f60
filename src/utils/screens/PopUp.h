// Drives a popup's animation clip: plays the show and the hide and calls back at their ends.
#pragma once

#include <functional>
#include <memory>

#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class PopUp : public AbstractViewManager {
 public:
  using Frame = FrameHelper::Frame;
  using Callback = std::function<void()>;

  // Stops the clip where it stands.
  PopUp(std::shared_ptr<platform::Clip> clip, Frame showFinished = Frame(std::string("shown")),
        Frame hideStart = Frame(std::string("hide")));
  ~PopUp() override;

  // Plays from "start"; calls back once the clip stands on the show-finished frame.
  void showDialog(Callback callback);
  // Plays from the hide-start frame; calls back once the clip stands on its last frame.
  void hideDialog(Callback callback);

  const Frame FRAME_SHOW_FINISHED;
  const Frame FRAME_HIDE_START;
  // One wait at a time: a new show or hide replaces the pending one.
  std::unique_ptr<FrameHelper> frameHelper;
};

}  // namespace pelloria
