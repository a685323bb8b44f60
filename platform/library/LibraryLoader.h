// Loads one asset library from the game's own asset folder, a chunk of its bytes each frame,
// and opens it once all have arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/library/LibraryArchive.h"

namespace platform {

class LibraryLoader : public EventDispatcher {
 public:
  using Progress = std::function<void(uint64_t loaded, uint64_t total)>;
  using Complete = std::function<void(std::shared_ptr<LibraryArchive> archive)>;
  using Failure = std::function<void(const std::string& error)>;

  // The folder libraries load from: the one given here (tests), else "assets" next to the
  // binary, else "assets" beside the binary's folder (the test programs). Empty: the default.
  static void setAssetDirectory(const std::filesystem::path& dir);
  static std::filesystem::path assetDirectory();
  // The archive a request names: "level_screen?ver=1.1.4" is <assets>/level_screen.zip (the
  // query is ignored). A name with a scheme, an absolute path, "..", a backslash or anything
  // but letters, digits, '_', '-', '.' and '/' between names is refused.
  static std::optional<std::filesystem::path> resolve(std::string_view request, std::string* error = nullptr);

  // Bytes read each frame.
  static constexpr std::size_t kDefaultChunkBytes = 256u << 10;
  static void setChunkBytes(std::size_t bytes);

  LibraryLoader();
  ~LibraryLoader() override;

  // Starts loading; from the next frame on one chunk is read each frame and reported, then the
  // archive is opened and completion (or the failure) reported. Nothing is reported from here.
  // A load already running is dropped.
  void load(const std::string& request, Progress onProgress, Complete onComplete, Failure onFailure);
  // Stops loading; nothing more is reported.
  void cancel();
  bool loading() const { return state_ != State::Idle; }
  const std::string& request() const { return request_; }
  uint64_t bytesLoaded() const { return loaded_; }
  uint64_t bytesTotal() const { return total_; }

 private:
  enum class State { Idle, Failing, Reading };
  void onFrame();
  void listen(bool on);

  State state_ = State::Idle;
  std::string request_;
  std::string name_;
  std::string error_;
  std::ifstream file_;
  std::string bytes_;
  uint64_t loaded_ = 0;
  uint64_t total_ = 0;
  Progress onProgress_;
  Complete onComplete_;
  Failure onFailure_;
  bool listening_ = false;
};

}  // namespace platform
