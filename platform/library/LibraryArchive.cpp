// An asset library opened from memory.
#include "platform/library/LibraryArchive.h"

#include <zip.h>

#include "platform/core/Trace.h"

namespace platform {

// Gives read access to a zip archive held entirely in memory. open() takes over the bytes and lets
// libzip work on them, read() fetches one entry by path, and files() wraps read() as the function
// that registerInto() hands to the registry. bytes_ must stay unchanged while the archive is open.
std::shared_ptr<LibraryArchive> LibraryArchive::open(std::string name, std::string bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<LibraryArchive> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (bytes.empty()) return fail("empty file");
  std::shared_ptr<LibraryArchive> archive(new LibraryArchive());
  archive->name_ = std::move(name);
  archive->bytes_ = std::move(bytes);
  zip_error_t ze;
  zip_error_init(&ze);
  // Libzip reads this buffer in place, so the bytes were moved into the member first. The 0 leaves
  // freeing them to the string.
  zip_source_t* src = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &ze);
  if (!src) {
    std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return fail(why);
  }
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
  if (!z) {
    std::string why = std::string("not a library archive: ") + zip_error_strerror(&ze);
    // A failed open does not take over the source; after a successful one the archive owns it.
    zip_source_free(src);
    zip_error_fini(&ze);
    return fail(why);
  }
  zip_error_fini(&ze);
  archive->zip_ = z;
  return archive;
}

LibraryArchive::~LibraryArchive() {
  // Closes without writing. The members are destroyed after this body, so bytes_ is still there.
  if (zip_) zip_discard(static_cast<zip_t*>(zip_));
}

std::optional<std::string> LibraryArchive::read(const std::string& path) const {
  auto* z = static_cast<zip_t*>(zip_);
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(z, path.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
  if (st.size > kMaxFileBytes) {
    trace("library {}: {} is too large to read", name_, path);
    return std::nullopt;
  }
  zip_file_t* f = zip_fopen(z, path.c_str(), 0);
  if (!f) return std::nullopt;
  std::string out(static_cast<std::size_t>(st.size), '\0');
  // An empty entry skips the read and returns an empty string, which differs from the nullopt of a
  // failure.
  zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
  zip_fclose(f);
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
    trace("library {}: {} is damaged", name_, path);
    return std::nullopt;
  }
  return out;
}

std::vector<std::string> LibraryArchive::entries() const {
  auto* z = static_cast<zip_t*>(zip_);
  std::vector<std::string> out;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    if (const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0)) out.emplace_back(name);
  }
  return out;
}

LibraryFiles LibraryArchive::files() const {
  // The returned function shares ownership, so the archive lives as long as any copy of it.
  auto self = shared_from_this();
  return [self](const std::string& path) { return self->read(path); };
}

int LibraryArchive::registerInto(ClassRegistry& registry) const { return registry.registerLibrary(name_, files()); }

}  // namespace platform
