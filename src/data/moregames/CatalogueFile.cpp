// The catalogue file's reader.
#include "data/moregames/CatalogueFile.h"

#include <cstdint>

namespace pelloria {

namespace {

// Reads a length-prefixed binary catalogue into records of strings, front to back in one pass. The
// cursor holds a view and a position, while read() checks each announced count or length against
// the bytes left before acting on it. The first mismatch ends the reading with a reason and no
// records, so a caller never gets part of a file.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  std::size_t left() const { return bytes_.size() - at_; }

  bool readInt(int32_t& out) {
    if (left() < 4) return false;
    uint32_t n = 0;
    // The bytes 00 00 01 02 give 258. The cast to unsigned char matters: a byte of 0x80 or more
    // could otherwise be sign-extended and spoil the higher bits.
    for (int i = 0; i < 4; ++i) n = n << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
    at_ += 4;
    out = static_cast<int32_t>(n);
    return true;
  }

  // The caller must have checked count against left(). substr would shorten the view, but the
  // position would still move past the end and left() would wrap to a huge number.
  std::string_view take(std::size_t count) {
    const std::string_view out = bytes_.substr(at_, count);
    at_ += count;
    return out;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::vector<CatalogueFile::Record>> CatalogueFile::read(std::string_view bytes, std::string* why) {
  auto refuse = [why](const char* reason) -> std::optional<std::vector<Record>> {
    if (why) *why = reason;
    return std::nullopt;
  };
  Cursor cursor(bytes);
  int32_t recordCount = 0;
  if (!cursor.readInt(recordCount)) return refuse("it ends before its record count");
  if (recordCount < 0) return refuse("its record count is negative");
  // Each record takes at least its field count's four bytes.
  if (static_cast<uint64_t>(recordCount) > cursor.left() / 4) return refuse("it ends before the records it announces");
  std::vector<Record> records;
  for (int32_t r = 0; r < recordCount; ++r) {
    int32_t fieldCount = 0;
    if (!cursor.readInt(fieldCount)) return refuse("it ends before a field count");
    if (fieldCount < 0) return refuse("a field count is negative");
    // Each field needs at least a four-byte length, so 3 fields need 12 bytes left. Checking this
    // first also bounds the reserve below by the file's size.
    if (static_cast<uint64_t>(fieldCount) > cursor.left() / 4) return refuse("it ends before the fields it announces");
    Record record;
    record.reserve(static_cast<std::size_t>(fieldCount));
    for (int32_t f = 0; f < fieldCount; ++f) {
      int32_t length = 0;
      if (!cursor.readInt(length)) return refuse("it ends before a field's length");
      if (length <= 0) {
        // An empty string is kept, because fields are known by their position and skipping one
        // would shift those after it.
        record.emplace_back();
        continue;
      }
      if (static_cast<uint64_t>(length) > cursor.left()) return refuse("a field is longer than what is left");
      record.emplace_back(cursor.take(static_cast<std::size_t>(length)));
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace pelloria
