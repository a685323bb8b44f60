// The window backend on SDL2.
#include "platform/backend/SdlRunner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/input/Keyboard.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"

#include <cairo.h>

namespace platform {

// Runs the game in an SDL2 window: it turns SDL events into stage input, copies the rendered frame
// to the screen and holds the frame rate. The stage is measured in the window's pixels, while
// mouse events come in window points and finger events as fractions of the window, so both are
// converted on the way in. The cairo frame reaches the screen through one streaming texture, which
// is remade when the window's size changes. Opening has to come first, since it makes the window,
// renderer and texture that the per-frame steps use.
SdlRunner::SdlRunner(LaunchOptions options) : Runner(std::move(options)) {}

SdlRunner::~SdlRunner() {
  // The texture belongs to the renderer and the renderer to the window, so they go in that order.
  // Each is tested because opening can fail halfway.
  if (texture_) SDL_DestroyTexture(texture_);
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlRunner::fitPortrait(int screenWidth, int screenHeight, int& width, int& height) {
  // Most of the screen's height, at the build's 800:1280 shape, narrowed if the screen is.
  height = std::max(160, static_cast<int>(screenHeight * 0.9));
  // Multiplying first keeps the integer division from losing the ratio. A 1920x1080 screen gives a
  // height of 972 and a width of 607. On a 400x1000 screen, 900 by 562 is too wide for the limit
  // of 380, so it becomes 380 by 608.
  width = height * 800 / 1280;
  int maxWidth = std::max(100, static_cast<int>(screenWidth * 0.95));
  if (width > maxWidth) {
    width = maxWidth;
    height = width * 1280 / 800;
  }
}

Point SdlRunner::mapScriptPoint(Point p, int scriptWidth, int scriptHeight, int stageWidth, int stageHeight) {
  // Empty sizes leave the point as it is, which also avoids dividing by zero.
  if (scriptWidth <= 0 || scriptHeight <= 0 || stageWidth <= 0 || stageHeight <= 0) return p;
  // Height alone sets the scale, and x is measured from the middle. From an 800x1280 script to a
  // 1000x640 stage the scale is 0.5, so x 400 maps to 500 and x 0 to 300.
  const double scale = static_cast<double>(stageHeight) / scriptHeight;
  return {(p.x - scriptWidth / 2.0) * scale + stageWidth / 2.0, p.y * scale};
}

Point SdlRunner::scriptPoint(Point p) const {
  // Both sides must be set; otherwise the script is taken to be written for the default stage.
  const bool sized = options_.width > 0 && options_.height > 0;
  const int w = sized ? options_.width : Stage::DEFAULT_WIDTH;
  const int h = sized ? options_.height : Stage::DEFAULT_HEIGHT;
  return stage_ ? mapScriptPoint(p, w, h, stage_->stageWidth(), stage_->stageHeight()) : p;
}

int SdlRunner::keyCodeFor(int k) {
  if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return Keyboard::BACK;
  // SDL names letter keys by their small letters, while the key codes used here are the capitals.
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return k;
  if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
  switch (k) {
    case SDLK_SPACE:
      return Keyboard::SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Keyboard::ENTER;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_LEFT:
      return Keyboard::LEFT;
    case SDLK_UP:
      return Keyboard::UP;
    case SDLK_RIGHT:
      return Keyboard::RIGHT;
    case SDLK_DOWN:
      return Keyboard::DOWN;
    case SDLK_DELETE:
      return 46;
    default:
      // Zero marks a key without a code, and handle drops it.
      return 0;
  }
}

bool SdlRunner::open(int& width, int& height) {
  // Touches are touches and the mouse is the mouse: SDL must not make one from the other
  // beyond what the backend drops itself.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // On Android this makes the back button arrive as a key event, SDLK_AC_BACK, instead of closing
  // the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // SDL reads this hint when a texture is created, so it must be set before makeTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start the window system: ") + SDL_GetError();
    return false;
  }
  // Set only after SDL has started, so the destructor's quit call matches a start that succeeded.
  started_ = true;
  // These values remain if neither query can tell the display's size.
  SDL_Rect usable{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  int w = 0, h = 0;
  fitPortrait(usable.w, usable.h, w, h);
  // --size gives the window its size (in the screen's points; the stage takes its pixels).
  if (options_.width > 0 && options_.height > 0) {
    w = options_.width;
    h = options_.height;
  }
  window_ = SDL_CreateWindow("Pelloria", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error_ = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
  // The software renderer is the second try, for when no default one can be made.
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    error_ = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  // On a high-density screen this can be larger than the w and h asked for. The caller builds the
  // stage and renderer from it.
  pixelSize(width, height);
  if (!makeTexture(width, height)) return false;
  Clock::useRealTime();
  // The first deadline counts from here; pace adds one period to it for each frame.
  nextFrameAt_ = SDL_GetPerformanceCounter();
  return true;
}

void SdlRunner::pixelSize(int& width, int& height) const {
  width = height = 0;
  if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &width, &height);
  if (width <= 0 || height <= 0) SDL_GetWindowSizeInPixels(window_, &width, &height);
  // At least one pixel each way, so that neither the texture nor the stage is made with an empty
  // size.
  width = std::max(1, width);
  height = std::max(1, height);
}

bool SdlRunner::makeTexture(int width, int height) {
  // One resize can bring both a SIZE_CHANGED and a RESIZED event; the second then finds the
  // texture already right.
  if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  // cairo's ARGB32 in memory is SDL's ARGB8888; the frame is opaque, so no blending is needed.
  texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  // After a failure texture_ is null, so present skips drawing and the next call tries again.
  if (!texture_) {
    error_ = std::string("cannot make the frame texture: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  textureWidth_ = width;
  textureHeight_ = height;
  return true;
}

double SdlRunner::toPixelsX(double x) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // In a window 800 points wide with a 1600 pixel stage, x 100 becomes 200. A window without width
  // leaves x alone.
  return ww > 0 ? x * stage_->stageWidth() / ww : x;
}

double SdlRunner::toPixelsY(double y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  return wh > 0 ? y * stage_->stageHeight() / wh : y;
}

int SdlRunner::pointerIdFor(int64_t fingerId) {
  auto found = fingers_.find(fingerId);
  if (found != fingers_.end()) return found->second;
  // The lowest id not held by another finger; 0 is the first touch, as it is for the mouse.
  int id = 0;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (const auto& [f, used] : fingers_) taken = taken || used == id;
    // Leaving here skips the ++id, so the free id is the one returned. With 0 and 2 held, a new
    // finger gets 1.
    if (!taken) break;
  }
  fingers_[fingerId] = id;
  return id;
}

void SdlRunner::handle(const SDL_Event& e) {
  Stage& st = *stage_;
  switch (e.type) {
    case SDL_QUIT:
      st.requestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
          int w = 0, h = 0;
          pixelSize(w, h);
          // The stage changes size only once a texture of that size exists, which keeps the copy
          // in present at 1:1.
          if (makeTexture(w, h)) resizeStage(w, h);
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
          st.focusLost();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          st.focusGained();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          st.pointerLeave();
          break;
        default:
          break;
      }
      break;
    // Mouse events that SDL made from touches are dropped: the touch itself comes below.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        st.pointerDown(toPixelsX(e.button.x), toPixelsY(e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        st.pointerUp(toPixelsX(e.button.x), toPixelsY(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) st.pointerMove(toPixelsX(e.motion.x), toPixelsY(e.motion.y));
      break;
    case SDL_FINGERDOWN:
      // SDL gives finger positions from 0 to 1, so 0.5 on a stage 800 wide is 400.
      st.pointerDown(e.tfinger.x * st.stageWidth(), e.tfinger.y * st.stageHeight(), pointerIdFor(e.tfinger.fingerId));
      break;
    case SDL_FINGERMOTION:
      st.pointerMove(e.tfinger.x * st.stageWidth(), e.tfinger.y * st.stageHeight(), pointerIdFor(e.tfinger.fingerId));
      break;
    case SDL_FINGERUP: {
      // The id is read before the finger is erased; looking it up afterwards would enter the
      // finger again. Erasing frees the id for the next touch.
      int id = pointerIdFor(e.tfinger.fingerId);
      fingers_.erase(e.tfinger.fingerId);
      st.pointerUp(e.tfinger.x * st.stageWidth(), e.tfinger.y * st.stageHeight(), id);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;  // one press is one key event, however long it is held
      int code = keyCodeFor(e.key.keysym.sym);
      if (code == 0) break;
      uint32_t ch = (code >= 32 && code < 127) ? static_cast<uint32_t>(code) : 0;
      // A letter types its lower case unless shifted (or caps lock is on).
      if (code >= 'A' && code <= 'Z') {
        // Shift and caps lock cancel each other: with both on, the letter is small.
        const bool upper = ((e.key.keysym.mod & KMOD_SHIFT) != 0) != ((e.key.keysym.mod & KMOD_CAPS) != 0);
        ch = static_cast<uint32_t>(upper ? code : code - 'A' + 'a');
      }
      if (e.type == SDL_KEYDOWN) st.keyDown(code, ch);
      else st.keyUp(code, ch);
      break;
    }
    default:
      break;
  }
}

void SdlRunner::pollInput() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  bool hand = stage_->handCursor();
  // The cursor is set only when it changes, and only if both cursors could be made.
  if (hand != handShown_ && arrow_ && hand_) {
    SDL_SetCursor(hand ? hand_ : arrow_);
    handShown_ = hand;
  }
}

