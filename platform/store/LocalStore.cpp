// Named local stores kept as JSON files under the data folder.
#include "platform/store/LocalStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/JsonReader.h"
#include "platform/core/Trace.h"
#include "platform/time/Clock.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
// Keeps JSON records by name in memory, each with its own file. getLocal loads a store once and
// then hands out the same object from gStores, so its users share changes; set and remove reach
// the disk only through flush, while clear deletes the file at once. flush writes a temporary
// file, syncs it and renames it over the old one, so a write cut short leaves the old record in
// place.
fs::path gDataDirectory;
std::map<std::string, std::shared_ptr<LocalStore>> gStores;
std::optional<std::size_t> gCrashAfterBytes;
int gFlushesBeforeCrash = 0;

fs::path defaultDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute path counts; an empty or relative value falls through to the home folder.
  if (xdg && *xdg == '/') return fs::path(xdg) / "pelloria";
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (home && *home == '/') return fs::path(home) / ".local" / "share" / "pelloria";
  return fs::current_path() / "pelloria-data";
}

// The reader takes every non-negative integer as unsigned; the game writes signed ones. The
// nesting is bounded by the reader's limit.
void signIntegers(nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    auto u = value.get<uint64_t>();
    // Larger values stay unsigned, because the cast would turn 9223372036854775808 negative.
    if (u <= static_cast<uint64_t>(INT64_MAX)) value = static_cast<int64_t>(u);
  } else if (value.is_structured()) {
    for (auto& child : value) signIntegers(child);
  }
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // One call may take only part of the data, so the loop goes on from where it stopped; an
    // interrupted call is repeated.
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool syncFolder(const fs::path& dir) {
  // The folder holds the file's name, so it needs its own sync for a rename to survive a power
  // loss.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// "20240131T235959Z" from the wall clock.
std::string timeStamp() {
  std::time_t seconds = static_cast<std::time_t>(Clock::wallMillis() / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}
}  // namespace

void LocalStore::setDataDirectory(const fs::path& dir) {
  gDataDirectory = dir;
  // Unflushed changes are lost unless someone still holds the store; such a holder then writes to
  // the new folder, because filePath is worked out at each call.
  gStores.clear();
}

fs::path LocalStore::dataDirectory() {
  if (!gDataDirectory.empty()) return gDataDirectory;
  return defaultDataDirectory();
}

bool LocalStore::isValidName(std::string_view name) {
  // The name becomes a file name, so path separators must not get through: "save-1.2" passes,
  // while ".save", "a/b" and "a..b" do not.
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string_view::npos;
}

std::shared_ptr<LocalStore> LocalStore::getLocal(const std::string& name) {
  if (auto it = gStores.find(name); it != gStores.end()) return it->second;
  bool valid = isValidName(name);
  if (!valid) trace("store: refused the name \"{}\"; it is kept in memory only", name);
  std::shared_ptr<LocalStore> store(new LocalStore(name, valid));
  if (valid) store->load();
  gStores.emplace(name, store);
  return store;
}

void LocalStore::closeAll() { gStores.clear(); }

// Lets flushesFirst flushes through, then cuts the next one short. With 10 bytes and 2 flushes,
// the third writes 10 bytes to its temporary file and returns false. The setting is shared by the
// stores and used up by that one failure.
void LocalStore::simulateCrashDuringNextFlush(std::optional<std::size_t> bytesWritten, int flushesFirst) {
  gCrashAfterBytes = bytesWritten;
  gFlushesBeforeCrash = bytesWritten ? flushesFirst : 0;
}

LocalStore::LocalStore(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}

fs::path LocalStore::filePath() const {
  if (!persistent_) return {};
  return dataDirectory() / (name_ + ".json");
}

bool LocalStore::has(const std::string& key) const { return data_.contains(key); }

nlohmann::json LocalStore::get(const std::string& key) const {
  auto it = data_.find(key);
  // An absent key and a stored null look the same here; has tells them apart. The result is a
  // copy, so changing it leaves the store as it was.
  return it == data_.end() ? nlohmann::json() : *it;
}

void LocalStore::set(const std::string& key, nlohmann::json value) { data_[key] = std::move(value); }

void LocalStore::remove(const std::string& key) { data_.erase(key); }

void LocalStore::clear() {
  data_ = nlohmann::json::object();
  if (!persistent_) return;
  std::error_code ec;
  // A file that does not exist is not an error here, so clearing a store that was never saved
  // traces nothing.
  fs::remove(filePath(), ec);
  if (ec) trace("store \"{}\": could not delete {}: {}", name_, filePath().string(), ec.message());
}

namespace {

enum class FileRead { Missing, Unreadable, Damaged, Read };

// The record a store's file holds, parsed; a damaged file tells why.
FileRead readRecord(const fs::path& file, nlohmann::json& out, std::string* reason = nullptr) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return FileRead::Missing;
  std::ifstream in(file, std::ios::binary);
  if (!in) return FileRead::Unreadable;
  std::ostringstream text;
  text << in.rdbuf();
  in.close();
  JsonReader::Result read = JsonReader::parse(text.str());
  // Valid JSON that is not an object, such as [1, 2], counts as damaged too, since a store needs
  // keys.
  if (!read.ok() || !read.value.is_object()) {
    if (reason) *reason = read.ok() ? "no record" : read.error;
    return FileRead::Damaged;
  }
  signIntegers(read.value);
  out = std::move(read.value);
  return FileRead::Read;
}

}  // namespace

