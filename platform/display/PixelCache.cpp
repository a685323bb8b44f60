// The pixel cache: a list from the most to the least recently drawn, and an index into it.
#include "platform/display/PixelCache.h"

#include <list>
#include <unordered_map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {
namespace {

struct Entry {
  PixelCache::Id id;
  size_t bytes;
  uint64_t frame;
  std::function<void()> letGo;
  std::function<bool()> shown;
};

struct State {
  std::list<Entry> entries;  // most recently drawn first
  std::unordered_map<PixelCache::Id, std::list<Entry>::iterator> index;
  size_t used = 0;
  size_t budget = PixelCache::kDefaultBudget;
  uint64_t frame = 1;
  PixelCache::Id next = 1;
  size_t freedSinceGiveBack = 0;  // bytes let go since the heap last gave memory back
};

// Freed pixels are given back to the system, not only to the heap, once enough have gone.
constexpr size_t kGiveBackBytes = size_t{4} << 20;

// Platform-wide, started over by reset().
State gState;

State& state() { return gState; }

}  // namespace

PixelCache::Id PixelCache::add(size_t bytes, std::function<void()> letGo, std::function<bool()> shown) {
  State& s = state();
  const Id id = s.next++;
  s.entries.push_front(Entry{id, bytes, s.frame, std::move(letGo), std::move(shown)});
  s.index.emplace(id, s.entries.begin());
  s.used += bytes;
  return id;
}

void PixelCache::touch(Id id) {
  State& s = state();
  auto found = s.index.find(id);
  if (found == s.index.end()) return;
  found->second->frame = s.frame;
  if (found->second != s.entries.begin()) s.entries.splice(s.entries.begin(), s.entries, found->second);
}

void PixelCache::forget(Id id) {
  State& s = state();
  auto found = s.index.find(id);
  if (found == s.index.end()) return;
  s.used -= found->second->bytes;
  s.entries.erase(found->second);
  s.index.erase(found);
}

void PixelCache::nextFrame() { ++state().frame; }

namespace {
void letGoOf(State& s, std::list<Entry>::iterator it) {
  // Out of the cache first: letting go may forget it again, or add others.
  Entry gone = std::move(*it);
  s.entries.erase(it);
  s.index.erase(gone.id);
  s.used -= gone.bytes;
  s.freedSinceGiveBack += gone.bytes;
  if (gone.letGo) gone.letGo();
}
}  // namespace

void PixelCache::trim() {
  State& s = state();
  while (s.used > s.budget && !s.entries.empty() && s.entries.back().frame != s.frame) {
    letGoOf(s, std::prev(s.entries.end()));
  }
  if (s.frame % 30 != 0) return;
  if (s.freedSinceGiveBack >= kGiveBackBytes) {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    s.freedSinceGiveBack = 0;
  }
  // From the least recently drawn up to the first drawn lately.
  for (auto it = s.entries.end(); it != s.entries.begin();) {
    --it;
    if (it->frame + kShownTestAge > s.frame) break;
    if (!it->shown || it->shown()) continue;
    auto gone = it++;
    letGoOf(s, gone);
  }
}

void PixelCache::setBudget(size_t bytes) { state().budget = bytes; }
size_t PixelCache::budget() { return state().budget; }
size_t PixelCache::used() { return state().used; }
size_t PixelCache::count() { return state().index.size(); }

void PixelCache::reset() {
  State& s = state();
  s.entries.clear();
  s.index.clear();
  s.used = 0;
  s.budget = kDefaultBudget;
}

}  // namespace platform
