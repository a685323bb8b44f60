// The outside services' journal.
#include "platform/services/ServiceJournal.h"

#include <fstream>
#include <system_error>

#include "platform/core/Trace.h"

namespace platform {

// Records service traffic as JSON lines. Both call and report go through write, which builds a
// line, adds it to the service's bounded memory queue and, with a folder set, appends it to that
// service's file. The first failed file write switches the whole journal, for every service, to
// memory for good, and lines and contains then read from there.
ServiceJournal::ServiceJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}

void ServiceJournal::call(std::string_view service, std::string_view name, nlohmann::ordered_json args) {
  write(service, "call", name, std::move(args));
}

void ServiceJournal::report(std::string_view service, std::string_view name, nlohmann::ordered_json args) {
  write(service, "report", name, std::move(args));
}

nlohmann::ordered_json ServiceJournal::ordered(const nlohmann::json& value) {
  // Invalid UTF-8 is replaced while dumping, so the parse below gets valid text. Keys come out in
  // the sorted order of nlohmann::json.
  const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::ordered_json::parse(text, nullptr, false);
}

std::filesystem::path ServiceJournal::fileOf(std::string_view service) const {
  if (folder_.empty()) return {};
  return folder_ / (std::string(service) + ".jsonl");
}

void ServiceJournal::write(std::string_view service, std::string_view kind, std::string_view name,
                           nlohmann::ordered_json args) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["service"] = service;
  line[std::string(kind)] = name;
  // A value that is no array is wrapped, so "args" is a list in every line: 5 becomes [5].
  line["args"] = args.is_array() ? std::move(args) : nlohmann::ordered_json::array({std::move(args)});
  // Texts from outside may hold anything: invalid UTF-8 is written replaced, never thrown.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

  auto it = memory_.find(service);
  if (it == memory_.end()) it = memory_.emplace(std::string(service), std::deque<std::string>{}).first;
  it->second.push_back(text);
  // Each write adds one line, so dropping one is enough to hold the limit.
  if (it->second.size() > kMemoryLines) it->second.pop_front();

  if (folder_.empty() || fileFailed_) return;
  std::error_code ec;
  // A folder that cannot be made shows up as a failed stream below.
  std::filesystem::create_directories(folder_, ec);
  std::ofstream out(fileOf(service), std::ios::app | std::ios::binary);
  out << text << '\n';
  out.flush();
  if (!out) {
    fileFailed_ = true;
    trace("services: cannot write the journal in {}; keeping it in memory", folder_.string());
  }
}

std::vector<std::string> ServiceJournal::lines(std::string_view service) const {
  if (folder_.empty() || fileFailed_) {
    const auto& kept = recorded(service);
    return {kept.begin(), kept.end()};
  }
  // The file is opened for appending, so lines left by an earlier journal in the same folder are
  // returned too.
  std::vector<std::string> out;
  std::ifstream in(fileOf(service), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(std::move(line));
  }
  return out;
}

const std::deque<std::string>& ServiceJournal::recorded(std::string_view service) const {
  // Lets an unknown service return a reference without adding an entry to the map.
  static const std::deque<std::string> kNone;
  auto it = memory_.find(service);
  return it == memory_.end() ? kNone : it->second;
}

bool ServiceJournal::contains(std::string_view service, std::string_view text) const {
  for (const std::string& line : lines(service)) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace platform
