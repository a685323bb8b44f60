// One game of the publisher's catalogue: its texts, its store page and its picture, which loads
// in a later frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"

namespace platform {
class Bitmap;
}

namespace pelloria {

class GameOffer : public platform::Lifetime {
 public:
  // The fields of a record, by position.
  static constexpr int FIELD_ID = 0;
  static constexpr int FIELD_TITLE = 1;
  static constexpr int FIELD_MODE = 2;
  static constexpr int FIELD_DESCRIPTION = 3;
  static constexpr int FIELD_PICTURE = 4;
  static constexpr int FIELD_MARKET_LINK = 5;
  static constexpr int FIELD_ADVERTISING_LINK = 6;
  static constexpr int FIELD_PRIZE = 7;
  static constexpr int FIELD_CONDITION = 8;
  static constexpr int FIELD_CONDITIONAL_VALUE = 9;
  static constexpr int FIELD_COUNT = 10;
  // The picture is drawn this much larger than its pixels.
  static constexpr double PICTURE_SCALE = 1.3;

  // The fields of a record (missing ones empty); the picture's bytes start loading at once.
  explicit GameOffer(std::vector<std::string> fields);
  ~GameOffer() override;

  std::string id;
  std::string title;
  std::string mode;
  std::string description;
  std::string marketLink;
  std::string advertisingLink;
  int prize = 0;
  int condition = 0;
  int conditionalValue = 0;
  // The picture once its bytes have decoded, placed and scaled for its holder; none before,
  // and none for bytes that are no picture.
  std::shared_ptr<platform::Bitmap> bitmap;

  // A whole number written as text; 0 for an empty text or one that is no number.
  static int readNumber(const std::string& text);

 private:
  void loadPicture(std::string bytes);
};

}  // namespace pelloria
