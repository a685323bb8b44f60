// Local stores: values come back with their types, a cut-off write keeps the old record,
// a damaged file is kept aside, and names cannot leave the data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "support/TempDir.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"

using nlohmann::json;
using platform::LocalStore;
namespace fs = std::filesystem;

namespace {

// Writes named JSON records into a temporary folder and reads them back as a new run of the game
// would. Since open stores are kept by name, a test must go through reopen to see what is really
// on disk. Other tests put damaged files in place, cut a flush short or ask for bad names, then
// check both the store and the files left in the folder. The data folder is a setting for the
// whole process, so tear-down puts it back.
class LocalStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folder is one level below the temporary one, so a name like "../escape" would land
    // where a test can look for it.
    LocalStore::setDataDirectory(dir.path() / "data");
    platform::Trace::startCapture();
  }
  void TearDown() override {
    // Disarms a cut that a failed test may have left waiting, which would otherwise hit the next
    // test's flush.
    LocalStore::simulateCrashDuringNextFlush(std::nullopt);
    LocalStore::setDataDirectory({});
    platform::Trace::stopCapture();
  }
  // Forgets the open stores and reads the named one from its file again.
  std::shared_ptr<LocalStore> reopen(const std::string& name) {
    // Without this, getLocal would hand back the open object with its unsaved values, and the file
    // would not be read.
    LocalStore::closeAll();
    return LocalStore::getLocal(name);
  }
  std::vector<fs::path> filesInData() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.path() / "data")) out.push_back(e.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  }

  pelloria::test::TempDir dir;
};

TEST_F(LocalStoreTest, EveryValueComesBackWithItsType) {
  struct Row {
    const char* key;
    json value;
  };
  // The numbers sit at the edges: uint64max doesn't fit a signed 64-bit integer, 5e-324 is the
  // smallest double above zero, and 3.0 would turn into an integer if its fraction were not
  // written.
  const Row rows[] = {
      {"null", nullptr},
      {"false", false},
      {"true", true},
      {"zero", 0},
      {"negative", -42},
      {"int64max", std::numeric_limits<int64_t>::max()},
      {"int64min", std::numeric_limits<int64_t>::min()},
      {"uint64max", std::numeric_limits<uint64_t>::max()},
      {"wholeFloat", 3.0},
      {"float", 0.1},
      {"tinyFloat", 5e-324},
      {"emptyText", ""},
      {"text", "Ein Hamster \"quoted\" \\ / \n tab\t"},
      {"unicode", "Привет, ¿qué tal? 🐹"},
      {"emptyArray", json::array()},
      {"mixedArray", json::array({1, 2.5, "x", nullptr, true, json::object()})},
      {"emptyObject", json::object()},
      {"nested", json{{"tutorials", json::array({json{{"id", 7}, {"seen", true}}})}, {"when", 1700000000123LL}}},
  };
  auto store = LocalStore::getLocal("roundTrip");
  for (const auto& r : rows) store->set(r.key, r.value);
  ASSERT_TRUE(store->flush());

  auto again = reopen("roundTrip");
  // The old store is still held here, so its address can't be reused, and a different pointer
  // proves that a new object was made.
  ASSERT_NE(again.get(), store.get());
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    ASSERT_TRUE(again->has(r.key));
    EXPECT_EQ(again->get(r.key), r.value);
    // Checked apart from the value because nlohmann::json compares numbers across types: 3 equals
    // 3.0, so a lost type would pass the line above.
    EXPECT_EQ(again->get(r.key).type(), r.value.type());
  }
  // Integers stay integers, also inside containers.
  EXPECT_TRUE(again->get("nested")["when"].is_number_integer());
  EXPECT_TRUE(again->get("wholeFloat").is_number_float());
}

TEST_F(LocalStoreTest, TextThatIsNotValidUtf8IsStoredReplacedNotLost) {
  auto store = LocalStore::getLocal("bytes");
  // By default nlohmann::json throws when it writes text that isn't UTF-8, so one such name could
  // stop the whole record from being saved.
  store->set("name", std::string("ok\xff"));
  store->set("other", 5);
  ASSERT_TRUE(store->flush());
  auto again = reopen("bytes");
  EXPECT_EQ(again->get("other"), 5);
  EXPECT_EQ(again->get("name").get<std::string>().substr(0, 2), "ok");
}

