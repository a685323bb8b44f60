// The player's state of one hamster or upgrade: unlocked (may be bought) and bought.
#pragma once

#include "tarnquill/events/CallbackEventDispatcher.h"

namespace pelloria {

class Hamster;
class UpgradeType;
class User;

class Upgrade : public tarnquill::CallbackEventDispatcher {
 public:
  // After a successful buy; listeners get the upgrade.
  static constexpr const char* EVENT_BUY = "EVENT_BUY";
  // After an announced unlock of a plain upgrade.
  static constexpr const char* EVENT_UNLOCK = "EVENT_UNLOCK";

  // hamster: the hamster that holds this state (none for a hamster itself); user: the record
  // that pays for it.
  Upgrade(const UpgradeType* upgradeType, Hamster* hamster, User* user);
  ~Upgrade() override = default;

  const UpgradeType* upgradeType() const { return upgradeType_; }
  void setUpgradeType(const UpgradeType* type) { upgradeType_ = type; }
  bool isUnlocked() const { return isUnlocked_; }
  void setIsUnlocked(bool v) { isUnlocked_ = v; }
  bool isBought() const { return isBought_; }
  // True also unlocks it and, silently, what depends on it.
  void setIsBought(bool v);

  // Pays through the record and marks it bought; false (and nothing changed) when refused.
  virtual bool buy();
  virtual void unlock();
  virtual void clear();

 protected:
  // The hamster this state belongs to (itself for a hamster).
  Hamster* owner() const;
  User* user() const { return user_; }

 private:
  const UpgradeType* upgradeType_;
  Hamster* hamster_;
  User* user_;
  bool isUnlocked_ = false;
  bool isBought_ = false;
};

}  // namespace pelloria
