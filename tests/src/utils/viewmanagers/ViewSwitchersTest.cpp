// The view switchers: by index with visibility, by key by attaching, by key with visibility.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/Clip.h"
#include "utils/viewmanagers/AbstractViewManager.h"
#include "utils/viewmanagers/ViewManagersSwitcher.h"
#include "utils/viewmanagers/ViewSwitcher.h"
#include "utils/viewmanagers/ViewSwitcherVisibility.h"

namespace pelloria {
namespace {

using platform::Clip;

// Checks three ways of showing one view out of several: by hiding the others, by detaching them,
// and by hiding them under keys. The tests make named clips, register them with a switcher, show
// one after another, and read back names in child order or a string with one 0 or 1 per view.
std::shared_ptr<Clip> named(const std::string& name) {
  auto c = std::make_shared<Clip>();
  c->setName(name);
  return c;
}

TEST(ViewManagersSwitcher, OneViewShownByIndex) {
  ViewManagersSwitcher switcher;
  std::vector<std::shared_ptr<AbstractViewManager>> views;
  for (int i = 0; i < 3; ++i) {
    views.push_back(std::make_shared<AbstractViewManager>(named("v" + std::to_string(i))));
    switcher.addView(views.back());
  }
  EXPECT_EQ(switcher.amount(), 3);
  struct Row {
    int index;
    const char* visible;
    int current;  // -1: none
  };
  // Indexes 5 and -1 are out of range: they hide every view and leave no current one. Row 0 comes
  // last to check that the switcher recovers from that.
  for (const Row row : {Row{1, "010", 1}, Row{2, "001", 2}, Row{5, "000", -1}, Row{-1, "000", -1}, Row{0, "100", 0}}) {
    SCOPED_TRACE(row.index);
    switcher.showViewByIndex(row.index);
    std::string visible;
    for (auto& v : views) visible += v->visible() ? '1' : '0';
    EXPECT_EQ(visible, row.visible);
    EXPECT_EQ(switcher.currentViewManager, row.current < 0 ? nullptr : views[row.current]);
  }
  // The last row left view 0 shown, so this proves that clearing hides it.
  switcher.clear();
  EXPECT_FALSE(views[0]->visible());
}

TEST(ViewSwitcher, TheKeysObjectIsAttachedTheOthersDetached) {
  auto container = std::make_shared<Clip>();
  container->addChild(named("frame"));
  ViewSwitcher switcher(container);
  for (int i = 1; i <= 7; ++i) container->addChild(named("bomb" + std::to_string(i)));
  for (int i = 1; i <= 7; ++i) switcher.addViewByName("bomb" + std::to_string(i));
  switcher.addViewByName("missing");
  switcher.addView(named("big"), ViewSwitcher::Key("big"));
  // Eight objects are registered but 7 are counted: "missing" adds nothing, and "big" brought its
  // own key.
  EXPECT_EQ(switcher.amount(), 7);

  auto names = [&] {
    std::string out;
    for (const auto& c : container->children()) out += (out.empty() ? "" : " ") + c->name();
    return out;
  };
  // Views added without a key are numbered from 0, so 6 is bomb7.
  switcher.showView(6);
  EXPECT_EQ(names(), "frame bomb7");
  EXPECT_EQ(switcher.currentView()->name(), "bomb7");
  // The second argument is the child index to attach at; 0 puts "big" below "frame".
  switcher.showView("big", 0);
  EXPECT_EQ(names(), "big frame");
  switcher.showView(42);  // nothing under that key
  EXPECT_EQ(names(), "frame");
  EXPECT_EQ(switcher.currentView(), nullptr);
  // A key given again replaces the earlier object.
  switcher.addView(named("other"), ViewSwitcher::Key(0));
  switcher.showView(0);
  EXPECT_EQ(names(), "frame other");
}

TEST(ViewSwitcherVisibility, TheKeysObjectIsShownTheOthersHidden) {
  auto container = std::make_shared<Clip>();
  for (const char* n : {"a", "b", "c"}) container->addChild(named(n));
  ViewSwitcherVisibility switcher(container);
  switcher.addViewByName("a");
  switcher.addViewByName("b", ViewSwitcher::Key("second"));
  // "b" has its own key and uses up no number, so "c" gets key 1, not 2.
  switcher.addViewByName("c");
  // Hidden on purpose: showing a view must also make the container visible.
  container->setVisible(false);
  auto visible = [&] {
    std::string out;
    for (const auto& c : container->children()) out += c->visible() ? '1' : '0';
    return out;
  };
  switcher.showView("second");
  EXPECT_TRUE(container->visible());
  EXPECT_EQ(visible(), "010");
  EXPECT_EQ(switcher.currentView()->name(), "b");
  switcher.showView(1);
  EXPECT_EQ(visible(), "001");
  EXPECT_EQ(container->numChildren(), 3);  // nothing detached
  switcher.clear();
  EXPECT_EQ(visible(), "000");
  EXPECT_EQ(switcher.currentView(), nullptr);
}

}  // namespace
}  // namespace pelloria
