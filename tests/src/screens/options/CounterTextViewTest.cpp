// The number badge: its text, and hidden whenever its amount is 0.
#include "screens/options/CounterTextView.h"

#include <gtest/gtest.h>

#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

namespace pelloria {
namespace {

// Drives a CounterTextView over a hand-built clip holding one field named counterText, and checks
// the outcome on that clip and field. A table replays short scripts of amount and visibility
// changes, with a fresh badge for each row so that no state carries over. A second case sets a
// text directly after an amount.
TEST(CounterTextView, TheBadgeShowsOnlyWhenAskedAndNotZero) {
  struct Row {
    const char* what;
    std::vector<std::string> steps;  // "a N" sets the amount, "v 1"/"v 0" the visibility
    bool visible;
    const char* text;
  };
  const Row rows[] = {
      {"never set, made visible", {"v 1"}, true, "art"},
      {"set to 0 hides it", {"a 0"}, false, "0"},
      {"0 and then made visible stays hidden", {"a 0", "v 1"}, false, "0"},
      {"3 after 0 still hidden", {"a 0", "a 3"}, false, "3"},
      {"3 after 0 shown once made visible", {"a 0", "a 3", "v 1"}, true, "3"},
      {"made invisible with an amount", {"a 5", "v 0"}, false, "5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto clip = std::make_shared<platform::Clip>();
    auto field = std::make_shared<platform::TextField>();
    field->setName("counterText");
    field->setText("art");
    clip->addChild(field);
    CounterTextView badge(clip);  // no fonts manager: the plain field is kept
    EXPECT_FALSE(clip->mouseEnabled());
    EXPECT_FALSE(clip->mouseChildren());
    for (const auto& step : row.steps) {
      // A step is a letter, a space and a number: "a 3" gives step[0] 'a' and, from substr(2), the
      // value 3.
      const int value = std::stoi(step.substr(2));
      if (step[0] == 'a') badge.setAmount(value);
      if (step[0] == 'v') badge.setVisible(value != 0);
    }
    EXPECT_EQ(clip->visible(), row.visible);
    EXPECT_EQ(field->text(), row.text);
  }
}

// Text and amount are kept apart: after setAmount(2), setText("9+") changes the field, while
// amount() still gives 2.
TEST(CounterTextView, ATextLeavesTheAmount) {
  auto clip = std::make_shared<platform::Clip>();
  auto field = std::make_shared<platform::TextField>();
  field->setName("counterText");
  clip->addChild(field);
  CounterTextView badge(clip);
  badge.setAmount(2);
  badge.setText("9+");
  EXPECT_EQ(field->text(), "9+");
  EXPECT_EQ(badge.amount(), 2);
}

}  // namespace
}  // namespace pelloria
