// The catalogue file: big-endian 32-bit signed integers, a record count, then per record a field
// count and its fields, each a length and that many bytes (none for a length of 0 or less).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

class CatalogueFile {
 public:
  using Record = std::vector<std::string>;

  // The records, each with its fields in order; none for a file that announces a negative count
  // or more than it holds: every count and length is checked against the bytes left, so nothing
  // is read or kept beyond the file. Bytes after the last record are ignored.
  static std::optional<std::vector<Record>> read(std::string_view bytes, std::string* why = nullptr);
};

}  // namespace pelloria
