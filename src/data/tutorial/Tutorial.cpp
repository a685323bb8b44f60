// One tutorial: page class, flags and stored form.
#include "data/tutorial/Tutorial.h"

#include "platform/display/Container.h"

namespace pelloria {

Tutorial::Tutorial(int id, std::string type, std::optional<std::string> pageClassName, TextList textList)
    : id_(id), type_(std::move(type)), pageClassName_(std::move(pageClassName)), textList_(textList) {}

Tutorial::~Tutorial() = default;

void Tutorial::setCustomShade(std::optional<std::string> className) {
  customShade_ = std::move(className);
  customShadeClass_.reset();
}

const std::optional<tarnquill::ClassHelper::ArtClass>& Tutorial::customShadeClass() {
  // A class missing now may come with a library loaded later: only a found one is kept.
  if (!customShadeClass_ && customShade_) customShadeClass_ = tarnquill::ClassHelper::createClassByName(*customShade_);
  return customShadeClass_;
}

void Tutorial::decode(const nlohmann::json& stored) {
  if (!stored.is_object()) return;
  if (stored.value("active", nlohmann::json()) == true) active_ = true;
  if (stored.value("seen", nlohmann::json()) == true) seen_ = true;
}

nlohmann::ordered_json Tutorial::encode() const {
  return nlohmann::ordered_json{{"id", id_}, {"active", active_}, {"seen", seen_}};
}

void Tutorial::reset() {
  active_ = false;
  seen_ = false;
}

}  // namespace pelloria
