// Named local stores: key-value records of JSON values kept in one file each under the data folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class LocalStore {
 public:
  // Where the stores live: the folder given here (the --data-dir option), else
  // $XDG_DATA_HOME/pelloria, else ~/.local/share/pelloria. Empty restores the default.
  // Changing it forgets the stores already open.
  static void setDataDirectory(const std::filesystem::path& dir);
  static std::filesystem::path dataDirectory();

  // The store of that name, read from its file on first use; the same object for the same name.
  // A name that could leave the data folder is refused: the store then lives in memory only.
  static std::shared_ptr<LocalStore> getLocal(const std::string& name);
  // Forgets every open store; changes not flushed are lost (tests start over with it).
  static void closeAll();
  // The record of a store as its file holds it now, read anew and left as it is (the open
  // store is not touched); none when the file is missing, unreadable or damaged.
  static std::optional<nlohmann::json> readFromDisk(const std::string& name);
  // Letters, digits, '_', '-' and '.', not starting with '.', at most 100 characters.
  static bool isValidName(std::string_view name);

  const std::string& name() const { return name_; }
  // The whole record, an object of keys.
  const nlohmann::json& data() const { return data_; }
  bool has(const std::string& key) const;
  // The value under the key, null when absent.
  nlohmann::json get(const std::string& key) const;
  void set(const std::string& key, nlohmann::json value);
  void remove(const std::string& key);
  // Empties the record and deletes its file at once.
  void clear();
  // Writes the record to its file (temporary file, sync, rename, sync of the folder).
  // False, with a trace line, when it could not be written.
  bool flush();

  // False for a refused name: nothing reaches the disk.
  bool persistent() const { return persistent_; }
  std::filesystem::path filePath() const;

  // Tests: the next flush (or the one after `flushesFirst` more that succeed) stops after this
  // many bytes of the temporary file, as if the game had died in the middle of writing, and
  // reports failure.
  static void simulateCrashDuringNextFlush(std::optional<std::size_t> bytesWritten, int flushesFirst = 0);

 private:
  LocalStore(std::string name, bool persistent);
  void load();
  void moveAside(const std::filesystem::path& file);

  std::string name_;
  bool persistent_;
  nlohmann::json data_ = nlohmann::json::object();
};

}  // namespace platform
