// A remote picture: download, then check and decode.
#include "platform/net/RemotePicture.h"

#include "platform/core/Trace.h"

namespace platform {

// Joins a download to the picture decoder. The byte limit caps the download, and the same limits,
// copied into the handler, govern the decoding during the client's poll. A failed request passes
// on its error; a refused picture is also traced.
HttpClient::RequestId RemotePicture::load(HttpClient& client, const std::string& url, Callback callback,
                                          const PictureLimits& limits) {
  return client.download(
      url,
      [callback = std::move(callback), limits](const HttpResponse& response) {
        if (!response.ok) {
          callback(std::nullopt, response.error);
          return;
        }
        std::string why;
        auto picture = PictureDecoder::decode(response.body, limits, &why);
        if (!picture) trace("picture refused: {}", why);
        callback(std::move(picture), why);
      },
      {}, limits.maxBytes);
}

}  // namespace platform
