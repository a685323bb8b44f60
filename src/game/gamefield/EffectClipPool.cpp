// The field's pool of effect clips.
#include "game/gamefield/EffectClipPool.h"

#include <algorithm>

#include "game/balls/BallViewCreator.h"
#include "platform/display/Clip.h"
#include "platform/timeline/ClassRegistry.h"

namespace pelloria {

// Hands out finished effect clips again instead of building new ones. Taking or filling a class
// creates its list, and that entry is what later lets a returned clip of the class be kept.
std::shared_ptr<platform::Clip> EffectClipPool::take(std::string_view className) {
  auto found = free_.find(className);
  if (found == free_.end())
    found = free_.emplace(std::string(className), std::vector<std::shared_ptr<platform::Clip>>{}).first;
  auto& list = found->second;
  if (list.empty()) return BallViewCreator::createClip(className);
  auto clip = std::move(list.back());
  list.pop_back();
  return clip;
}

void EffectClipPool::giveBack(const std::shared_ptr<platform::Clip>& clip) {
  if (!clip) return;
  // Done before the checks, so even a clip that is not kept leaves the display.
  if (clip->parent()) clip->parent()->removeChild(clip.get());
  auto found = free_.find(clip->className());
  if (found == free_.end() || found->second.size() >= kKeepPerClass) return;
  // A clip kept twice would be handed to two bursts at once.
  if (std::find(found->second.begin(), found->second.end(), clip) != found->second.end()) return;
  clip->stop();
  found->second.push_back(clip);
}

void EffectClipPool::fill(std::string_view className, size_t count) {
  if (!platform::ClassRegistry::instance || !platform::ClassRegistry::instance->hasClass(className)) return;
  auto& list = free_[std::string(className)];
  // With the limit of 48, a request for 60 stops at 48, and clips already kept count towards it.
  while (list.size() < std::min(count, kKeepPerClass)) {
    auto clip = BallViewCreator::createClip(className);
    // Without this a class that yields no clip would loop forever.
    if (!clip) break;
    clip->stop();
    list.push_back(std::move(clip));
  }
}

size_t EffectClipPool::kept(std::string_view className) const {
  auto found = free_.find(className);
  return found == free_.end() ? 0 : found->second.size();
}

}  // namespace pelloria
