// Writes the catalogue file of the games road (tests/scripts/more_games_90.bin): four games with
// their PNG pictures.
//
//   pelloria_catalogue_file OUT
#include <cstdio>
#include <fstream>

#include "support/CatalogueFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelloria_catalogue_file OUT\n");
    return 2;
  }
  const std::string bytes = pelloria::test::catalogueFile(pelloria::test::sampleGames());
  std::ofstream out(argv[1], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "pelloria_catalogue_file: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
