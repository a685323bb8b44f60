// Loads the asset libraries one after another into the game's class space, with a progress
// in which each library counts by its weight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resources/ExternalResource.h"
#include "tarnquill/events/CallbackEventDispatcher.h"

namespace platform {
class LibraryArchive;
class LibraryLoader;
}  // namespace platform

namespace pelloria {

class ResourcesLibrary : public tarnquill::CallbackEventDispatcher {
 public:
  static constexpr const char* EVENT_PROGRESS = "EVENT_PROGRESS";
  static constexpr const char* EVENT_LOADED = "EVENT_LOADED";
  // A library could not be loaded: listeners receive the loader and the error text. Nothing
  // more is loaded until retryLoading().
  static constexpr const char* EVENT_LOAD_ERROR = "EVENT_LOAD_ERROR";

  explicit ResourcesLibrary(std::string baseURL = "");
  ~ResourcesLibrary() override;

  // Appends a library to the loading order.
  void addExternalResource(const std::string& url, double weight);
  // Loads every library in order, one at a time, over the following frames.
  void loadResources();
  // After EVENT_LOAD_ERROR: asks for the library that failed again and goes on from there.
  void retryLoading();

  // (loaded weights + the current library's weight × its byte fraction) / all weights.
  double loadedPercent() const;

  // Put before each library's name; empty in this game.
  std::string baseURL;
  std::vector<std::shared_ptr<ExternalResource>> resources;
  double totalSize = 0;
  double loadedSize = 0;
  // The byte fraction of the library being loaded, 0 to 1.
  double currentResourceProgress = 0;
  int currentLoadingResourceIndex = 0;

  // The request for the library being loaded ("level_screen?ver=1.1.4"); empty when none.
  const std::string& currentRequest() const { return currentRequest_; }
  bool failed() const { return failed_; }
  const std::string& lastError() const { return lastError_; }

 private:
  void loadCurrent();
  void onResourceProgress(uint64_t loaded, uint64_t total);
  void onResourceLoaded(std::shared_ptr<platform::LibraryArchive> archive);
  void onResourceFailed(const std::string& error);

  std::unique_ptr<platform::LibraryLoader> loader_;
  // The loader that just finished, kept until the next one is done with (it is still
  // reporting while the next one starts).
  std::unique_ptr<platform::LibraryLoader> previous_;
  std::string currentRequest_;
  bool failed_ = false;
  std::string lastError_;
};

}  // namespace pelloria
