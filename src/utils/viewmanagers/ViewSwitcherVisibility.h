// Shows one of several children by key, switching visibility instead of attaching.
#pragma once

#include "utils/viewmanagers/ViewSwitcher.h"

namespace pelloria {

class ViewSwitcherVisibility : public ViewSwitcher {
 public:
  using ViewSwitcher::ViewSwitcher;

  // `clear`, then the container and the key's object become visible. `index` is unused.
  void showView(const Key& key, int index = -1) override;
  // Makes every stored object invisible.
  void clear() override;
};

}  // namespace pelloria
