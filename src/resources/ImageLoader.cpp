// Loads one remote picture. The picture's own server is asked for nothing but the picture:
// this platform reads the pixels of any picture it decodes, so no policy file is needed.
#include "resources/ImageLoader.h"

#include "platform/core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RemotePicture.h"

namespace pelloria {

ImageLoader::~ImageLoader() { cancel(); }

void ImageLoader::cancel() {
  if (request_ && platform::HttpClient::instance()) platform::HttpClient::instance()->cancel(request_);
  request_ = 0;
}

void ImageLoader::loadPicture(const std::string& url) {
  cancel();
  platform::HttpClient* client = platform::HttpClient::instance();
  if (!client) {
    platform::trace("picture: no network to load it from");
    fail();
    return;
  }
  std::weak_ptr<void> alive = lifeToken();
  request_ = platform::RemotePicture::load(
      *client, url, [this, alive](std::optional<platform::RgbaPicture> picture, const std::string& error) {
        if (alive.expired()) return;
        request_ = 0;
        if (!picture) {
          platform::trace("picture not loaded: {}", error);
          fail();
          return;
        }
        auto bitmap = platform::PictureDecoder::toBitmap(*picture);
        if (!bitmap) {
          platform::trace("picture not loaded: it does not decode");
          fail();
          return;
        }
        bitmapData = std::move(bitmap);
        dispatchEvent(EVENT_LOADED, this);
      });
}

void ImageLoader::fail() {
  bitmapData.reset();
  dispatchEvent(EVENT_LOAD_FAILED, this);
}

}  // namespace pelloria
