// The five string tables: well formed, the same ids, placeholders intact, and every id in use present.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "data/EmbeddedFiles.h"

namespace pelloria {
namespace {

namespace fs = std::filesystem;

const char* const kTables[] = {"strings_eng_config", "strings_rus_config", "strings_es_config", "strings_ua_config",
                               "strings_pt_config"};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

using Table = std::map<std::string, std::string>;

// The table's texts by id; a failure names what is wrong.
Table loadTable(const char* name) {
  Table table;
  auto text = EmbeddedFiles::find(name);
  EXPECT_TRUE(text) << name << " is not embedded";
  if (!text) return table;
  auto json = nlohmann::json::parse(*text, nullptr, false);
  EXPECT_TRUE(!json.is_discarded() && json.is_array()) << name << " is not a JSON array (or not UTF-8)";
  if (json.is_discarded() || !json.is_array()) return table;
  for (const auto& entry : json) {
    bool ok = entry.is_object() && entry.size() == 2 && entry.contains("id") && entry.contains("value") &&
              entry["id"].is_string() && entry["value"].is_string();
    EXPECT_TRUE(ok) << name << ": " << entry.dump();
    if (!ok) continue;
    auto id = entry["id"].get<std::string>();
    EXPECT_FALSE(table.count(id)) << name << " holds " << id << " twice";
    EXPECT_FALSE(entry["value"].get<std::string>().empty()) << name << ": " << id << " is empty";
    table[id] = entry["value"].get<std::string>();
  }
  return table;
}

// Ids that the game's code, rule files and screen text lists under a source root name, each
// with its first user.
std::size_t skipSpaces(const std::string& code, std::size_t at) {
  while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
  return at;
}

// The ids of getString("id") calls.
std::vector<std::string> lookedUpIds(const std::string& code) {
  std::vector<std::string> found;
  const std::string call = "getString(";
  for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
    const std::size_t open = skipSpaces(code, at + call.size());
    if (open >= code.size() || code[open] != '"') continue;
    const std::size_t close = code.find('"', open + 1);
    if (close == std::string::npos || close == open + 1) continue;
    const std::size_t paren = skipSpaces(code, close + 1);
    if (paren < code.size() && code[paren] == ')') found.push_back(code.substr(open + 1, close - open - 1));
  }
  return found;
}

// The argument text of each DataHooks::text( or textOrNull( call: up to its statement's last ")".
std::vector<std::string> textCallArguments(const std::string& code) {
  std::vector<std::string> found;
  const std::string name = "DataHooks::text";
  std::size_t at = code.find(name);
  while (at != std::string::npos) {
    std::size_t open = at + name.size();
    if (code.compare(open, 6, "OrNull") == 0) open += 6;
    std::size_t next = at + 1;
    if (open < code.size() && code[open] == '(') {
      const std::size_t end = std::min(code.find(';', open), code.size());
      const std::size_t close = code.rfind(')', end - 1);
      if (close != std::string::npos && close > open) {
        found.push_back(code.substr(open + 1, close - open - 1));
        next = close + 1;
      }
    }
    at = code.find(name, next);
  }
  return found;
}

// The texts of the non-empty string literals in a piece of code.
std::vector<std::string> literals(const std::string& code) {
  std::vector<std::string> found;
  for (std::size_t open = code.find('"'); open != std::string::npos;) {
    const std::size_t close = code.find('"', open + 1);
    if (close == std::string::npos) break;
    if (close > open + 1) found.push_back(code.substr(open + 1, close - open - 1));
    open = code.find('"', close + 1);
  }
  return found;
}

std::map<std::string, std::string> idsInUse(const fs::path& root) {
  std::map<std::string, std::string> ids;  // id -> where
  // The last part of every text list path.
  if (fs::exists(root / "assets/screens")) {
    for (const auto& file : fs::directory_iterator(root / "assets/screens")) {
      if (file.path().extension() != ".json") continue;
      auto json = nlohmann::json::parse(readFile(file.path()), nullptr, false);
      if (!json.is_array()) continue;  // the text list tests report it
      for (const auto& entry : json) {
        if (!entry.is_object() || !entry.contains("textField") || !entry["textField"].is_string()) continue;
        auto path = entry["textField"].get<std::string>();
        ids.emplace(path.substr(path.rfind('.') + 1), file.path().filename().string());
      }
    }
  }
  // Ids looked up by code: getString("id"), and every literal in the argument of the data
  // layer's text calls (DataHooks::text and textOrNull, ternaries included).
  if (fs::exists(root / "src")) {
    for (const auto& file : fs::recursive_directory_iterator(root / "src")) {
      auto ext = file.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::string code = readFile(file.path());
      const std::string where = fs::relative(file.path(), root).string();
      for (const auto& id : lookedUpIds(code)) ids.emplace(id, where);
      for (const auto& argument : textCallArguments(code))
        for (const auto& id : literals(argument)) ids.emplace(id, where);
    }
  }
  // The rule files' keys that hold string ids.
  const std::set<std::string> idKeys = {"titleId",      "descriptionId",    "titleString",   "descriptionString",
                                        "taskStringId", "hudTitleStringId", "freeCheeseText"};
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& v,
                                                                            const std::string& where) {
    if (v.is_object()) {
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (idKeys.count(it.key()) && it.value().is_string() && !it.value().get<std::string>().empty())
          ids.emplace(it.value().get<std::string>(), where);
        walk(it.value(), where);
      }
    } else if (v.is_array()) {
      for (const auto& e : v) walk(e, where);
    }
  };
  if (fs::exists(root / "assets/data")) {
    for (const auto& file : fs::directory_iterator(root / "assets/data")) {
      if (file.path().extension() != ".json") continue;
      auto json = nlohmann::json::parse(readFile(file.path()), nullptr, false);
      if (!json.is_discarded()) walk(json, file.path().filename().string());
    }
  }
  return ids;
}

