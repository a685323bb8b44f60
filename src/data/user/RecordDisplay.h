// Pictures and art for the records: friends' photos and the mail icons.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {
class BitmapData;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class RecordDisplay {
 public:
  virtual ~RecordDisplay() = default;

  // Loads a remote picture: onLoaded runs once it has arrived, or onFailed once it cannot
  // (possibly within this call).
  virtual void loadPicture(const std::string& url, std::function<void(std::shared_ptr<platform::BitmapData>)> onLoaded,
                           std::function<void()> onFailed) = 0;
  // A new smoothed bitmap of the photo, centred on its origin.
  virtual std::shared_ptr<platform::DisplayObject> createPhoto(const std::shared_ptr<platform::BitmapData>& photo) = 0;
  // A new instance of an art class of the libraries, or none when there is no such class.
  virtual std::shared_ptr<platform::DisplayObject> createArt(const std::string& className) = 0;
};

}  // namespace pelloria
