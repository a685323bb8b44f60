// The social layer as the player's record sees it: the account platform and the connection.
#pragma once

namespace pelloria {

class RecordSocial {
 public:
  virtual ~RecordSocial() = default;

  // 0 before the social layer has reported, 1 no account, 2 Facebook, 3 VK.
  virtual int platformId() const = 0;
  // A social account is connected.
  virtual bool isSocialConnected() const = 0;
};

}  // namespace pelloria
