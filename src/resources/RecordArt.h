// The pictures of the player's and friends' records: remote photos loaded into bitmaps, shown
// centred and smoothed, and the art classes of the libraries by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/user/RecordDisplay.h"
#include "platform/core/Lifetime.h"

namespace pelloria {

class ImageLoader;

class RecordArt : public RecordDisplay, public platform::Lifetime {
 public:
  // Becomes the records' link to pictures until destroyed.
  RecordArt();
  ~RecordArt() override;
  RecordArt(const RecordArt&) = delete;
  RecordArt& operator=(const RecordArt&) = delete;

  void loadPicture(const std::string& url, std::function<void(std::shared_ptr<platform::BitmapData>)> onLoaded,
                   std::function<void()> onFailed) override;
  std::shared_ptr<platform::DisplayObject> createPhoto(const std::shared_ptr<platform::BitmapData>& photo) override;
  std::shared_ptr<platform::DisplayObject> createArt(const std::string& className) override;

  // Pictures still on their way.
  std::size_t loading() const { return loaders_.size(); }

 private:
  // The loader's report, loaded or failed: the loader is dropped, then its caller told.
  void onReport(ImageLoader* loader);

  struct Pending {
    std::shared_ptr<ImageLoader> loader;
    std::function<void(std::shared_ptr<platform::BitmapData>)> onLoaded;
    std::function<void()> onFailed;
  };
  std::vector<Pending> loaders_;
};

}  // namespace pelloria
