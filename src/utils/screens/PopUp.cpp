// The popup animation's driver: the show and the hide with a call at each end.
#include "utils/screens/PopUp.h"

#include "platform/core/Trace.h"
#include "platform/display/Clip.h"

namespace pelloria {

PopUp::PopUp(std::shared_ptr<platform::Clip> clip, Frame showFinished, Frame hideStart)
    : AbstractViewManager(std::move(clip)),
      FRAME_SHOW_FINISHED(std::move(showFinished)),
      FRAME_HIDE_START(std::move(hideStart)),
      frameHelper(std::make_unique<FrameHelper>(viewComponent)) {
  if (viewComponent) viewComponent->stop();
}

PopUp::~PopUp() = default;

void PopUp::showDialog(Callback callback) {
  if (!viewComponent) return;
  viewComponent->gotoAndPlay("start");
  const auto* label = std::get_if<std::string>(&FRAME_SHOW_FINISHED);
  if (label && !viewComponent->hasLabel(*label)) {
    // Art without the label would keep the popup blocked for good.
    platform::trace("popup: animation {} has no frame \"{}\", shown at the next frame", viewComponent->className(),
                    *label);
    frameHelper->delayCall(1, std::move(callback));
    return;
  }
  frameHelper->waitForFrame(FRAME_SHOW_FINISHED, std::move(callback));
}

void PopUp::hideDialog(Callback callback) {
  if (!viewComponent) return;
  if (const auto* label = std::get_if<std::string>(&FRAME_HIDE_START)) {
    viewComponent->gotoAndPlay(std::string_view(*label));
  } else {
    viewComponent->gotoAndPlay(std::get<int>(FRAME_HIDE_START));
  }
  auto clip = viewComponent;
  frameHelper->waitForFrame(Frame(clip->totalFrames()), [clip, callback = std::move(callback)] {
    // Off the stage it must not run on into the show frames.
    clip->stop();
    if (callback) callback();
  });
}

}  // namespace pelloria
