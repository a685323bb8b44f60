// The window backend: an SDL window in portrait that fits the screen, presenting each frame
// through one texture of the window's pixel size; real time at 60 frames a second.
#pragma once

#include <cstdint>
#include <map>

#include "platform/backend/Runner.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace platform {

class SdlRunner : public Runner {
 public:
  explicit SdlRunner(LaunchOptions options);
  ~SdlRunner() override;

  // The key code the game hears for an SDL key (0 for keys it does not know).
  static int keyCodeFor(int sdlKey);
  // A window size in portrait (5:8) that fits a usable screen area with a margin.
  static void fitPortrait(int screenWidth, int screenHeight, int& width, int& height);
  // A point of a script written for a stage of the script's size, on a window's stage of another
  // size: scaled to the height and centred across the width, as the game places its views.
  static Point mapScriptPoint(Point p, int scriptWidth, int scriptHeight, int stageWidth, int stageHeight);

 protected:
  bool open(int& width, int& height) override;
  void pollInput() override;
  void present() override;
  void pace() override;
  Point scriptPoint(Point p) const override;
  bool drawsEveryFrame() const override { return true; }

 private:
  void handle(const SDL_Event& e);
  bool makeTexture(int width, int height);
  void pixelSize(int& width, int& height) const;
  // Window (point) coordinates to stage pixels.
  double toPixelsX(double x) const;
  double toPixelsY(double y) const;
  int pointerIdFor(int64_t fingerId);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  bool handShown_ = false;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  uint64_t nextFrameAt_ = 0;
  std::map<int64_t, int> fingers_;
  bool started_ = false;
};

}  // namespace platform
