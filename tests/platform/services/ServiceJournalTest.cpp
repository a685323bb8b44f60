// The services' journal: the line form, the memory recorder's bound, and files appended line
// by line across journals on one folder.
#include "platform/services/ServiceJournal.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace platform {
namespace {

using pelloria::test::TempDir;

// Checks the journal at three levels: the exact text of a line, how many lines memory keeps for a
// service, and what ends up on disk when a folder is given. A journal made without a folder
// answers from memory, while one with a folder answers lines and contains from the service's file,
// and recorded still shows just what that object wrote.
TEST(ServiceJournal, LinesAreOneJsonObjectEachWithTheArgumentsInOrder) {
  ServiceJournal journal;
  journal.call("adverts", "first.unitId", nlohmann::ordered_json::array({"unit-1", 2, true}));
  journal.report("adverts", "first.closed");
  // The byte 0xff can't occur in UTF-8, so it tests that a bad argument still gives a valid line:
  // it comes out as U+FFFD, the bytes ef bf bd.
  journal.call("pages", "open", nlohmann::ordered_json::array({"https://a.example/\xff"}));
  EXPECT_EQ(journal.lines("adverts"),
            (std::vector<std::string>{R"({"service":"adverts","call":"first.unitId","args":["unit-1",2,true]})",
                                      R"({"service":"adverts","report":"first.closed","args":[]})"}));
  EXPECT_EQ(journal.lines("pages"), (std::vector<std::string>{"{\"service\":\"pages\",\"call\":\"open\",\"args\":"
                                                              "[\"https://a.example/\xef\xbf\xbd\"]}"}))
      << "a byte that is no UTF-8 is written replaced";
  EXPECT_TRUE(journal.contains("adverts", "first.closed"));
  EXPECT_FALSE(journal.contains("pages", "first.closed")) << "each service has its own lines";
  EXPECT_TRUE(journal.lines("billing").empty());
}

TEST(ServiceJournal, TheMemoryRecorderKeepsTheLastLinesOfEachService) {
  ServiceJournal journal;
  const std::size_t extra = 10;
  // Writes ten lines more than memory holds, numbered from 0, so 0 to 9 must drop out and "10"
  // becomes the oldest line kept.
  for (std::size_t i = 0; i < ServiceJournal::kMemoryLines + extra; ++i) {
    journal.call("analytics", "logEvent", nlohmann::ordered_json::array({std::to_string(i)}));
  }
  // A line for another service must not push out any of the analytics lines, which are still
  // counted at the full bound below.
  journal.call("social", "init");
  const auto& kept = journal.recorded("analytics");
  ASSERT_EQ(kept.size(), ServiceJournal::kMemoryLines);
  // The quotes are part of the search, so that "10" can't be found inside a longer number such as
  // 110.
  EXPECT_NE(kept.front().find("\"" + std::to_string(extra) + "\""), std::string::npos) << kept.front();
  EXPECT_NE(kept.back().find(std::to_string(ServiceJournal::kMemoryLines + extra - 1)), std::string::npos);
  EXPECT_EQ(journal.recorded("social").size(), 1u);
}

TEST(ServiceJournal, AFolderGetsOneFilePerServiceAppendedAcrossRuns) {
  TempDir dir;
  const auto folder = dir.path() / "journals";
  {
    // The inner scope ends the first journal before the second opens the same folder, as two runs
    // of the game would.
    ServiceJournal first(folder);
    first.call("analytics", "startSession");
    EXPECT_EQ(TempDir::read(folder / "analytics.jsonl"),
              "{\"service\":\"analytics\",\"call\":\"startSession\",\"args\":[]}\n")
        << "flushed with the line";
  }
  ServiceJournal second(folder);
  second.call("analytics", "endSession");
  second.call("billing", "init");
  EXPECT_EQ(second.lines("analytics").size(), 2u) << "the earlier run's line is still there";
  EXPECT_TRUE(second.contains("analytics", "startSession")) << "read from the file, not from memory";
  // The file holds two lines by now, but this object wrote one of them, and memory isn't filled
  // from the file.
  EXPECT_EQ(second.recorded("analytics").size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(folder / "billing.jsonl"));
  // A service's file appears with its first line, so a service that was never called leaves none.
  EXPECT_FALSE(std::filesystem::exists(folder / "social.jsonl"));
}

}  // namespace
}  // namespace platform
