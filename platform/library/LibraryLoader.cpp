// Loads one asset library over several frames.
#include "platform/library/LibraryLoader.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Trace.h"
#include "platform/events/Event.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
// Reads a zip from the asset folder into memory, one chunk per ENTER_FRAME, and hands the
// collected bytes to LibraryArchive::open. load() resolves the name and opens the file, but leaves
// even an immediate failure to onFrame() through the Failing state, so handlers run only from a
// frame. Each ending goes through cancel(), which returns to Idle, drops the handlers and stops
// listening before the caller is told. The asset folder and the chunk size are shared by all
// loaders.
fs::path gAssetDirectory;
std::size_t gChunkBytes = LibraryLoader::kDefaultChunkBytes;

// Follows the link to the running binary, so the result does not depend on the working directory;
// that directory serves only when the link cannot be read.
fs::path binaryFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// Checks the name part by part between slashes: "ui/level_1" passes as "ui" and "level_1", while
// "/ui", "ui/" and "ui//a" each yield an empty part and fail.
bool safeName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part.front() == '.') return false;  // also "..", ".hidden" and "//"
    for (char c : part) {
      const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}
}  // namespace

void LibraryLoader::setAssetDirectory(const fs::path& dir) { gAssetDirectory = dir; }

fs::path LibraryLoader::assetDirectory() {
  if (!gAssetDirectory.empty()) return gAssetDirectory;
  const fs::path bin = binaryFolder();
  std::error_code ec;
  if (fs::is_directory(bin / "assets", ec)) return bin / "assets";
  return bin.parent_path() / "assets";
}

std::optional<fs::path> LibraryLoader::resolve(std::string_view request, std::string* error) {
  std::string_view name = request.substr(0, request.find_first_of("?#"));
  const bool scheme = name.find(':') != std::string_view::npos;
  if (scheme || !safeName(name)) {
    if (error) *error = "refused library name " + std::string(request);
    return std::nullopt;
  }
  std::string file(name);
  // "level" and "level.zip" both end as level.zip. The length test comes first because size() - 4
  // would wrap around for a shorter name.
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".zip") != 0) file += ".zip";
  return assetDirectory() / file;
}

// Zero must not get through: onFrame() takes a want of 0 as the end of the file and would open the
// archive too early.
void LibraryLoader::setChunkBytes(std::size_t bytes) { gChunkBytes = bytes == 0 ? kDefaultChunkBytes : bytes; }

LibraryLoader::LibraryLoader() = default;

LibraryLoader::~LibraryLoader() { listen(false); }

void LibraryLoader::listen(bool on) {
  if (on == listening_) return;
  listening_ = on;
  if (on) {
    addEventListener(Event::ENTER_FRAME, this, &LibraryLoader::onFrame);
  } else {
    removeEventListener(Event::ENTER_FRAME, this, &LibraryLoader::onFrame);
  }
}

void LibraryLoader::load(const std::string& request, Progress onProgress, Complete onComplete, Failure onFailure) {
  // Besides dropping the earlier handlers this closes file_; opening a stream that is still open
  // would fail.
  cancel();
  request_ = request;
  name_ = request.substr(0, request.find_first_of("?#"));
  onProgress_ = std::move(onProgress);
  onComplete_ = std::move(onComplete);
  onFailure_ = std::move(onFailure);
  bytes_.clear();
  loaded_ = total_ = 0;
  std::string error;
  auto path = resolve(request, &error);
  if (path) {
    file_.open(*path, std::ios::binary);
    std::error_code ec;
    const auto size = fs::file_size(*path, ec);
    if (!file_ || ec || !fs::is_regular_file(*path, ec)) {
      error = "cannot read " + path->string();
      file_.close();
    } else {
      total_ = size;
    }
  }
  state_ = error.empty() ? State::Reading : State::Failing;
  error_ = std::move(error);
  listen(true);
}

void LibraryLoader::cancel() {
  state_ = State::Idle;
  file_.close();
  bytes_.clear();
  // clear() alone keeps the capacity, which can be as large as a whole archive.
  bytes_.shrink_to_fit();
  onProgress_ = nullptr;
  onComplete_ = nullptr;
  onFailure_ = nullptr;
  listen(false);
}

void LibraryLoader::onFrame() {
  // The handlers may drop this loader: everything they need is taken out first.
  if (state_ == State::Failing) {
    Failure failure = std::move(onFailure_);
    const std::string error = error_;
    cancel();
    if (failure) failure(error);
    return;
  }
  if (state_ != State::Reading) return;
  // The last chunk is cut to what remains: 600 KiB at the default size is read as 256, 256 and 88.
  // An empty file gives 0 and goes straight on to the opening below.
  const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(gChunkBytes, total_ - loaded_));
  if (want > 0) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + want);
    file_.read(bytes_.data() + at, static_cast<std::streamsize>(want));
    const auto got = static_cast<std::size_t>(std::max<std::streamsize>(0, file_.gcount()));
    bytes_.resize(at + got);
    // A file that has become shorter since load() measured it ends here.
    if (got < want) {
      Failure failure = std::move(onFailure_);
      const std::string error = "read error in " + name_;
      cancel();
      if (failure) failure(error);
      return;
    }
    loaded_ += got;
    if (onProgress_) {
      // Called through a copy, since the handler may call cancel() or load(), which replace
      // onProgress_ while it is still running.
      auto progress = onProgress_;
      auto alive = lifeToken();
      progress(loaded_, total_);
      // The token is tested first: once the loader is gone, state_ can no longer be read.
      if (alive.expired() || state_ != State::Reading) return;
    }
    if (loaded_ < total_) return;
  }
  file_.close();
  std::string error;
  auto archive = LibraryArchive::open(name_, std::move(bytes_), &error);
  Complete complete = std::move(onComplete_);
  Failure failure = std::move(onFailure_);
  // Cancelling before the report lets the handler start the next load on this same loader without
  // having it wiped afterwards.
  cancel();
  if (archive) {
    if (complete) complete(std::move(archive));
  } else if (failure) {
    failure(name_ + ": " + error);
  }
}

}  // namespace platform
