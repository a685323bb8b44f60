// The art checker itself: it finds missing classes, children, labels and text fields.
#include "support/ArtCheck.h"

#include <gtest/gtest.h>

#include "data/EmbeddedFiles.h"
#include "fonts/FontsManager.h"
#include "ztBitmapFont/ZtBitmapFont.h"
#include "platform/timeline/ClassRegistry.h"

namespace pelloria::test {
namespace {

// Feeds the art checker small hand-made symbol tables and compares its reports with the known gaps
// in them. Each test fills its own ClassRegistry, while text lists and string tables are put in
// place as EmbeddedFiles overrides. Those overrides and the bitmap font store outlive a test, so
// the tests that use them clear them at the end. In the symbols below, okButton leads through
// button and label to a text field three names deep, wrapped is a clip holding a text of its own
// name, and late is on the timeline only from frame 3 to 5.
const char* kSymbols = R"({"classes": [
  {"name": "screen", "labels": {"start": 1, "shown": 5},
   "children": [{"name": "okButton", "class": "button"},
                {"name": "title", "text": {"text": "T", "font": "Fry Pro", "size": 50}},
                {"name": "wrapped", "class": "wrapper"},
                {"name": "holder"},
                {"name": "late", "from": 3, "to": 5, "class": "button"}]},
  {"name": "button", "labels": {"up": 1, "over": 2},
   "children": [{"name": "btnName", "class": "label"}]},
  {"name": "label", "children": [{"name": "ok", "text": {"text": "OK", "font": "Tekton Pro", "size": 30}}]},
  {"name": "wrapper", "children": [{"name": "wrapped", "text": {"text": "W", "font": "Tekton Pro", "size": 30}}]}
]})";

// Valid and broken names are mixed on purpose, so the test shows both that gaps are reported and
// that good paths stay silent.
TEST(ArtChecker, ReportsWhatTheArtLacks) {
  platform::ClassRegistry registry;
  ASSERT_GT(registry.registerSymbols("test", kSymbols, {}), 0);
  // Four of these paths lead to a text field, including the one through the late child; cancel
  // does not exist, and holder has no class to look into.
  EmbeddedFiles::setOverride("checker_list_config", R"([{"textField": "okButton.btnName.ok"}, {"textField": "title"},
      {"textField": "wrapped"}, {"textField": "okButton.btnName.cancel"}, {"textField": "holder.x"},
      {"textField": "late.btnName.ok"}])");
  // The empty key under labels stands for the class itself, so start and hide are looked up in
  // screen, while up and down are looked up in okButton.
  auto entry = nlohmann::json::parse(R"({"class": "screen",
      "children": ["okButton", "okButton.btnName.ok", "late", "okButton.nothing", "nothing.ok"],
      "labels": {"": ["start", "hide"], "okButton": ["up", "down"]},
      "textLists": ["checker_list_config", "absent_config"]})");
  auto problems = ArtCheck::check(registry, entry);
  // Joined into one string so that the search does not depend on the order of the reports, and a
  // failure prints them all.
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  for (const char* expected : {"okButton.nothing", "no child nothing", "no label hide", "no label down",
                               "cancel finds no text field", "holder is no clip", "no text list absent_config"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  // Two missing children, two missing labels, two bad text paths and one absent list make seven.
  // The exact count catches a false report about a valid name, which the searches above would
  // miss.
  EXPECT_EQ(problems.size(), 7u) << all;
  EXPECT_EQ(ArtCheck::check(registry, nlohmann::json::parse(R"({"class": "gone"})")),
            std::vector<std::string>{"no class gone"});

  // Receives the reason when a path does not resolve, and is printed by the checks that follow.
  std::string why;
  auto ok = ArtCheck::resolveTextPath(registry, "screen", "okButton.btnName.ok", why);
  ASSERT_TRUE(ok) << why;
  EXPECT_EQ(ok->font, "Tekton Pro");
  // The path ends at a clip and not at a text; it resolves because the clip's class holds a text
  // field with the same name.
  EXPECT_TRUE(ArtCheck::resolveTextPath(registry, "screen", "wrapped", why)) << why;
  EmbeddedFiles::clearOverrides();
}

// A font table over the baked fonts with the game's names.
TEST(ArtChecker, FindsTextsThatDoNotFitTheirFields) {
  platform::ClassRegistry registry;
  ASSERT_GT(registry.registerSymbols("test", R"({"classes": [{"name": "popup", "children": [
      {"name": "narrow", "text": {"font": "Tekton Pro", "size": 30, "width": 120, "height": 40}},
      {"name": "wide", "text": {"font": "Tekton Pro", "size": 30, "width": 600, "height": 40}},
      {"name": "tall", "text": {"font": "Tekton Pro", "size": 30, "width": 120, "height": 80,
                                "multiline": true, "wordWrap": true}},
      {"name": "odd", "text": {"font": "Comic", "size": 30, "width": 120, "height": 40}}]}]})",
                                     {}),
            0);
  // The list applies four fields, and the two tables give them texts. In fit_a each text fits
  // where a font exists; in fit_b the narrow and tall texts are too long, and wide and odd have no
  // entry.
  EmbeddedFiles::setOverride(
      "fit_list_config",
      R"([{"textField": "narrow"}, {"textField": "wide"}, {"textField": "tall"}, {"textField": "odd"}])");
  EmbeddedFiles::setOverride("fit_a",
                             R"([{"id": "narrow", "value": "Ok"}, {"id": "wide", "value": "A rather long title"},
      {"id": "tall", "value": "two words"}, {"id": "odd", "value": "x"}])");
  EmbeddedFiles::setOverride("fit_b", R"([{"id": "narrow", "value": "Much too long here"},
      {"id": "tall", "value": "one two three four five six"}])");
  // The font store is static, so it is emptied before init() to keep fonts from other tests out of
  // the measuring.
  ZtBitmapFont::clearStore();
  FontsManager fonts;
  fonts.init();
  auto problems = ArtCheck::fitProblems(registry, "popup", "fit_list_config", fonts, {"fit_a", "fit_b"});
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_NE(all.find("fit_b: \"Much too long here\" does not fit popup.narrow"), std::string::npos) << all;
  EXPECT_NE(all.find("fit_b: \"one two three four five six\" needs"), std::string::npos) << all;
  EXPECT_NE(all.find("popup.odd: no bitmap font for Comic 30"), std::string::npos) << all;
  // One text too wide, one too tall and one field without a font: the count proves that the
  // fitting texts and the ids absent from fit_b raise no report.
  EXPECT_EQ(problems.size(), 3u) << all;
  EmbeddedFiles::clearOverrides();
  ZtBitmapFont::clearStore();
}

TEST(ArtChecker, ReadsArchivesAndRefusesOtherBytes) {
  platform::ClassRegistry registry;
  // Bytes that are no archive must come back as a failed result, both from unpacking and from
  // registering.
  EXPECT_FALSE(ArtCheck::unzip("not a zip"));
  EXPECT_FALSE(ArtCheck::registerArchive(registry, "junk", "not a zip"));
}

}  // namespace
}  // namespace pelloria::test
