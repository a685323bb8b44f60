// Art by class name.
#include "tarnquill/utils/ClassHelper.h"

#include "platform/display/Clip.h"
#include "platform/display/DisplayObject.h"
#include "platform/timeline/ClassRegistry.h"

namespace tarnquill {

// Creates art from class names through the current ClassRegistry; while no registry is set, every
// lookup gives an empty result.
std::shared_ptr<platform::DisplayObject> ClassHelper::createDisplayObjectByName(std::string_view className) {
  auto* registry = platform::ClassRegistry::instance;
  return registry ? registry->create(className) : nullptr;
}

std::shared_ptr<platform::Clip> ClassHelper::createClipByName(std::string_view className) {
  // The object is made first and cast afterwards, so a graphic is created and dropped again before
  // none is returned.
  return std::dynamic_pointer_cast<platform::Clip>(createDisplayObjectByName(className));
}

std::optional<ClassHelper::ArtClass> ClassHelper::createClassByName(std::string_view className) {
  auto* registry = platform::ClassRegistry::instance;
  if (!registry) return std::nullopt;
  auto kind = registry->kindOf(className);
  // Checks the kind without making an instance.
  if (kind != platform::ClassRegistry::Kind::Clip && kind != platform::ClassRegistry::Kind::Graphic)
    return std::nullopt;
  return ArtClass{std::string(className)};
}

// An ArtClass holds just the name, so each call looks it up again and can still return null.
std::shared_ptr<platform::DisplayObject> ClassHelper::createClip(const ArtClass& artClass) {
  return createDisplayObjectByName(artClass.name);
}

}  // namespace tarnquill
