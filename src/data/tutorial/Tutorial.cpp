// One tutorial: page, flags and stored form.
#include "data/tutorial/Tutorial.h"

#include "platform/core/Trace.h"
#include "platform/display/Container.h"
#include "resources/GameLocales.h"
#include "resources/StringsManager.h"

namespace pelloria {

Tutorial::Tutorial(int id, std::string type, std::optional<std::string> pageClassName, TextList textList)
    : id_(id), type_(std::move(type)), pageClassName_(std::move(pageClassName)), textList_(textList) {}

Tutorial::~Tutorial() = default;

std::string Tutorial::currentLocale() {
  const StringsManager* strings = StringsManager::instance();
  return strings ? strings->currentLocale() : GameLocales::defaultLocale;
}

std::shared_ptr<platform::Container> Tutorial::createPage(const std::optional<std::string>& className) {
  if (!className) return nullptr;
  auto art = tarnquill::ClassHelper::createDisplayObjectByName(*className);
  if (!art) return nullptr;
  auto page = std::dynamic_pointer_cast<platform::Container>(art);
  if (!page) platform::trace("tutorial page {} is no clip", *className);
  return page;
}

std::shared_ptr<platform::Container> Tutorial::pageClip() {
  if (pageClip_ && appliedLocale_ != currentLocale()) applyPageTexts();
  return pageClip_;
}

void Tutorial::initPage() {
  pageClip_ = createPage(pageClassName_);
  // A new page carries none of the texts applied before.
  appliedLocale_.clear();
  if (pageClip_ && appliedLocale_ != currentLocale()) applyPageTexts();
}

void Tutorial::applyPageTexts() {
  updatePageTexts(pageClip_, textList_);
  appliedLocale_ = currentLocale();
}

void Tutorial::updatePageTexts(const std::shared_ptr<platform::Container>& clip, TextList list) {
  if (!clip || list.empty()) return;
  ScreenConfigs::changeAllTextFields(clip, list);
}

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
