// The limit panel's view of a level limited by the laser line alone; the base of the others.
#pragma once

#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Restriction;

class RestrictionView : public AbstractViewManager {
 public:
  explicit RestrictionView(std::shared_ptr<platform::Clip> clip);
  ~RestrictionView() override;

  // Keeps the limit (owned by the level), then refreshes.
  virtual void setRestriction(Restriction* value);
  virtual void updateView();
  // Each frame of play.
  virtual void onUpdate();

  Restriction* restriction = nullptr;
};

}  // namespace pelloria
