// The games catalogue: cache, version check and download.
#include "data/moregames/MoreGamesManager.h"

#include <nlohmann/json.hpp>

#include "data/moregames/CatalogueFile.h"
#include "data/moregames/GameOffer.h"
#include "platform/core/Trace.h"
#include "platform/net/HttpClient.h"
#include "platform/store/LocalStore.h"
#include "tarnquill/utils/Base64.h"

namespace pelloria {

// Fills the shared list of games from a local cache, then brings it up to date over HTTP. The
// constructor reads the cache first, so games are available without the network, and then asks for
// the version text. A version that differs from the stored one leads to the catalogue download,
// which replaces both the games and the cache once it has been read. The addresses, bytes and
// games are static, while the store and the request ids belong to the object.
MoreGamesManager::MoreGamesManager(const std::string& baseURL) {
  games.clear();
  fileURL = baseURL.empty() ? std::string() : baseURL + FILE_PATH;
  versionURL = baseURL.empty() ? std::string() : baseURL + VERSION_PATH;
  store_ = platform::LocalStore::getLocal(STORE_NAME);
  readCache();
  if (versionURL.empty()) return;
  request(versionURL, "version", [this](std::string body) { onVersion(std::move(body)); });
}

void MoreGamesManager::request(const std::string& url, const char* what, std::function<void(std::string)> onBody) {
  platform::HttpClient* http = platform::HttpClient::instance();
  if (!http) {
    platform::trace("moregames: no HTTP client, the {} is not asked", what);
    return;
  }
  // The callback keeps what as a bare pointer, so callers must pass text that outlives the
  // request, such as a literal.
  auto done = [what, onBody = std::move(onBody),
               alive = std::weak_ptr<void>(lifeToken())](const platform::HttpResponse& r) {
    if (alive.expired()) return;
    if (!r.ok) {
      platform::trace("moregames: the {} request failed ({}); the games stay as they are", what,
                      r.status ? "HTTP " + std::to_string(r.status) : r.error);
      return;
    }
    onBody(r.body);
  };
  requests_.push_back(http->download(url, std::move(done)));
}

MoreGamesManager::~MoreGamesManager() {
  // The HTTP client may already be gone at shutdown, so it is looked up again here.
  if (platform::HttpClient* http = platform::HttpClient::instance()) {
    for (uint64_t id : requests_) http->cancel(id);
  }
}

void MoreGamesManager::readCache() {
  const nlohmann::json cached = store_->get(KEY_BIN_FILE);
  if (cached.is_null()) {
    // A version without its file would keep a good copy from being downloaded.
    if (store_->has(KEY_VERSION)) {
      platform::trace("moregames: a stored version without its catalogue is dropped");
      store_->remove(KEY_VERSION);
      store_->flush();
    }
    return;
  }
  // Stays empty when the cached value is not a string, which leads to the same dropping of the
  // cache as bytes that cannot be read.
  std::optional<std::string> bytes;
  if (cached.is_string()) bytes = tarnquill::Base64::decode(cached.get_ref<const std::string&>());
  if (bytes && readGames(*bytes, "cached")) {
    binData = std::move(*bytes);
    return;
  }
  platform::trace("moregames: the cached catalogue cannot be used; it is dropped");
  // File and version go together: with the version left behind, onVersion could find a match and
  // never download a replacement.
  store_->remove(KEY_BIN_FILE);
  store_->remove(KEY_VERSION);
  store_->flush();
}

void MoreGamesManager::onVersion(std::string text) {
  version = std::move(text);
  const nlohmann::json stored = store_->get(KEY_VERSION);
  // Equal texts mean the cached catalogue is current. A missing stored version never matches, so a
  // first run downloads.
  if (stored.is_string() && stored.get_ref<const std::string&>() == version) return;
  request(fileURL, "catalogue", [this](std::string body) { onCatalogue(std::move(body)); });
}

void MoreGamesManager::onCatalogue(std::string bytes) {
  // Cached only once it has been read.
  if (!readGames(bytes, "downloaded")) return;
  binData = std::move(bytes);
  // The store holds JSON values, whose strings are text, so the raw bytes are kept as Base64.
  store_->set(KEY_BIN_FILE, tarnquill::Base64::encode(binData));
  store_->set(KEY_VERSION, version);
  store_->flush();
}

bool MoreGamesManager::readGames(std::string_view data, std::string_view origin) {
  std::string why;
  auto records = CatalogueFile::read(data, &why);
  if (!records) {
    platform::trace("moregames: the {} catalogue is refused: {}", origin, why);
    return false;
  }
  // Cleared only after the whole file has parsed; up to here a failure leaves the previous games
  // in place.
  games.clear();
  for (auto& record : *records) games.push_back(std::make_shared<GameOffer>(std::move(record)));
  platform::trace("moregames: {} games read from the {} catalogue", games.size(), origin);
  return true;
}

// Only the statics are emptied; the cached copy in the local store remains.
void MoreGamesManager::reset() {
  fileURL.clear();
  versionURL.clear();
  binData.clear();
  version.clear();
  games.clear();
}

}  // namespace pelloria
