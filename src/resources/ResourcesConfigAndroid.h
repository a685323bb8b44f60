// The phone build's asset libraries, in loading order, each with its weight on the loading bar.
#pragma once

#include <string>
#include <vector>

namespace pelloria {

struct ResourceRecord {
  std::string url;   // the library's name, relative to the game
  std::string size;  // its weight, as a decimal text
};

struct ResourcesConfigAndroid {
  static const std::vector<ResourceRecord> resourcesConfig;
};

}  // namespace pelloria
