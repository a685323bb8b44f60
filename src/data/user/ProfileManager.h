// Owns the player's record and its local store "userProfile": loads the stored profile when
// it belongs to this account, and saves the whole record after every change, synchronising
// with the game server when asked.
#pragma once

#include <memory>

#include "tarnquill/utils/Service.h"

namespace platform {
class LocalStore;
}  // namespace platform

namespace pelloria {

class User;

class ProfileManager : public tarnquill::Service<ProfileManager> {
 public:
  static constexpr const char* STORE_NAME = "userProfile";
  static constexpr const char* PROFILE_KEY = "profile";

  // The one player record; none until the manager is made.
  static inline User* currentUser = nullptr;

  // Only the first construction does anything: it opens the store and makes the record (the
  // game rules must exist).
  ProfileManager();
  ~ProfileManager();
  ProfileManager(const ProfileManager&) = delete;
  ProfileManager& operator=(const ProfileManager&) = delete;

  // No profile was stored when the manager was made.
  bool isFirstTimeRun() const { return isFirstTimeRun_; }
  // Loads the stored profile, then starts the first full synchronisation.
  void initUser();
  // Decodes the stored profile into the record, when there is one.
  void loadUser(int index = 0);
  // Writes the whole record to the store and to disk; with updateServer, then a partial
  // synchronisation once a full one has succeeded, else a full one.
  void saveUser(User& user, bool updateServer = false);
  // Writes the whole record to the store and to disk, not counted as a change (the timed
  // refill, an adopted server record).
  void storeUser(User& user);
  void saveCurrentUser(bool updateServer = false);

  // The open store.
  const std::shared_ptr<platform::LocalStore>& sharedObject() const { return sharedObject_; }

 private:
  bool owner_ = false;
  bool isFirstTimeRun_ = false;
  std::shared_ptr<platform::LocalStore> sharedObject_;
  std::unique_ptr<User> user_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this, Takeover::first};
};

}  // namespace pelloria
