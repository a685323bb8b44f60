// One game of the catalogue.
#include "data/moregames/GameOffer.h"

#include <charconv>

#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/image/PictureDecoder.h"

namespace pelloria {

// Turns one catalogue record into a game's texts, numbers and picture. The field list is first
// brought to exactly ten entries, so short records read as empty texts and surplus fields are
// dropped. The picture bytes are moved into a delayed call, so the offer exists before its bitmap
// does and users must expect a null one.
GameOffer::GameOffer(std::vector<std::string> fields) {
  fields.resize(FIELD_COUNT);
  id = std::move(fields[FIELD_ID]);
  title = std::move(fields[FIELD_TITLE]);
  mode = std::move(fields[FIELD_MODE]);
  description = std::move(fields[FIELD_DESCRIPTION]);
  marketLink = std::move(fields[FIELD_MARKET_LINK]);
  advertisingLink = std::move(fields[FIELD_ADVERTISING_LINK]);
  prize = readNumber(fields[FIELD_PRIZE]);
  condition = readNumber(fields[FIELD_CONDITION]);
  conditionalValue = readNumber(fields[FIELD_CONDITIONAL_VALUE]);
  loadPicture(std::move(fields[FIELD_PICTURE]));
}

GameOffer::~GameOffer() = default;

int GameOffer::readNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "12" gives 12, while "12a", " 12" and a value too large for
  // int give 0.
  return error == std::errc() && at == end ? value : 0;
}

// The bytes travel inside the callback, which owns them until it runs. The life token ties the
// call to this offer, since the callback uses this.
void GameOffer::loadPicture(std::string bytes) {
  // Decoded in a later frame, as a picture loader would hand it back.
  platform::Tweener::delayedCallFrames(
      1, platform::ListenerId{this, "GameOffer::loadPicture"},
      [this, bytes = std::move(bytes)] {
        std::string why;
        auto picture = platform::PictureDecoder::decode(bytes, {}, &why);
        if (!picture) {
          platform::trace("moregames: the picture of game {} does not load ({})", id, why);
          return;
        }
        auto loaded = std::make_shared<platform::Bitmap>(platform::PictureDecoder::toBitmap(*picture), true);
        loaded->setX(-picture->width / 2.0);
        loaded->setY(-picture->height / 2.0);
        loaded->setScaleX(PICTURE_SCALE);
        loaded->setScaleY(PICTURE_SCALE);
        // Assigned last, so whoever finds a bitmap here finds it already placed and scaled.
        bitmap = std::move(loaded);
      },
      lifeToken());
}

}  // namespace pelloria
