// Shows one of several display objects by key, attaching it and detaching the others.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace platform {
class Container;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class ViewSwitcher {
 public:
  // A number or a text; objects added without one are numbered from 0.
  using Key = std::variant<int, std::string>;

  explicit ViewSwitcher(std::shared_ptr<platform::Container> container);
  virtual ~ViewSwitcher();

  // Stores the object under the key (replacing an earlier one); no key: the next number.
  void addView(std::shared_ptr<platform::DisplayObject> view, std::optional<Key> key = std::nullopt);
  // The container's child of that name, if any, as addView.
  void addViewByName(const std::string& childName, std::optional<Key> key = std::nullopt);
  // `clear`, then attaches the key's object on top (index -1) or at the index.
  virtual void showView(const Key& key, int index = -1);
  // Detaches every stored object that is in the container.
  virtual void clear();
  // The number of objects added without a key.
  int amount() const { return count_; }

  const std::shared_ptr<platform::Container>& viewContainer() const { return container_; }
  const std::shared_ptr<platform::DisplayObject>& currentView() const { return currentView_; }

 protected:
  std::shared_ptr<platform::Container> container_;
  std::map<Key, std::shared_ptr<platform::DisplayObject>> views_;
  std::shared_ptr<platform::DisplayObject> currentView_;

 private:
  int count_ = 0;
};

}  // namespace pelloria
