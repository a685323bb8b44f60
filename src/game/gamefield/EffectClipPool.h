// Effect clips kept for the next burst of their kind: building a clip from its class costs
// more than the rest of a ball's pop, so a field's bursts reuse the ones that have finished.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Clip;
}

namespace pelloria {

class EffectClipPool {
 public:
  // At most this many finished clips of one class are kept.
  static constexpr size_t kKeepPerClass = 48;

  // A clip of the class: a finished one, or a new one (none when the class does not exist).
  // The caller places it and plays it from its first frame.
  std::shared_ptr<platform::Clip> take(std::string_view className);
  // A clip that has finished: off its parent and kept, when its class is one this pool hands
  // out; other clips are let go.
  void giveBack(const std::shared_ptr<platform::Clip>& clip);
  // Makes clips of the class until `count` are kept, where the class exists (at a level's
  // start, so that its first bursts find them ready).
  void fill(std::string_view className, size_t count);
  // How many finished clips of the class are kept.
  size_t kept(std::string_view className) const;

 private:
  std::map<std::string, std::vector<std::shared_ptr<platform::Clip>>, std::less<>> free_;
};

}  // namespace pelloria