void SdlRunner::present() {
  const BitmapData& frame = renderer_->frame();
  if (!frame.valid() || !texture_) return;
  // cairo may hold back drawing, so it must be flushed before the pixels are read directly.
  cairo_surface_flush(frame.surface());
  // Only what the render drew goes to the texture; an unchanged frame is presented as it is.
  const unsigned char* pixels = cairo_image_surface_get_data(frame.surface());
  const int stride = cairo_image_surface_get_stride(frame.surface());
  for (const Renderer::Box& box : renderer_->redrawn()) {
    const SDL_Rect rect{box.x, box.y, box.width, box.height};
    // A pixel takes 4 bytes: with a stride of 3200, a box at (10, 2) starts at byte 6440. The
    // stride stays that of the whole frame, since the box's rows lie that far apart.
    SDL_UpdateTexture(texture_, &rect, pixels + static_cast<ptrdiff_t>(box.y) * stride + box.x * 4, stride);
  }
  // SDL does not promise to keep the back buffer after a present, so the whole texture is copied
  // each time, even when no box changed.
  SDL_RenderClear(sdlRenderer_);
  // Texture and output have one size: a plain 1:1 copy.
  SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(sdlRenderer_);
}

void SdlRunner::pace() {
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t period = freq / Clock::kFrameRate;
  // The deadline moves on from the last one and not from the present time, so a slightly late
  // frame is made up by a shorter wait after the next.
  nextFrameAt_ += period;
  uint64_t now = SDL_GetPerformanceCounter();
  // Up to four periods of delay are caught up.
  if (now > nextFrameAt_ + 4 * period) {
    // Far behind (a stall): start counting again instead of racing to catch up.
    nextFrameAt_ = now;
    return;
  }
  while (now < nextFrameAt_) {
    uint64_t leftMs = (nextFrameAt_ - now) * 1000 / freq;
    // Sleeping one millisecond less leaves room for SDL_Delay to wake late; the loop spends the
    // rest reading the counter.
    if (leftMs > 1) SDL_Delay(static_cast<uint32_t>(leftMs - 1));
    now = SDL_GetPerformanceCounter();
  }
}

}  // namespace platform
