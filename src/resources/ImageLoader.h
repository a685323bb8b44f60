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
  // The picture cannot be had (with this loader).
  static constexpr const char* EVENT_LOAD_FAILED = "EVENT_LOAD_FAILED";

  ImageLoader() = default;
  // Drops a picture still on its way.
  ~ImageLoader() override;

  // Starts loading the picture at an http or https address; "EVENT_LOADED" (with this loader)
  // follows once bitmapData holds it. A failure, another address or what is not a PNG or JPEG
  // leaves bitmapData empty and sends "EVENT_LOAD_FAILED" (traced); without a network that
  // comes within this call.
  void loadPicture(const std::string& url);

  // The picture's pixels once loaded.
  std::shared_ptr<platform::BitmapData> bitmapData;

 private:
  void cancel();
  void fail();
  uint64_t request_ = 0;
};

}  // namespace pelloria
