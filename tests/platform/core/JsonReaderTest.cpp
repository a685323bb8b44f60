// Reading outside JSON text: the nesting is counted outside strings only, text nested past the
// limit is refused before it is parsed, and anything else parses as usual.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonReader.h"

using platform::JsonReader;

namespace {

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonReaderTest, TheNestingIsCountedOutsideStrings) {
  const std::vector<std::pair<std::string, int>> rows = {
      {"7", 0},
      {"[]", 1},
      {R"({"a": [1, {"b": []}]})", 4},
      {R"(["[[[[", "{{"])", 1},
      {R"(["a \" [[[", ["\\"]])", 2},
      {R"([1], [2], [[3]])", 2},
      {nested(500), 500},
  };
  for (const auto& [text, depth] : rows) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_EQ(JsonReader::nestingDepth(text, 1000), depth);
  }
  // Counting stops once the limit is passed.
  EXPECT_EQ(JsonReader::nestingDepth(nested(100000), 64), 65);
}

TEST(JsonReaderTest, TextNestedPastTheLimitIsRefusedAndTheRestParses) {
  struct Row {
    const char* name;
    std::string text;
    bool ok;
  };
  const std::vector<Row> rows = {
      {"a record", R"({"cheese": 5, "levels": [{"stars": 3}]})", true},
      {"at the limit", nested(JsonReader::MAX_DEPTH), true},
      {"one past the limit", nested(JsonReader::MAX_DEPTH + 1), false},
      {"200 000 deep", nested(200000), false},
      {"deep inside an object", R"({"a": )" + std::string(100, '{') + "}", false},
      {"no JSON", "{cheese", false},
      {"empty", "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto result = JsonReader::parse(row.text);
    EXPECT_EQ(result.ok(), row.ok) << result.error;
    EXPECT_EQ(result.value.is_discarded(), !row.ok);
  }
  EXPECT_EQ(JsonReader::parse(nested(70)).error, "nested deeper than 64 levels");
  EXPECT_EQ(JsonReader::parse("{").error, "not JSON");
}

}  // namespace
