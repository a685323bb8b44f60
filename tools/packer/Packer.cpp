// Asset-library packer.
#include "Packer.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace packer {
namespace fs = std::filesystem;

namespace {
// Turns a library folder into one zip archive, in stages that each end the run with an error text
// when something is wrong. The JSON index is parsed first, then the folder is walked into a map
// from archive name to path, and the file names found in the index are checked against that map,
// with missing sounds taken from the sound folder. After that the bytes of each mapped file are
// loaded, written to a temporary archive and renamed into place. The sorted map fixes the entry
// order, whatever order the directory walk gives.
bool readFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return static_cast<bool>(in) || in.eof();
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isFileReference(const std::string& text) {
  const std::string l = lower(text);
  for (const char* ext : {".svg", ".png", ".jpg", ".jpeg", ".wav", ".ogg", ".json"}) {
    if (endsWith(l, ext)) return true;
  }
  return false;
}

bool isSound(const std::string& text) {
  const std::string l = lower(text);
  return endsWith(l, ".wav") || endsWith(l, ".ogg");
}

// Walks arrays and objects recursively and looks at values, not at object keys. The set drops
// repeats, so a file named twice is checked once.
void collectReferences(const nlohmann::json& value, std::set<std::string>& out) {
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (isFileReference(s)) out.insert(s);
  } else if (value.is_structured()) {
    for (const auto& child : value) collectReferences(child, out);
  }
}
}  // namespace

bool isSafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  if (name.find('\0') != std::string::npos || name.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  // The bound includes name.size() so that a trailing slash is caught: for "art/" the second round
  // starts at 4, takes an empty part and returns false. "art//ball.svg" fails the same way.
  while (start <= name.size()) {
    auto slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

Result pack(const Options& options) {
  Result result;
  auto fail = [&](std::string why) {
    result.ok = false;
    result.error = std::move(why);
    return result;
  };

  std::string symbolsText;
  if (!readFile(options.source / "symbols.json", symbolsText)) {
    return fail(options.source.string() + ": no symbols.json");
  }
  // With exceptions switched off, a syntax error comes back as a discarded value, which the next
  // test turns into a normal failure.
  const auto symbols = nlohmann::json::parse(symbolsText, nullptr, false);
  if (symbols.is_discarded() || !symbols.is_object()) {
    return fail((options.source / "symbols.json").string() + ": not a JSON object");
  }

  // The folder's own files, by archive name.
  std::map<std::string, fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(options.source, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string leaf = it->path().filename().string();
    if (!leaf.empty() && leaf.front() == '.') {
      // Without this the walk would skip a dot folder's own entry but still descend into it. It
      // has to be called before the iterator moves on.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    // The generic form uses forward slashes on every platform, so names match the references in
    // the index.
    const std::string name = fs::relative(it->path(), options.source).generic_string();
    if (!isSafeEntryName(name)) return fail("unusable file name " + name);
    files[name] = it->path();
  }
  if (ec) return fail(options.source.string() + ": " + ec.message());

  std::set<std::string> references;
  collectReferences(symbols, references);
  for (const auto& ref : references) {
    if (!isSafeEntryName(ref)) return fail("symbols.json names a file outside the library: " + ref);
    // The folder is looked at first, so its own copy of a sound wins over one of the same name in
    // the sound folder.
    if (files.count(ref)) continue;
    if (isSound(ref) && !options.soundDir.empty() && fs::is_regular_file(options.soundDir / ref)) {
      files[ref] = options.soundDir / ref;
      continue;
    }
    return fail("symbols.json names " + ref + ", which is neither in " + options.source.string() +
                (isSound(ref) ? " nor among the synthesised sounds" : ""));
  }

  // Everything is read before the archive is written, so a failure leaves no half archive.
  std::vector<std::pair<std::string, std::string>> contents;
  for (const auto& [name, path] : files) {
    std::string bytes;
    if (!readFile(path, bytes)) return fail("cannot read " + path.string());
    contents.emplace_back(name, std::move(bytes));
  }

  // Writing beside the target and renaming at the end leaves an earlier archive in place until the
  // new one has been closed.
  const fs::path temp = options.output.string() + ".tmp";
  fs::create_directories(options.output.parent_path(), ec);
  int err = 0;
  zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!archive) return fail("cannot create " + temp.string());
  for (const auto& [name, bytes] : contents) {
    // The last argument 0 leaves the buffer with the caller, and libzip reads it as late as
    // zip_close, so contents must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_int64_t index = src ? zip_file_add(archive, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The archive owns the source once zip_file_add succeeds, so it is freed here just when
      // adding failed.
      if (src) zip_source_free(src);
      zip_discard(archive);
      return fail("cannot add " + name);
    }
    // Fixed times keep the archive the same for the same input.
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 1577836800, 0);
    const std::string l = lower(name);
    // These formats are compressed already, so deflating them again would cost time for next to no
    // gain.
    const bool packed = endsWith(l, ".png") || endsWith(l, ".jpg") || endsWith(l, ".jpeg") || endsWith(l, ".ogg");
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    result.entries.push_back(name);
  }
  if (zip_close(archive) != 0) {
    // The message belongs to the archive, so it is copied before zip_discard frees it. A failed
    // zip_close leaves the archive open, hence the discard.
    std::string why = zip_strerror(archive);
    zip_discard(archive);
    fs::remove(temp, ec);
    return fail("cannot write " + temp.string() + ": " + why);
  }
  fs::rename(temp, options.output, ec);
  if (ec) return fail("cannot write " + options.output.string() + ": " + ec.message());
  result.ok = true;
  return result;
}

}  // namespace packer
