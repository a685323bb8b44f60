// Pixels that can be made again when they are needed (rasterised art, drawn texts, tinted and
// sampled copies, kept layers) share one byte budget: past it, what was drawn longest ago is
// let go, never what the frame being drawn uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class PixelCache {
 public:
  using Id = uint64_t;
  static constexpr size_t kDefaultBudget = size_t{40} << 20;

  // Files pixels of `bytes` that `letGo` drops (its holder makes them again when next drawn);
  // the id is the holder's, to touch when it draws them and to forget when it drops them.
  // With `shown`, pixels not drawn lately go even within the budget once nothing on a stage
  // shows them (art of a screen that has left, texts of a page not open).
  static Id add(size_t bytes, std::function<void()> letGo, std::function<bool()> shown = nullptr);
  static void touch(Id id);
  static void forget(Id id);
  // Starts the next frame: what is touched from now on is in use until the frame after.
  static void nextFrame();
  // Lets go of the pixels drawn longest ago until the cache is within its budget, and, every
  // so many frames, of pixels not shown; pixels touched in this frame stay.
  static void trim();
  // Pixels with a `shown` test untouched for this many frames are tested.
  static constexpr uint64_t kShownTestAge = 60;

  static void setBudget(size_t bytes);
  static size_t budget();
  static size_t used();
  static size_t count();
  // Forgets every entry without letting any go (a test starting over).
  static void reset();

  // An entry's place in the cache, held with the pixels: forgotten when the holder goes.
  class Ticket {
   public:
    Ticket() = default;
    Ticket(size_t bytes, std::function<void()> letGo, std::function<bool()> shown = nullptr)
        : id_(add(bytes, std::move(letGo), std::move(shown))) {}
    Ticket(Ticket&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Ticket& operator=(Ticket&& o) noexcept {
      if (this != &o) {
        forget(id_);
        id_ = std::exchange(o.id_, 0);
      }
      return *this;
    }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket() { forget(id_); }
    void touch() const { PixelCache::touch(id_); }
    explicit operator bool() const { return id_ != 0; }

   private:
    Id id_ = 0;
  };
};

}  // namespace platform