// "TABLE lacks ID (USER)" for every id in use that a table lacks.
std::vector<std::string> missingIds(const std::map<std::string, std::string>& ids,
                                    const std::map<std::string, Table>& tables) {
  std::vector<std::string> missing;
  for (const auto& [name, table] : tables)
    for (const auto& [id, where] : ids)
      if (!table.count(id)) missing.push_back(name + " lacks " + id + " (" + where + ")");
  return missing;
}

TEST(StringTables, AllFiveAreWellFormedWithTheSameIds) {
  Table english = loadTable(kTables[0]);
  EXPECT_FALSE(english.empty());
  for (const char* name : kTables) {
    Table table = loadTable(name);
    for (const auto& [id, text] : english) EXPECT_TRUE(table.count(id)) << name << " lacks " << id;
    for (const auto& [id, text] : table) EXPECT_TRUE(english.count(id)) << name << " has the extra id " << id;
  }
}

TEST(StringTables, EveryIdInUseIsInEveryTable) {
  auto ids = idsInUse(PELLORIA_SOURCE_DIR);
  EXPECT_FALSE(ids.empty());
  // The mail texts are named in a ternary inside the data layer's text call.
  EXPECT_EQ(ids.count("lifeRequestText"), 1u);
  std::map<std::string, Table> tables;
  for (const char* name : kTables) tables[name] = loadTable(name);
  for (const auto& line : missingIds(ids, tables)) ADD_FAILURE() << line;
}

// A fixture tree whose rule file, text list and code each name one id, against tables of which
// one lacks them: each missing id is reported with the file that uses it.
TEST(StringTables, AnIdInUseMissingFromATableIsReportedWithItsUser) {
  const fs::path root = fs::path(PELLORIA_SOURCE_DIR) / "tests/support/fixtures/string_ids";
  auto ids = idsInUse(root);
  EXPECT_EQ(ids, (std::map<std::string, std::string>{{"fixtureBoosterTitle", "boosters_config.json"},
                                                     {"fixtureGiftText", "src/FixtureMail.h"},
                                                     {"fixtureRequestText", "src/FixtureMail.h"},
                                                     {"fixtureHeading", "fixture_screen_config.json"}}));
  const Table full = {
      {"fixtureBoosterTitle", "a"}, {"fixtureGiftText", "b"}, {"fixtureRequestText", "c"}, {"fixtureHeading", "d"}};
  Table partial = full;
  partial.erase("fixtureBoosterTitle");
  EXPECT_EQ(missingIds(ids, {{"strings_eng_config", full}, {"strings_ua_config", partial}}),
            std::vector<std::string>{"strings_ua_config lacks fixtureBoosterTitle (boosters_config.json)"});
}

TEST(StringTables, PlaceholdersAppearOnceInEveryLanguage) {
  const std::map<std::string, std::vector<std::string>> tokens = {
      {"timeLeftCounter", {"DD", "HH", "MM"}},
      {"dayNumber", {"DDD"}},
      {"HUDTaskPuzzleRestriction", {"N"}},
      {"HUDTaskTimeRestriction", {"N", "M"}},
      {"HUDTaskScoreTask", {"N"}},
      {"HUDTaskSaveTask", {"N"}},
      {"HUDTaskCollectTask", {"N"}},
      {"HUDTaskCatchTask", {"N"}},
      {"tellFriendsLevelTitle", {"XX"}},
      {"tellFriendsLevel", {"XX", "YYY"}},
      {"tellFriendsBeat", {"YYY"}},
      {"tellFriendsExperimentTitle", {"EEE"}},
      {"tellFriendsLocpick", {"FFF"}},
      {"tellFriendsLife", {"FFF"}},
      {"tellFriendsMoves", {"FFF"}},
      {"tellFriendsTime", {"FFF"}},
  };
  // A token is a whole upper-case run, so "N" inside a word of capitals does not count.
  auto count = [](const std::string& text, const std::string& token) {
    int n = 0;
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1)) {
      bool before = at > 0 && std::isupper(static_cast<unsigned char>(text[at - 1]));
      bool after = at + token.size() < text.size() && std::isupper(static_cast<unsigned char>(text[at + token.size()]));
      if (!before && !after) ++n;
    }
    return n;
  };
  for (const char* name : kTables) {
    Table table = loadTable(name);
    for (const auto& [id, list] : tokens) {
      auto it = table.find(id);
      if (it == table.end()) continue;  // not in use yet
      for (const auto& token : list) EXPECT_EQ(count(it->second, token), 1) << name << " " << id << " " << token;
    }
  }
}

}  // namespace
}  // namespace pelloria
