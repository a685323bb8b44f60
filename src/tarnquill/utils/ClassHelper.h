// Art by class name: the classes of the application and of the loaded asset libraries.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Clip;
class DisplayObject;
}  // namespace platform

namespace tarnquill {

class ClassHelper {
 public:
  // A class of the art's class space.
  struct ArtClass {
    std::string name;
  };

  // A new instance of the named class, or none when no class has that name.
  static std::shared_ptr<platform::DisplayObject> createDisplayObjectByName(std::string_view className);
  // A new instance of the named clip class, or none (also for a graphic).
  static std::shared_ptr<platform::Clip> createClipByName(std::string_view className);
  // The named class, or none.
  static std::optional<ArtClass> createClassByName(std::string_view className);
  // A new instance of a class found before.
  static std::shared_ptr<platform::DisplayObject> createClip(const ArtClass& artClass);
};

}  // namespace tarnquill
