// The asset-library packer: what goes into an archive, and the mistakes that stop the build.
#include <gtest/gtest.h>

#include <zip.h>

#include <map>

#include "Packer.h"
#include "support/TempDir.h"

using pelloria::test::TempDir;

namespace {

// Returns entry name to bytes. An archive that cannot be opened gives an empty map, so a caller
// sees it as missing entries. The map sorts the names, which lets a test compare them with a fixed
// list whatever order the archive stores them in.
std::map<std::string, std::string> readArchive(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
  if (!z) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    // st.size is the unpacked size, so one read into a buffer of that length takes the whole
    // entry.
    std::string bytes(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    out[st.name] = bytes;
  }
  zip_close(z);
  return out;
}

class PackerTest : public ::testing::Test {
 protected:
  // Each file stands for one case: own.wav lies in the library, sfx_pop.wav only among the sounds,
  // and neither sfx_unused.wav nor .notes.swp is named by any symbol.
  void SetUp() override {
    TempDir::write(dir / "lib/symbols.json",
                   R"({"classes": {"ball": {"type": "graphic", "svg": "art/ball.svg"},
                                   "sfx_pop": {"type": "sound", "file": "sfx_pop.wav"},
                                   "own": {"type": "sound", "file": "own.wav"}}})");
    TempDir::write(dir / "lib/art/ball.svg", "<svg/>");
    TempDir::write(dir / "lib/own.wav", "RIFF-own");
    TempDir::write(dir / "lib/.notes.swp", "editor leftovers");
    TempDir::write(dir / "sounds/sfx_pop.wav", "RIFF-pop");
    TempDir::write(dir / "sounds/sfx_unused.wav", "RIFF-unused");
  }
  packer::Options options() { return {dir / "lib", dir / "sounds", dir / "out/lib.zip"}; }
  TempDir dir;
};

TEST_F(PackerTest, PacksTheFolderAndTheSoundsItNames) {
  auto result = packer::pack(options());
  ASSERT_TRUE(result.ok) << result.error;
  auto entries = readArchive(dir / "out/lib.zip");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : entries) names.push_back(name);
  // The whole list is compared, so this also proves that .notes.swp and sfx_unused.wav stayed out.
  EXPECT_EQ(names, (std::vector<std::string>{"art/ball.svg", "own.wav", "sfx_pop.wav", "symbols.json"}));
  EXPECT_EQ(entries["sfx_pop.wav"], "RIFF-pop");
  EXPECT_EQ(entries["own.wav"], "RIFF-own");  // the folder's own file wins
  EXPECT_EQ(entries["art/ball.svg"], "<svg/>");
  EXPECT_FALSE(std::filesystem::exists(dir / "out/lib.zip.tmp"));

  // The same input gives the same archive, byte for byte.
  const std::string first = TempDir::read(dir / "out/lib.zip");
  // The second run finds the first archive in place, so it must replace it as well as repeat it.
  ASSERT_TRUE(packer::pack(options()).ok);
  EXPECT_EQ(TempDir::read(dir / "out/lib.zip"), first);
}

TEST_F(PackerTest, MistakesStopThePacking) {
  struct Row {
    const char* what;
    std::string symbols;  // empty: no symbols.json
    const char* error;
  };
  // The row with ../sounds/sfx_pop.wav names a file that exists, so it has to fail for its path
  // and not for a missing file.
  const Row rows[] = {
      {"no symbols", "", "no symbols.json"},
      {"broken symbols", "{\"classes\": {", "not a JSON object"},
      {"missing art", R"({"classes": {"a": {"svg": "art/none.svg"}}})", "art/none.svg"},
      {"missing sound", R"({"classes": {"s": {"file": "sfx_none.wav"}}})", "nor among the synthesised sounds"},
      {"outside the library", R"({"classes": {"s": {"file": "../sounds/sfx_pop.wav"}}})", "outside the library"},
      {"absolute", R"({"classes": {"s": {"file": "/etc/hosts.json"}}})", "outside the library"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // All rows share one folder. Removing the last row's file first is what makes an empty text
    // mean that there is none.
    std::filesystem::remove(dir / "lib/symbols.json");
    if (!r.symbols.empty()) TempDir::write(dir / "lib/symbols.json", r.symbols);
    auto result = packer::pack(options());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(r.error), std::string::npos) << result.error;
    // No row may pack, so an archive here could only come from a failed run.
    EXPECT_FALSE(std::filesystem::exists(dir / "out/lib.zip"));
  }
}

// The refused names cover an empty name, absolute paths, climbing out (a/../../b ends above the
// root), empty or dot segments, backslashes and drive letters.
TEST(PackerNames, OnlyNamesInsideTheArchive) {
  for (const char* ok : {"a.svg", "art/ball.svg", "x/y/z.wav"}) EXPECT_TRUE(packer::isSafeEntryName(ok)) << ok;
  for (const char* bad : {"", "/a.svg", "../a.svg", "a/../../b", "a//b", "./a", "a\\b", "c:/a", "a/"}) {
    EXPECT_FALSE(packer::isSafeEntryName(bad)) << bad;
  }
}

}  // namespace
