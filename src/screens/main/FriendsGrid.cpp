// The friends' photos at a spot of the map.
#include "screens/main/FriendsGrid.h"

#include <algorithm>

#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/main/UserIcon.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
// Keeps up to nine photo clips in slots filled from the front and lays them out from the place of
// the first one. setFriends creates, refills or drops the clips, then closes the grid at once,
// which also gives new clips their positions. A tap on a photo calls showFriendAnimation with the
// opposite state. Closing takes the further photos out of the container but keeps them in their
// slots, ready for the next opening.
platform::ListenerId tapId(const void* owner, int slot) { return {owner, "FriendsGrid::tap" + std::to_string(slot)}; }
}  // namespace

FriendsGrid::FriendsGrid(std::shared_ptr<platform::Clip> firstClip) {
  if (!firstClip) return;
  // Place and depth are read once, before any photo moves; every later layout is measured from
  // them.
  first_ = {firstClip->x(), firstClip->y()};
  if (platform::Container* parent = firstClip->parent()) {
    container_ = std::static_pointer_cast<platform::Container>(parent->shared_from_this());
    depth_ = parent->getChildIndex(firstClip.get());
  }
  slots_[0].clip = std::move(firstClip);
  slots_[0].icon = AbstractViewManager::create<UserIcon>(slots_[0].clip);
  // A tap on any photo of the grid toggles it, the spot's own one included.
  listenToTaps(slots_[0], true);
}

FriendsGrid::~FriendsGrid() {
  for (auto& slot : slots_) {
    listenToTaps(slot, false);
    if (slot.clip) platform::Tweener::killTweensOf(*slot.clip);
  }
}

void FriendsGrid::listenToTaps(Slot& slot, bool on) {
  if (!slot.clip || slot.listening == on) return;
  // The index comes from the slot's address, so the slot must be an element of slots_. It makes
  // the listener's id differ from slot to slot.
  const int index = static_cast<int>(&slot - slots_.data());
  if (on) {
    slot.clip->setButtonMode(true);
    slot.clip->setUseHandCursor(true);
    slot.clip->addEventListener(
        platform::Event::CLICK, tapId(this, index), [this](platform::Event&) { onPhotoTap(); }, lifeToken());
  } else {
    slot.clip->removeEventListener(platform::Event::CLICK, tapId(this, index));
  }
  slot.listening = on;
}

void FriendsGrid::onPhotoTap() { showFriendAnimation(!open_); }

void FriendsGrid::insert(Slot& slot) {
  auto container = container_.lock();
  if (!container || !slot.clip) return;
  if (slot.clip->parent() == container.get()) return;
  listenToTaps(slot, true);
  // Each new photo takes the same depth and pushes the earlier ones up: with depth 4, adding slots
  // 1 and 2 leaves slot 2 at 4, slot 1 at 5 and slot 0 at 6. The minimum keeps the index valid if
  // the container has fewer children by now.
  container->addChildAt(slot.clip, std::min(depth_, container->numChildren()));
}

void FriendsGrid::removeFromContainer(Slot& slot) {
  if (!slot.clip) return;
  platform::Tweener::killTweensOf(*slot.clip);
  if (platform::Container* parent = slot.clip->parent()) parent->removeChild(slot.clip.get());
}

void FriendsGrid::setFriends(const std::vector<std::shared_ptr<Friend>>& friends) {
  for (int i = 0; i < MAX_FRIENDS; ++i) {
    Slot& slot = slots_[static_cast<size_t>(i)];
    if (i < static_cast<int>(friends.size()) && friends[static_cast<size_t>(i)]) {
      if (!slot.clip) {
        slot.clip = tarnquill::ClassHelper::createClipByName(PHOTO_CLASS);
        if (!slot.clip) continue;
        slot.icon = AbstractViewManager::create<UserIcon>(slot.clip);
      }
      slot.icon->setUser(friends[static_cast<size_t>(i)].get());
      slot.clip->setVisible(true);
      insert(slot);
    } else if (slot.clip) {
      slot.icon->setUser(nullptr);
      // Must come before the clip is released, because listenToTaps does nothing for a slot
      // without a clip.
      listenToTaps(slot, false);
      removeFromContainer(slot);
      slot.clip.reset();
      slot.icon.reset();
    }
  }
  showFriendAnimation(false, true);
}

void FriendsGrid::showFriendAnimation(bool open, bool atOnce) {
  for (int i = 0; i < MAX_FRIENDS; ++i) {
    Slot& slot = slots_[static_cast<size_t>(i)];
    if (!slot.clip) break;
    // Rows fill from left to right: slot 5 is column 2, row 1.
    const int column = i % COLUMNS, row = i / COLUMNS;
    platform::Point to;
    if (open) {
      to = {first_.x + column * slot.clip->width(), first_.y + row * slot.clip->height()};
      insert(slot);
      slot.clip->setVisible(true);
    } else {
      if (i >= CLOSED_PHOTOS) {
        // Slots 3 to 8 leave at once instead of sliding back.
        removeFromContainer(slot);
        continue;
      }
      // The closed stack has slots 0, 1 and 2 at 0, 3 and 6 units to the right of the first place.
      to = {first_.x + column * CLOSED_STEP, first_.y};
    }
    if (atOnce) {
      // A move still running would go on changing the position set here.
      platform::Tweener::killTweensOf(*slot.clip);
      slot.clip->setX(to.x);
      slot.clip->setY(to.y);
    } else {
      platform::Tweener::to(*slot.clip, MOVE_TIME, {{"x", to.x}, {"y", to.y}});
    }
  }
  open_ = open;
}

int FriendsGrid::photosAmount() const {
  int n = 0;
  while (n < MAX_FRIENDS && slots_[static_cast<size_t>(n)].clip) ++n;
  return n;
}

std::shared_ptr<platform::Clip> FriendsGrid::photoClip(int slot) const {
  if (slot < 0 || slot >= MAX_FRIENDS) return nullptr;
  return slots_[static_cast<size_t>(slot)].clip;
}

Friend* FriendsGrid::friendAt(int slot) const {
  if (slot < 0 || slot >= MAX_FRIENDS || !slots_[static_cast<size_t>(slot)].icon) return nullptr;
  return slots_[static_cast<size_t>(slot)].icon->user();
}

}  // namespace pelloria
