// One tutorial: the class and text list of its page, what triggers it, and the two flags the
// player's progress keeps: shown (active) and viewed in the guide (seen).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "configs/ScreenTextLists.h"
#include "tarnquill/utils/ClassHelper.h"

namespace platform {
class Container;
}

namespace pelloria {

class Tutorial {
 public:
  static constexpr const char* TYPE_LEVEL_START_CUSTOM = "level_start_custom";
  static constexpr const char* TYPE_LEVEL_START = "level_start";
  static constexpr const char* TYPE_UPGRADE_BUY = "upgrade_buy";
  static constexpr const char* TYPE_HAMSTER = "hamster";
  static constexpr const char* TYPE_SPECIFIC = "specific";

  using TextList = ScreenTextLists::TextList;

  Tutorial(int id, std::string type, std::optional<std::string> pageClassName, TextList textList);
  virtual ~Tutorial();
  Tutorial(const Tutorial&) = delete;
  Tutorial& operator=(const Tutorial&) = delete;

  int id() const { return id_; }
  const std::string& type() const { return type_; }
  bool isType(const char* type) const { return type_ == type; }

  // Shown once: the popup or the step-by-step view sets it.
  bool active() const { return active_; }
  void setActive(bool active) { active_ = active; }
  // Its page has stood in the centre of the guide.
  virtual bool seen() const { return seen_; }
  void setSeen(bool seen) { seen_ = seen; }

  const std::optional<std::string>& pageClassName() const { return pageClassName_; }
  TextList textList() const { return textList_; }
  // A page as the screens made it (TutorialPage): the clip, none before or without its class,
  // and the language of the texts applied to it.
  struct Page {
    std::shared_ptr<platform::Container> clip;
    std::string locale;
  };
  Page& page() { return page_; }

  // The dimming layer that replaces the popup's own; its class is looked up on first read.
  void setCustomShade(std::optional<std::string> className);
  const std::optional<std::string>& customShade() const { return customShade_; }
  const std::optional<tarnquill::ClassHelper::ArtClass>& customShadeClass();

  // A stored true sets a flag; a stored false leaves it as it is.
  void decode(const nlohmann::json& stored);
  // {"id", "active", "seen"}; the stored seen is the tutorial's own flag.
  nlohmann::ordered_json encode() const;
  // Both flags off.
  void reset();

 private:
  int id_;
  std::string type_;
  std::optional<std::string> pageClassName_;
  TextList textList_;
  bool active_ = false;
  bool seen_ = false;
  Page page_;
  std::optional<std::string> customShade_;
  std::optional<tarnquill::ClassHelper::ArtClass> customShadeClass_;
};

}  // namespace pelloria
