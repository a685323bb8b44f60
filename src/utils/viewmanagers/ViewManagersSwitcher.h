// Shows one of several views by index and hides the others.
#pragma once

#include <memory>
#include <vector>

namespace platform {
class Container;
}

namespace pelloria {

class AbstractViewManager;

class ViewManagersSwitcher {
 public:
  explicit ViewManagersSwitcher(std::shared_ptr<platform::Container> container = nullptr);
  virtual ~ViewManagersSwitcher();

  void addView(std::shared_ptr<AbstractViewManager> view);
  // Hides every view, then shows the one at the index (none outside the list). `at` is unused.
  void showViewByIndex(int index, int at = -1);
  int amount() const { return static_cast<int>(views_.size()); }
  // Hides every view through its own visibility writer.
  void clear();

  const std::shared_ptr<platform::Container>& container() const { return container_; }
  const std::vector<std::shared_ptr<AbstractViewManager>>& views() const { return views_; }

  std::shared_ptr<AbstractViewManager> currentViewManager;

 private:
  std::shared_ptr<platform::Container> container_;
  std::vector<std::shared_ptr<AbstractViewManager>> views_;
};

}  // namespace pelloria
