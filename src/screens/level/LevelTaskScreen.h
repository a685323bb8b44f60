// The goal popup before a level: its task and its limit, each with a picture, and a prompt to
// tap. A tap after its show animation, or ten seconds, close it; its closing starts the level.
#pragma once

#include <memory>
#include <string>

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class LevelProgress;

class LevelTaskScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "levelTaskScreen";
  static constexpr const char* CONTENT_NAME = "levelTaskClip";
  static constexpr double WAIT_SECONDS = 10;

  LevelTaskScreen();
  ~LevelTaskScreen() override;

  // Shows with the popup animation; a tap or the time-out is heard only once it has ended.
  void show() override;
  // Both pictures emptied, the limit text shown, then the level's task and limit written.
  void setLevelProgress(LevelProgress* level);
  // The time-out and the tap listener go, then the hide animation.
  void hide() override;
  // The time-out and the tap listener go; closed when it is the current popup, off the display;
  // the level does not start.
  void destroy();

  // Replaces the first capital letter `letter` of the text by the number.
  static std::string replacePlaceholder(const std::string& text, char letter, long long value);

  LevelProgress* levelProgress = nullptr;
  // Waiting for a tap or the time-out.
  bool isWaiting() const { return waiting_; }

 protected:
  void constructView() override;
  // The text list goes on the outer clip.
  void doLocalization() override;
  void onShown() override;
  // After the popup base's steps after the hide: the level starts (unless destroyed).
  void onHidden() override;

 private:
  void stopWaiting();
  void onStageClick();
  void onTimeout();
  void setText(const char* name, const std::string& text, bool visible = true);
  void putPicture(const char* containerName, const std::string& className);

  explicit LevelTaskScreen(std::shared_ptr<platform::Clip> outer);

  bool waiting_ = false;
  bool destroyed_ = false;
  std::weak_ptr<platform::DisplayObject> clickStage_;
};

}  // namespace pelloria
