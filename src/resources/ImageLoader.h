// Loads one remote picture (a player's or a friend's photo) into bitmap pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tarnquill/events/CallbackEventDispatcher.h"

namespace platform {
class BitmapData;
}

namespace pelloria {

class ImageLoader : public tarnquill::CallbackEventDispatcher {
 public:
  static constexpr const char* EVENT_LOADED = "EVENT_LOADED";

  ImageLoader() = default;
  // Drops a picture still on its way.
  ~ImageLoader() override;

  // Starts loading the picture at an http or https address; "EVENT_LOADED" (with this loader)
  // follows once bitmapData holds it. A failure, another address or what is not a PNG or
  // JPEG sends nothing and leaves bitmapData empty (traced).
  void loadPicture(const std::string& url);

  // The picture's pixels once loaded.
  std::shared_ptr<platform::BitmapData> bitmapData;

 private:
  void cancel();
  uint64_t request_ = 0;
};

}  // namespace pelloria
