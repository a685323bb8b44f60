// Test helper: an asset library read from a folder of tests/platform/timeline/fixtures/.
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/timeline/ClassRegistry.h"

namespace platform::testing {

// Hands out a reader for one fixture folder and counts its calls, so a test can tell when a file
// is read.
struct FixtureLibrary {
  std::string root;
  std::shared_ptr<int> reads = std::make_shared<int>(0);

  explicit FixtureLibrary(const std::string& name)
      : root(std::string(PELLORIA_SOURCE_DIR) + "/tests/platform/timeline/fixtures/" + name + "/") {}

  LibraryFiles files() const {
    // Path and counter are captured by value, so the reader can outlive this object and still
    // share its count.
    return [root = root, reads = reads](const std::string& path) -> std::optional<std::string> {
      ++*reads;
      std::ifstream in(root + path, std::ios::binary);
      if (!in) return std::nullopt;
      std::ostringstream out;
      out << in.rdbuf();
      return out.str();
    };
  }
};

}  // namespace platform::testing
