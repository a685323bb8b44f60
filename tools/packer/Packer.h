// Asset-library packer: one library folder (symbols.json, art, sounds) into one zip archive.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace packer {

struct Options {
  std::filesystem::path source;    // the library folder, holding symbols.json
  std::filesystem::path soundDir;  // where the synthesised sounds are (may be empty)
  std::filesystem::path output;    // the archive to write
};

struct Result {
  bool ok = false;
  std::string error;
  std::vector<std::string> entries;  // names in the archive, in order
};

// Packs the folder. Every file name that symbols.json mentions (a text ending in .svg, .png,
// .jpg, .wav, .ogg or .json) must be in the folder, or for sounds in the sound folder.
// The archive is the same byte for byte for the same input.
Result pack(const Options& options);

// True for a relative name inside the archive ("art/ball.svg"), false for "../x", "/x", "a\\b".
bool isSafeEntryName(const std::string& name);

}  // namespace packer
