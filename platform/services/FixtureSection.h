// Reading one section of a fixture (the services' or a seeded server's): only known keys, each of its type, with the
// first fault kept as a message that names the key by its dotted path.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class FixtureSection {
 public:
  // `path` names the section in messages ("adverts.first"); `error` receives the first fault
  // of this section or of any read from it; `what` names the fixture ("services fixture").
  FixtureSection(const nlohmann::json& value, std::string path, std::string& error,
                 std::string what = "services fixture");

  // False once any fault has been found.
  bool ok() const { return error_.empty(); }
  // The section is an object whose keys are all among these.
  bool only(std::initializer_list<std::string_view> keys);
  bool has(std::string_view key) const;

  // Each reads the key when it is there (keeping `out` otherwise) and checks its type.
  void flag(std::string_view key, bool& out);
  void number(std::string_view key, int64_t& out);  // a whole number of 0 or more
  void text(std::string_view key, std::string& out);
  void choice(std::string_view key, std::string& out, std::initializer_list<std::string_view> allowed);
  // A decimal-digit text (a number is taken as its digits).
  void digits(std::string_view key, std::string& out);

  // A list of scripted answers used in turn: each entry read by `read` (a section "key[i]" to a
  // T); when absent `out` keeps its default, and an empty list is a fault.
  template <class T, class Read>
  void turns(std::string_view key, std::vector<T>& out, Read read) {
    if (!has(key)) return;
    out.clear();
    for (FixtureSection entry : list(key)) out.push_back(read(entry));
    if (ok() && out.empty()) fail(key, "must not be empty");
  }

  // A nested object, or an empty one when absent.
  FixtureSection object(std::string_view key);
  // The entries of an array (none when absent), each read as its own section "key[i]".
  std::vector<FixtureSection> list(std::string_view key);
  // The raw value (null when absent).
  const nlohmann::json& value(std::string_view key) const;
  const nlohmann::json& json() const { return value_; }
  const std::string& path() const { return path_; }
  // Records a fault about a key of this section.
  void fail(std::string_view key, std::string_view why);

 private:
  std::string name(std::string_view key) const;

  nlohmann::json value_;
  std::string path_;
  std::string& error_;
  std::string what_;
};

}  // namespace platform