TEST_F(LocalStoreTest, AWriteCutOffMidwayKeepsTheOldRecord) {
  auto store = LocalStore::getLocal("userProfile");
  store->set("profile", json{{"cheese", 10}, {"level", "first"}});
  ASSERT_TRUE(store->flush());
  const std::string before = pelloria::test::TempDir::read(store->filePath());

  // The cuts run from nothing written to one byte less than the old file. The new record is longer
  // than the old one, so the last cut still falls inside it.
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{20}, before.size() - 1}) {
    SCOPED_TRACE(cut);
    // Drops the unsaved value of the round before and starts from the old record on disk.
    auto s = reopen("userProfile");
    s->set("profile", json{{"cheese", 99}, {"level", "second, longer than the first"}});
    // Applies to the next flush, so it is set right before it.
    LocalStore::simulateCrashDuringNextFlush(cut);
    EXPECT_FALSE(s->flush());
    // The game dies here: the next run sees the old record, untouched.
    auto next = reopen("userProfile");
    EXPECT_EQ(next->get("profile")["cheese"], 10);
    EXPECT_EQ(pelloria::test::TempDir::read(next->filePath()), before);
  }
  // A later flush replaces the leftover temporary file and succeeds.
  auto s = reopen("userProfile");
  s->set("profile", json{{"cheese", 11}});
  ASSERT_TRUE(s->flush());
  EXPECT_EQ(reopen("userProfile")->get("profile")["cheese"], 11);
  // The temporary file of the failed writes must be gone as well, leaving the record alone in the
  // folder.
  EXPECT_EQ(filesInData(), std::vector<fs::path>{"userProfile.json"});
}

TEST_F(LocalStoreTest, ADamagedFileIsKeptAsideAndReadAsEmpty) {
  struct Row {
    const char* what;
    std::string content;
  };
  // The limit is 64 levels with the outer object counted: 64 arrays inside it make 65 and are
  // refused, while the next test's 63 make 64 and are read. The binary row passes its length
  // because its first byte is zero, where a plain literal would end. The 100 000 levels check that
  // depth is refused without running out of stack.
  const Row rows[] = {
      {"cut off", "{\"settings\": {\"soundOn\": tr"},
      {"empty", ""},
      {"not a record", "[1, 2, 3]"},
      {"a bare number", "12"},
      {"binary", std::string("\x00\x01\xfe\xff", 4)},
      {"nested 100 000 deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"nested one level past the limit", "{\"a\": " + std::string(64, '[') + std::string(64, ']') + "}"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // A folder per row, so the count of files below sees what this row left and nothing from
    // earlier ones.
    pelloria::test::TempDir scratch;
    LocalStore::setDataDirectory(scratch.path());
    platform::Trace::startCapture();
    pelloria::test::TempDir::write(scratch / "settings.json", r.content);

    auto store = LocalStore::getLocal("settings");
    EXPECT_TRUE(store->data().empty());
    EXPECT_TRUE(platform::Trace::capturedContains("damaged"));
    // The damaged file is kept, byte for byte, under a stamped name.
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(scratch.path())) aside.push_back(e.path());
    // One file means the damaged one was moved, not copied: settings.json is free again for the
    // fresh record.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(aside[0].filename().string().find("settings.json.damaged-"), std::string::npos);
    EXPECT_EQ(pelloria::test::TempDir::read(aside[0]), r.content);
    // The game goes on and writes a fresh record.
    store->set("settings", json{{"soundOn", false}});
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(reopen("settings")->get("settings")["soundOn"], false);
  }
}

TEST_F(LocalStoreTest, AFileNestedToTheLimitIsRead) {
  pelloria::test::TempDir::write(dir / "data/deep.json",
                                 "{\"a\": " + std::string(63, '[') + std::string(63, ']') + "}");
  auto store = reopen("deep");
  ASSERT_TRUE(store->has("a"));
  EXPECT_TRUE(store->get("a").is_array());
}

TEST_F(LocalStoreTest, ReadingFromDiskSeesOnlyWhatWasFlushedAndMovesNothing) {
  auto store = LocalStore::getLocal("userProfile");
  EXPECT_FALSE(LocalStore::readFromDisk("userProfile"));
  store->set("profile", json{{"cheese", 3}});
  // set changes memory alone; until a flush there is no file to read.
  EXPECT_FALSE(LocalStore::readFromDisk("userProfile"));
  ASSERT_TRUE(store->flush());
  store->set("profile", json{{"cheese", 9}});
  auto read = LocalStore::readFromDisk("userProfile");
  ASSERT_TRUE(read);
  // The two now differ: the disk has the flushed 3, the open store the later 9, and reading the
  // disk has not touched the store.
  EXPECT_EQ((*read)["profile"]["cheese"], 3);
  EXPECT_EQ(store->get("profile")["cheese"], 9);
  // A damaged file is no record, and it stays where it is for the store to deal with.
  pelloria::test::TempDir::write(dir / "data/network.json", "{broken");
  // Opening the store would move this file aside; reading it from disk must not, which the next
  // line checks.
  EXPECT_FALSE(LocalStore::readFromDisk("network"));
  EXPECT_TRUE(fs::exists(dir / "data/network.json"));
  EXPECT_FALSE(LocalStore::readFromDisk("../escape"));
}

TEST_F(LocalStoreTest, TwoDamagedFilesInOneSecondAreBothKept) {
  // Both rounds normally fall within the same second, so the stamp in the kept name can't be all
  // that tells the files apart. The contents differ, and the second file must not replace the
  // first.
  for (int i = 0; i < 2; ++i) {
    pelloria::test::TempDir::write(dir / "data/network.json", "{broken " + std::to_string(i));
    reopen("network");
  }
  EXPECT_EQ(filesInData().size(), 2u);
}

TEST_F(LocalStoreTest, NamesThatCouldLeaveTheDataFolderAreRefused) {
  const char* refused[] = {"",        "..",   "../escape", "a/b",  "/etc/passwd",
                           ".hidden", "a\\b", "sp ace",    "x..y", "semi;colon"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(LocalStore::isValidName(name));
    // A refused name still gives a store, so callers need no null check; it works in memory, and
    // its flush returns false.
    auto store = LocalStore::getLocal(name);
    EXPECT_FALSE(store->persistent());
    store->set("k", 1);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->get("k"), 1);  // still usable in memory
  }
  // This is where "../escape" would have landed, seen from the data folder.
  EXPECT_FALSE(fs::exists(dir / "escape"));
  // The folder itself was never made, so none of the refused flushes wrote anything in it.
  EXPECT_FALSE(fs::exists(dir / "data"));
  for (const char* ok : {"settings", "userLocale", "moregames", "a.b-c_9"}) EXPECT_TRUE(LocalStore::isValidName(ok));
}

