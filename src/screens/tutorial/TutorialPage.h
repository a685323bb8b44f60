// The art pages of the tutorials: made from each record's page class, with the texts of its
// list in the language in force. The record keeps the page; this makes and refreshes it.
#pragma once

#include <memory>

namespace platform {
class Container;
}

namespace pelloria {

class Tutorial;
class TutorialManager;
class TutorialStartLevelCustom;

class TutorialPage {
 public:
  // Makes every tutorial's page (a step of the start-up queue).
  static void initAll(TutorialManager& manager);
  // Makes the page from its class (none when there is no such class) and applies its texts.
  static void init(Tutorial& tutorial);
  // The page made by init; the texts are applied again when the language has changed.
  static std::shared_ptr<platform::Container> clip(Tutorial& tutorial);
  // The in-level page of a step-by-step tutorial, made and given its texts at the first call:
  // it keeps the language of that moment.
  static std::shared_ptr<platform::Container> levelClip(TutorialStartLevelCustom& tutorial);
};

}  // namespace pelloria
