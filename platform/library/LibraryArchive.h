// An asset library opened from its archive bytes in memory: its files and its classes.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/timeline/ClassRegistry.h"

namespace platform {

class LibraryArchive : public std::enable_shared_from_this<LibraryArchive> {
 public:
  // A file in an archive larger than this is not read (a damaged or hostile archive).
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // Opens the archive; none, with the reason in `error`, when the bytes are not one.
  static std::shared_ptr<LibraryArchive> open(std::string name, std::string bytes, std::string* error = nullptr);
  ~LibraryArchive();
  LibraryArchive(const LibraryArchive&) = delete;
  LibraryArchive& operator=(const LibraryArchive&) = delete;

  const std::string& name() const { return name_; }
  std::size_t size() const { return bytes_.size(); }
  // A file by its path inside the archive; none when absent, too large or unreadable.
  std::optional<std::string> read(const std::string& path) const;
  std::vector<std::string> entries() const;
  // The archive's files for the class registry; they keep the archive open.
  LibraryFiles files() const;
  // Adds the archive's classes to the registry (the first definition of a class wins).
  // The number added, or -1 (traced) when its symbols.json is missing or unreadable.
  int registerInto(ClassRegistry& registry) const;

 private:
  LibraryArchive() = default;
  std::string name_;
  std::string bytes_;
  void* zip_ = nullptr;
};

}  // namespace platform
