// The catalogue file's reader: every count and length checked against the bytes left.
#include "data/moregames/CatalogueFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/moregames/GameOffer.h"
#include "platform/anim/Tweener.h"
#include "platform/image/PictureDecoder.h"
#include "support/CatalogueFiles.h"

namespace pelloria {
namespace {

using test::appendField;
using test::appendInt;
using test::catalogueFile;
using Records = std::vector<std::vector<std::string>>;

// Feeds byte strings to CatalogueFile::read and compares the outcome with the expected records, or
// with a refusal that must give a reason. A file is a record count, then for each record a field
// count, then for each field a length and its bytes. Well-formed input comes from catalogueFile,
// malformed input is written integer by integer through rawFile. Further tests hand field lists to
// GameOffer, which takes them by position, and read the sample catalogue kept on disk.
struct CatalogueFileTest : ::testing::Test {
  // Offers made here schedule their pictures' decoding; nothing runs it.
  void TearDown() override { platform::Tweener::reset(); }
};

// The order matters, since GameOffer goes by position: 5 and 6 are the market and advertising
// links, and 7 to 9 are the prize, condition and conditional value. Position 4 is left empty.
std::vector<std::string> tenFields(const std::string& id, const std::string& title) {
  return {id,   title, "classic", "About " + title, "", "https://market.example/" + id, "https://ads.example/" + id,
          "50", "1",   "3"};
}

// Lets a case write counts and lengths that disagree with the bytes after them, which a file built
// from whole records would not show.
std::string rawFile(const std::function<void(std::string&)>& write) {
  std::string out;
  write(out);
  return out;
}

TEST_F(CatalogueFileTest, ReadsWhatTheFileHoldsOrRefusesItWhole) {
  const std::string valid = catalogueFile(Records{tenFields("1", "Alpha"), tenFields("2", "Beta")});
  auto extra = tenFields("3", "Gamma");
  // This record has twelve fields. A reader that stopped after ten would take the length of "past
  // nine", which is 9, for the next record's field count and misread everything after it.
  extra.push_back("past nine");
  extra.push_back("and ten");
  const struct {
    const char* what;
    std::string bytes;
    std::optional<Records> expected;  // none: refused
  } cases[] = {
      {"a valid file", valid, Records{tenFields("1", "Alpha"), tenFields("2", "Beta")}},
      {"no records", catalogueFile(Records{}), Records{}},
      {"fields past position 9 are read, so the next record lines up",
       catalogueFile(Records{extra, tenFields("4", "Delta")}), Records{extra, tenFields("4", "Delta")}},
      {"lengths of 0 and -1 hold no bytes", rawFile([](std::string& out) {
         appendInt(out, 1);
         appendInt(out, 3);
         appendInt(out, 0);
         // A length of -1 reads as an empty field, just as 0 does. Only lengths have this
         // allowance: a negative record or field count is refused.
         appendInt(out, -1);
         appendField(out, "Third");
       }),
       Records{{"", "", "Third"}}},
      {"a record of three fields", catalogueFile(Records{{"7", "Short", "mode"}}), Records{{"7", "Short", "mode"}}},
      {"bytes after the last record are ignored", valid + "tail",
       Records{tenFields("1", "Alpha"), tenFields("2", "Beta")}},
      {"an empty file", "", std::nullopt},
      {"a negative record count", rawFile([](std::string& out) { appendInt(out, -1); }), std::nullopt},
      {"a huge record count", rawFile([](std::string& out) {
         // The count promises 2147483647 records but a single integer follows, so the reader has
         // to refuse it from the bytes left.
         appendInt(out, 0x7fffffff);
         appendInt(out, 0);
       }),
       std::nullopt},
      {"a negative field count", rawFile([](std::string& out) {
         appendInt(out, 1);
         appendInt(out, -3);
       }),
       std::nullopt},
      {"a huge field count", rawFile([](std::string& out) {
         appendInt(out, 1);
         // With four bytes to a length, this many fields would need 2^32 bytes, a product that
         // wraps to 0 in 32 bits and would then seem to fit.
         appendInt(out, 0x40000000);
         appendInt(out, 0);
       }),
       std::nullopt},
      {"a length past the end", rawFile([](std::string& out) {
         appendInt(out, 1);
         appendInt(out, 1);
         appendInt(out, 1000);
         out += "short";
       }),
       std::nullopt},
      {"a huge length", rawFile([](std::string& out) {
         appendInt(out, 1);
         appendInt(out, 1);
         // Adding this length to a 32-bit signed read position would overflow, so the length has
         // to be compared with the bytes that remain, here just one.
         appendInt(out, 0x7fffffff);
         out += "x";
       }),
       std::nullopt},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto records = CatalogueFile::read(c.bytes, &why);
    // Stops the test on a mismatch, because the comparison below dereferences the expected records
    // whenever the read succeeded.
    ASSERT_EQ(records.has_value(), c.expected.has_value()) << c.what << ": " << why;
    if (records) {
      EXPECT_EQ(*records, *c.expected) << c.what;
    } else {
      EXPECT_FALSE(why.empty()) << c.what;
    }
  }
}

TEST_F(CatalogueFileTest, AFileCutAtAnyByteIsRefused) {
  // The last record ends in two empty fields, so the final cuts fall inside a length and not
  // inside text. A reader that took a partial integer for zero would fail here.
  const std::string whole = catalogueFile(Records{tenFields("1", "Alpha"), {"2", "Beta", "", ""}});
  ASSERT_TRUE(CatalogueFile::read(whole));
  for (std::size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(CatalogueFile::read(std::string_view(whole).substr(0, size))) << "cut at " << size;
}

TEST_F(CatalogueFileTest, AnOfferTakesItsFieldsByPositionAndNumbersReadZeroWhenNotNumbers) {
  const struct {
    // A number counts only if the whole text is one that fits an int: "12x" and " 4" give 0, and
    // 99999999999 gives 0 and is not clamped. 2147483647 is still kept. Fields missing from a
    // short record read as empty text or 0.
    std::vector<std::string> fields;
    int prize, condition, conditionalValue;
  } cases[] = {
      {tenFields("1", "Alpha"), 50, 1, 3},
      {{"2", "Beta", "m", "d", "", "https://m.example/2", "", "", "", ""}, 0, 0, 0},
      {{"3", "Gamma", "m", "d", "", "", "", "abc", "12x", " 4"}, 0, 0, 0},
      {{"4", "Delta", "m", "d", "", "", "", "-5", "0", "2147483647"}, -5, 0, 2147483647},
      {{"5", "Epsilon", "m", "d", "", "", "", "99999999999"}, 0, 0, 0},
      {{"6", "Zeta"}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    GameOffer offer(c.fields);
    const auto field = [&](int i) { return i < static_cast<int>(c.fields.size()) ? c.fields[i] : std::string(); };
    EXPECT_EQ(offer.id, field(0));
    EXPECT_EQ(offer.title, field(1));
    EXPECT_EQ(offer.mode, field(2));
    EXPECT_EQ(offer.description, field(3));
    EXPECT_EQ(offer.marketLink, field(5));
    EXPECT_EQ(offer.advertisingLink, field(6));
    EXPECT_EQ(offer.prize, c.prize) << offer.id;
    EXPECT_EQ(offer.condition, c.condition) << offer.id;
    EXPECT_EQ(offer.conditionalValue, c.conditionalValue) << offer.id;
    EXPECT_FALSE(offer.bitmap) << "the picture loads in a later frame";
  }
}

// The file kept beside the games road is what the writer makes of the sample games.
TEST_F(CatalogueFileTest, TheRoadsCatalogueHoldsTheFourSampleGamesWithTheirPictures) {
  std::ifstream in(std::filesystem::path(PELLORIA_SOURCE_DIR) / "tests/scripts/more_games_90.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto records = CatalogueFile::read(bytes);
  ASSERT_TRUE(records);
  const auto games = test::sampleGames();
  // Both lists are indexed together below, so a difference in size has to end the test here.
  ASSERT_EQ(records->size(), games.size());
  for (std::size_t i = 0; i < games.size(); ++i) {
    auto record = (*records)[i];
    auto expected = test::catalogueRecord(games[i]);
    // The picture's bytes depend on the encoder's version: the picture itself is checked.
    const auto picture = platform::PictureDecoder::decode(record.at(GameOffer::FIELD_PICTURE));
    // Blanked on both sides only after the picture has been decoded from the record; the
    // comparison then covers the other fields alone.
    record[GameOffer::FIELD_PICTURE] = expected[GameOffer::FIELD_PICTURE] = "";
    EXPECT_EQ(record, expected) << games[i].title;
    ASSERT_TRUE(picture) << games[i].title;
    EXPECT_EQ(picture->width, 128);
    EXPECT_EQ(picture->height, 128);
  }
}

}  // namespace
}  // namespace pelloria
