// The kinds of mail between friends.
#pragma once

namespace pelloria {

struct MessageTypes {
  static constexpr int GIFT = 1;
  static constexpr int REQUEST = 101;
  static constexpr int INVITE_FRIEND = 110;
};

}  // namespace pelloria
