// The photo list of the Photo Database: a count, then a number and a caption per entry. Either
// every announced entry is read, with captions of at most 63 characters, or nothing is.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "reports/photo_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<PhotoEntry> entries;
  const bool read =
      ParsePhotoList(std::string_view(reinterpret_cast<const char*>(data), size), &entries);
  if (!read && !entries.empty()) __builtin_trap();
  if (read && (entries.empty() || entries.size() > size / 2)) __builtin_trap();
  for (const PhotoEntry& e : entries) {
    if (std::memchr(e.caption, '\0', sizeof e.caption) == nullptr) __builtin_trap();
    if (std::strlen(e.caption) > 63) __builtin_trap();
  }
  return 0;
}
