// Switches a ball's or an icon's art among its colour, colour-hint and black-and-white pictures.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace platform {
class Clip;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class DesaturatableClip : public AbstractViewManager {
 public:
  // Whether the level has turned the field black and white; the level controller sets it.
  static inline std::function<bool()> levelDesaturated;
  static constexpr double FADE_SECONDS = 0.2;

  // Takes the children "bw", "main" and, when present, "colorblind"; "bw" leaves the clip.
  explicit DesaturatableClip(std::shared_ptr<platform::Clip> clip);
  ~DesaturatableClip() override;
  DesaturatableClip(const DesaturatableClip&) = delete;
  DesaturatableClip& operator=(const DesaturatableClip&) = delete;

  // The colour-hint setting and the level's black and white, applied at once.
  void updateView();
  // "colorblind" in use while the colour-hint setting is on and the art has it, else "main";
  // the one in use is the bottom child and the other leaves the clip.
  void updateCurrentMainView();
  // "bw" goes under the picture in use, which fades out (at once or over 0.2 s).
  void activateDesaturation(bool immediate = false);
  // "bw" leaves and the picture in use fades back in.
  void deactivateDesaturation(bool immediate = false);
  // Plays the label on "bw" and on the picture in use; art without the label stays as it is.
  void showAnimation(std::string_view label);
  void addBW();
  void removeBW();

  const std::shared_ptr<platform::DisplayObject>& main() const { return main_; }
  const std::shared_ptr<platform::DisplayObject>& bw() const { return bw_; }
  const std::shared_ptr<platform::DisplayObject>& colorblind() const { return colorblind_; }
  // The picture in use: "colorblind" or "main".
  const std::shared_ptr<platform::DisplayObject>& currentMain() const { return current_; }
  bool desaturated() const { return desaturated_; }

 private:
  void stopFades();
  void fadeCurrent(double alpha, bool immediate);

  std::shared_ptr<platform::DisplayObject> main_;
  std::shared_ptr<platform::DisplayObject> bw_;
  std::shared_ptr<platform::DisplayObject> colorblind_;
  std::shared_ptr<platform::DisplayObject> current_;
  bool desaturated_ = false;
};

}  // namespace pelloria
