// The demo's texts: the string tables and the bitmap fonts at work until the start screen exists.
#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class Container;
}

namespace pelloria {

class FontsManager;
class TranslationStrings;

class DemoTexts {
 public:
  // Adds a heading in the language in force and one line per language to the view.
  explicit DemoTexts(platform::Container& view);
  ~DemoTexts();

  // Switches to the next of the five languages and re-texts the heading in place.
  void switchLanguage();

  const std::shared_ptr<platform::Container>& heading() const { return heading_; }
  const std::vector<std::shared_ptr<platform::Container>>& rows() const { return rows_; }

 private:
  std::unique_ptr<TranslationStrings> strings_;
  std::unique_ptr<FontsManager> fonts_;
  std::shared_ptr<platform::Container> heading_;
  std::vector<std::shared_ptr<platform::Container>> rows_;
  nlohmann::json headingList_;
};

}  // namespace pelloria
