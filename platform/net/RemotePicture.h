// A remote picture (a player's photo): fetched over http or https and decoded within limits.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/image/PictureDecoder.h"
#include "platform/net/HttpClient.h"

namespace platform {

class RemotePicture {
 public:
  // The picture, or none with the reason why it could not be had.
  using Callback = std::function<void(std::optional<RgbaPicture> picture, const std::string& error)>;

  // Starts loading; the callback runs once from the client's poll (never from here), unless the
  // request is cancelled through the client. Addresses other than http(s) are refused.
  static HttpClient::RequestId load(HttpClient& client, const std::string& url, Callback callback,
                                    const PictureLimits& limits = {});
};

}  // namespace platform
