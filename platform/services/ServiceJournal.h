// The journal of the outside services: one JSON line per call into a client and per report a
// stand-in sends back, kept in a bounded memory recorder and, when a folder is given,
// appended to <folder>/<service>.jsonl.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class ServiceJournal {
 public:
  // Lines kept in memory per service; older ones fall out.
  static constexpr std::size_t kMemoryLines = 4096;

  // An empty folder keeps the memory recorder only.
  explicit ServiceJournal(std::filesystem::path folder = {});

  // {"service": S, "call": NAME, "args": [...]}
  void call(std::string_view service, std::string_view name,
            nlohmann::ordered_json args = nlohmann::ordered_json::array());
  // {"service": S, "report": NAME, "args": [...]}
  void report(std::string_view service, std::string_view name,
              nlohmann::ordered_json args = nlohmann::ordered_json::array());

  // The service's lines: its file when this journal writes files, else the memory recorder.
  std::vector<std::string> lines(std::string_view service) const;
  // The memory recorder's lines of the service, oldest first.
  const std::deque<std::string>& recorded(std::string_view service) const;
  // True when a line of the service holds the text.
  bool contains(std::string_view service, std::string_view text) const;

  // A value for a line's arguments, keeping nothing that cannot be written.
  static nlohmann::ordered_json ordered(const nlohmann::json& value);

  bool writesFiles() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }
  // Where a service's lines go (empty without a folder).
  std::filesystem::path fileOf(std::string_view service) const;

 private:
  void write(std::string_view service, std::string_view kind, std::string_view name, nlohmann::ordered_json args);

  std::filesystem::path folder_;
  std::map<std::string, std::deque<std::string>, std::less<>> memory_;
  bool fileFailed_ = false;
};

}  // namespace platform