std::optional<nlohmann::json> LocalStore::readFromDisk(const std::string& name) {
  if (!isValidName(name)) return std::nullopt;
  nlohmann::json record;
  if (readRecord(dataDirectory() / (name + ".json"), record) != FileRead::Read) return std::nullopt;
  return record;
}

void LocalStore::load() {
  const fs::path file = filePath();
  nlohmann::json parsed;
  std::string reason;
  switch (readRecord(file, parsed, &reason)) {
    case FileRead::Missing:
      return;
    case FileRead::Unreadable:
      trace("store \"{}\": cannot read {}; starting empty", name_, file.string());
      return;
    case FileRead::Damaged:
      trace("store \"{}\": {} is {}", name_, file.string(), reason);
      // Without this the next flush would replace the damaged file and its contents would be gone.
      moveAside(file);
      return;
    case FileRead::Read:
      data_ = std::move(parsed);
      return;
  }
}

void LocalStore::moveAside(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + timeStamp();
  fs::path aside = base;
  std::error_code ec;
  // The stamp counts whole seconds, and rename would replace an existing file, so a second one in
  // the same second gets -2 and a third -3.
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) {
    trace("store \"{}\": {} is damaged and could not be moved aside ({}); starting empty", name_, file.string(),
          ec.message());
  } else {
    trace("store \"{}\": {} is damaged; kept as {}; starting empty", name_, file.string(), aside.string());
  }
}

bool LocalStore::flush() {
  if (!persistent_) {
    trace("store \"{}\": not written (refused name)", name_);
    return false;
  }
  const fs::path dir = dataDirectory();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    trace("store \"{}\": cannot create {}: {}", name_, dir.string(), ec.message());
    return false;
  }
  const fs::path file = filePath();
  // In the same folder as the target, so the rename stays within one file system.
  const fs::path temp = file.string() + ".tmp";
  // Invalid UTF-8 is written as the replacement character; the default handler would throw.
  const std::string text = data_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    trace("store \"{}\": cannot write {}: {}", name_, temp.string(), std::strerror(errno));
    return false;
  }
  if (gCrashAfterBytes && gFlushesBeforeCrash > 0) {
    --gFlushesBeforeCrash;
  } else if (gCrashAfterBytes) {
    std::size_t n = std::min(*gCrashAfterBytes, text.size());
    // Cleared so that only this flush fails. The partial temporary file stays behind, as after a
    // real crash, and the next flush truncates it.
    gCrashAfterBytes.reset();
    writeAll(fd, text.data(), n);
    ::close(fd);
    trace("store \"{}\": write cut off after {} bytes", name_, n);
    return false;
  }
  // Synced before the rename, so the new name cannot reach the disk ahead of its contents.
  bool ok = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  int err = errno;
  // close stands first so that the descriptor is released even when the write failed.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    trace("store \"{}\": writing {} failed: {}", name_, temp.string(), std::strerror(err));
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, file, ec);
  if (ec) {
    trace("store \"{}\": cannot replace {}: {}", name_, file.string(), ec.message());
    fs::remove(temp, ec);
    return false;
  }
  // The new record is already in place, so a failed folder sync is traced but still counts as
  // written.
  if (!syncFolder(dir)) trace("store \"{}\": could not sync the folder {}", name_, dir.string());
  return true;
}

}  // namespace platform
