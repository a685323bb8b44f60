// A trophy's card.
#include "screens/trophy/TrophyCard.h"

#include <string>

#include "data/achievements/Achievement.h"
#include "platform/display/Clip.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

// Fills one slot of the list from the trophy handed to updateContent, whose won state, read anew
// at each call, decides between the promised reward and the won marks.
TrophyCard::TrophyCard(std::shared_ptr<platform::Clip> slot) : AbstractViewManager(std::move(slot)) {}

TrophyCard::~TrophyCard() = default;

std::shared_ptr<platform::DisplayObject> TrophyCard::getViewComponent() { return viewComponent; }

void TrophyCard::updateContent(const std::any& item, int) {
  // The pointer form of any_cast gives null instead of throwing when the item holds another type
  // than exactly Achievement*. The card then has no trophy, and the slot keeps the texts it showed
  // before.
  const auto* held = std::any_cast<Achievement*>(&item);
  trophy_ = held ? *held : nullptr;
  if (!viewComponent || !trophy_) return;
  HudText::find(viewComponent, "trophyNameTitle").setText(trophy_->titleString());
  HudText::find(viewComponent, "trophyDescription").setText(trophy_->descriptionString());
  auto reward = viewComponent->getChildByNameAs<platform::Container>("rewardPromice");
  HudText::find(reward, "cheeseNumberText").setText(std::to_string(trophy_->reward()));
  const bool won = trophy_->won();
  if (reward) reward->setVisible(!won);
  for (const char* mark : {"trophyMedal", "trophyWon"}) {
    if (auto part = viewComponent->getChildByName(mark)) part->setVisible(won);
  }
}

}  // namespace pelloria
