// The publisher's games catalogue: the copy cached in the store "moregames" is read at start,
// the catalogue service is asked for its version, and a catalogue of another version is
// downloaded, cached and read. A failed request is quiet and keeps what is in use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Lifetime.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class LocalStore;
}

namespace pelloria {

class GameOffer;

class MoreGamesManager : public platform::Lifetime, public tarnquill::Service<MoreGamesManager> {
 public:
  static constexpr const char* STORE_NAME = "moregames";
  static constexpr const char* KEY_BIN_FILE = "binFile";
  static constexpr const char* KEY_VERSION = "version";
  static constexpr const char* FILE_PATH = "/90.bin";
  static constexpr const char* VERSION_PATH = "/version.bin";

  // The catalogue file's and the version's addresses (empty while no service is set).
  static inline std::string fileURL;
  static inline std::string versionURL;
  // The bytes of the catalogue in use, and the version text last fetched.
  static inline std::string binData;
  static inline std::string version;
  // The games of `binData`, in file order.
  static inline std::vector<std::shared_ptr<GameOffer>> games;

  // Reads the cache and starts the version check against the service's base address; an empty
  // address (none set, or one refused) requests nothing.
  explicit MoreGamesManager(const std::string& baseURL);
  // Cancels what is still asked.
  ~MoreGamesManager() override;
  MoreGamesManager(const MoreGamesManager&) = delete;
  MoreGamesManager& operator=(const MoreGamesManager&) = delete;

  // Reads a catalogue into `games`; a file that cannot be read leaves them as they are and
  // gives false. `origin` names the copy in the trace.
  static bool readGames(std::string_view data, std::string_view origin);
  // Tests: the statics as a new run finds them.
  static void reset();

 private:
  void readCache();
  // GETs the address; a reply in full goes to `onBody`, a failure is traced.
  void request(const std::string& url, const char* what, std::function<void(std::string)> onBody);
  void onVersion(std::string text);
  void onCatalogue(std::string bytes);

  std::shared_ptr<platform::LocalStore> store_;
  std::vector<uint64_t> requests_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
