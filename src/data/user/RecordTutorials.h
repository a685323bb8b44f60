// The tutorials as the player's record sees them.
#pragma once

namespace pelloria {

class Upgrade;

class RecordTutorials {
 public:
  virtual ~RecordTutorials() = default;

  // Forgets every tutorial's flags, in the store "userTutorial" and in memory (a stored
  // profile of another account was discarded).
  virtual void clear() = 0;
  // The guided first-upgrade tutorial is running.
  virtual bool isSpecificUpgradeActive() = 0;
  // The upgrade that the guided tutorial has the player buy, or none.
  virtual const Upgrade* specificTutorialUpgrade() = 0;
  virtual void finishSpecificTutorial() = 0;
  // A server record was adopted: tutorials of bought upgrades and of levels before the
  // player's position count as shown and seen (at once, or when the tutorials are made).
  virtual void updateTutorialStates() = 0;
};

}  // namespace pelloria