TEST_F(LocalStoreTest, OneObjectPerNameAndClearDeletesTheFile) {
  auto a = LocalStore::getLocal("userTutorial");
  EXPECT_EQ(LocalStore::getLocal("userTutorial").get(), a.get());
  EXPECT_TRUE(a->get("missing").is_null());
  a->set("tutorials", json::array({1}));
  ASSERT_TRUE(a->flush());
  EXPECT_TRUE(fs::exists(a->filePath()));
  // Takes effect on disk at once: the file is gone with no flush in between.
  a->clear();
  EXPECT_FALSE(fs::exists(a->filePath()));
  EXPECT_TRUE(reopen("userTutorial")->data().empty());
}

TEST(LocalStoreFolder, DefaultsToTheUsersDataFolder) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Kept as a copy, because the setenv calls below may make the pointer from getenv invalid.
  const std::string keepXdg = oldXdg ? oldXdg : "";
  LocalStore::setDataDirectory({});
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  // The variable is set after the directory was reset, so the default is worked out when asked
  // for, not when reset.
  EXPECT_EQ(LocalStore::dataDirectory(), fs::path("/tmp/xdg-data/pelloria"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  const char* home = std::getenv("HOME");
  // The fallback can be checked only when HOME is an absolute path; the relative XDG_DATA_HOME set
  // above is passed over for it.
  if (home && *home == '/') {
    EXPECT_EQ(LocalStore::dataDirectory(), fs::path(home) / ".local/share/pelloria");
  }
  LocalStore::setDataDirectory("/tmp/given");
  // A folder given outright is used as it is, with no "pelloria" added, and goes before the
  // environment.
  EXPECT_EQ(LocalStore::dataDirectory(), fs::path("/tmp/given"));
  LocalStore::setDataDirectory({});
  if (oldXdg) {
    ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
