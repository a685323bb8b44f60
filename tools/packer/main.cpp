// Asset-library packer: pelloria_packer --source DIR --sounds DIR --out FILE.zip
#include <cstring>
#include <iostream>

#include "Packer.h"

// Reads option and value pairs, passes them to the packer and reports its error, exiting with 2
// for wrong usage and 1 for a failed pack.
int main(int argc, char** argv) {
  packer::Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--source") == 0) {
      options.source = argv[i + 1];
    } else if (std::strcmp(argv[i], "--sounds") == 0) {
      options.soundDir = argv[i + 1];
    } else if (std::strcmp(argv[i], "--out") == 0) {
      options.output = argv[i + 1];
    } else {
      std::cerr << "unknown option " << argv[i] << "\n";
      return 2;
    }
  }
  // The program name plus whole pairs makes argc odd; an even count means a last option without
  // its value, which the loop above leaves unread.
  if (options.source.empty() || options.output.empty() || argc % 2 == 0) {
    std::cerr << "usage: pelloria_packer --source DIR [--sounds DIR] --out FILE.zip\n";
    return 2;
  }
  const packer::Result result = packer::pack(options);
  if (!result.ok) {
    std::cerr << "packer: " << result.error << "\n";
    return 1;
  }
  return 0;
}
