// Loads the asset libraries one after another.
#include "resources/ResourcesLibrary.h"

#include "system/SystemProperties.h"
#include "platform/core/Trace.h"
#include "platform/library/LibraryLoader.h"
#include "platform/timeline/ClassRegistry.h"

namespace pelloria {

// Loads libraries strictly in sequence. loadResources resets the counters, and loadCurrent
// requests the library at the current index; a success registers its classes, then either moves
// the index on and requests the next or sends EVENT_LOADED. A failure leaves the index alone, so
// retryLoading asks for the same library again.
ResourcesLibrary::ResourcesLibrary(std::string base) : baseURL(std::move(base)) {}

ResourcesLibrary::~ResourcesLibrary() = default;

void ResourcesLibrary::addExternalResource(const std::string& url, double weight) {
  resources.push_back(std::make_shared<ExternalResource>(url, weight));
}

void ResourcesLibrary::loadResources() {
  totalSize = 0;
  // Summed once at the start, so a library added later is missing from the total until
  // loadResources runs again.
  for (const auto& r : resources) totalSize += r->size();
  loadedSize = 0;
  currentLoadingResourceIndex = 0;
  failed_ = false;
  if (resources.empty()) {
    platform::trace("resources: no library to load");
    dispatchEvent(EVENT_LOADED);
    return;
  }
  loadCurrent();
}

void ResourcesLibrary::retryLoading() {
  // Without a failure this does nothing, so a stray call cannot replace a loader that is still at
  // work.
  if (!failed_) return;
  failed_ = false;
  loadCurrent();
}

void ResourcesLibrary::loadCurrent() {
  currentResourceProgress = 0;
  const auto& resource = resources[static_cast<std::size_t>(currentLoadingResourceIndex)];
  currentRequest_ = baseURL + resource->url() + "?ver=" + SystemProperties::APP_VERSION;
  // A fresh loader for each library; the one that just finished is still reporting.
  previous_ = std::move(loader_);
  loader_ = std::make_unique<platform::LibraryLoader>();
  loader_->load(
      currentRequest_, [this](uint64_t loaded, uint64_t total) { onResourceProgress(loaded, total); },
      [this](std::shared_ptr<platform::LibraryArchive> archive) { onResourceLoaded(std::move(archive)); },
      [this](const std::string& error) { onResourceFailed(error); });
}

void ResourcesLibrary::onResourceProgress(uint64_t loaded, uint64_t total) {
  // A total of 0 counts as no progress, which also avoids a division by zero.
  currentResourceProgress = total > 0 ? static_cast<double>(loaded) / static_cast<double>(total) : 0;
  dispatchEvent(EVENT_PROGRESS);
}

void ResourcesLibrary::onResourceLoaded(std::shared_ptr<platform::LibraryArchive> archive) {
  if (platform::ClassRegistry::instance) {
    archive->registerInto(*platform::ClassRegistry::instance);
  } else {
    platform::trace("resources: no class registry for {}", currentRequest_);
  }
  const auto& resource = resources[static_cast<std::size_t>(currentLoadingResourceIndex)];
  loadedSize += resource->size();
  // The full weight has just gone into loadedSize; a fraction left standing would count this
  // library twice in the event below.
  currentResourceProgress = 0;
  dispatchEvent(EVENT_PROGRESS);
  if (currentLoadingResourceIndex + 1 < static_cast<int>(resources.size())) {
    ++currentLoadingResourceIndex;
    loadCurrent();
  } else {
    currentRequest_.clear();
    dispatchEvent(EVENT_LOADED);
  }
}

void ResourcesLibrary::onResourceFailed(const std::string& error) {
  failed_ = true;
  lastError_ = error;
  platform::trace("resources: {} failed to load: {}", currentRequest_, error);
  dispatchEvent(EVENT_LOAD_ERROR, this, error);
}

double ResourcesLibrary::loadedPercent() const {
  // An empty list counts as complete, while a zero total with libraries listed gives 0 instead of
  // a division by zero.
  if (totalSize <= 0) return resources.empty() ? 1.0 : 0.0;
  double current = 0;
  if (currentLoadingResourceIndex < static_cast<int>(resources.size())) {
    current = resources[static_cast<std::size_t>(currentLoadingResourceIndex)]->size() * currentResourceProgress;
  }
  // With weights 10, 3.5, 4, 3 and 3.5, the first library done and the second half loaded, this is
  // (10 + 1.75) / 24, about 0.49.
  return (loadedSize + current) / totalSize;
}

}  // namespace pelloria
