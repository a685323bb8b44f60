// The player's record and its local store.
#include "data/user/ProfileManager.h"

#include "data/DataHooks.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"

namespace pelloria {

ProfileManager::ProfileManager() {
  if (!current_.held()) return;
  owner_ = true;
  sharedObject_ = platform::LocalStore::getLocal(STORE_NAME);
  const nlohmann::json stored = sharedObject_->get(PROFILE_KEY);
  // A stored value that is no record counts as no profile.
  if (!stored.is_null() && !stored.is_object()) platform::trace("stored profile is not a record; ignored");
  isFirstTimeRun_ = !stored.is_object();
  user_ = std::make_unique<User>(0);
  currentUser = user_.get();

  DataHooks& hooks = DataHooks::current();
  hooks.experimentProgressAt = [](int index) -> ExperimentProgress* {
    return currentUser ? currentUser->getExperimentProgress(index) : nullptr;
  };
  hooks.saveProfileLocally = [] {
    if (instance) instance->saveCurrentUser(false);
  };
}

ProfileManager::~ProfileManager() {
  if (!owner_) return;
  DataHooks& hooks = DataHooks::current();
  hooks.experimentProgressAt = nullptr;
  hooks.saveProfileLocally = nullptr;
  currentUser = nullptr;
  user_.reset();
  User::resetServerTime();
}

void ProfileManager::initUser() {
  loadUser(0);
  if (currentUser) currentUser->syncUser();
}

void ProfileManager::loadUser(int) {
  if (!currentUser) return;
  const nlohmann::json stored = sharedObject_->get(PROFILE_KEY);
  if (stored.is_object()) currentUser->decodeProfile(stored);
}

void ProfileManager::saveUser(User& user, bool updateServer) {
  if (!sharedObject_) return;
  user.countChange();
  storeUser(user);
  if (!updateServer) return;
  if (user.fullSyncDone()) {
    RecordLinks::sync().partialSyncCommand();
  } else {
    RecordLinks::sync().fullSyncCommand(nullptr);
  }
}

void ProfileManager::storeUser(User& user) {
  if (!sharedObject_) return;
  sharedObject_->set(PROFILE_KEY, nlohmann::json(user.encodeProfile()));
  // The record first, then the change logs: a kill between the two leaves logs that lag
  // behind the record, never logs that run ahead of it.
  if (sharedObject_->flush()) RecordLinks::logs().recordStored();
}

void ProfileManager::saveCurrentUser(bool updateServer) {
  if (currentUser) saveUser(*currentUser, updateServer);
}

}  // namespace pelloria
