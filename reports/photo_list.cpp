/*
 * Reads the photo list from bytes in memory and works out a photo's file name and the place of its
 * caption. ParsePhotoList takes its lines through NextLine, which moves a shared byte offset
 * forward. Entries are built in a local vector and handed over only after the last one is read, so
 * a refusal leaves the caller's list empty.
 */
#include "reports/photo_list.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "toolbox/texts.h"

namespace {

// The next line of the bytes without its line end; false at the end of the bytes.
bool NextLine(std::string_view bytes, size_t* at, std::string_view* line) {
  // A final line feed does not start another empty line. A last line without one still counts, and
  // *at then ends one past the size.
  if (*at >= bytes.size()) return false;
  size_t end = bytes.find('\n', *at);
  if (end == std::string_view::npos) end = bytes.size();
  *line = bytes.substr(*at, end - *at);
  if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
  *at = end + 1;
  return true;
}

// TextToNumber takes a terminated string, which a string_view need not be, so up to 31 characters
// are copied into a zeroed buffer.
int32_t LineNumber(std::string_view line) {
  char text[32] = {};
  const size_t n = line.size() < sizeof text - 1 ? line.size() : sizeof text - 1;
  std::memcpy(text, line.data(), n);
  return TextToNumber(text, nullptr);
}

}  // namespace

void PhotoFileName(int photoNumber, char* out, int size) {
  std::snprintf(out, size_t(size), "zPhotos\\%d.bmp", photoNumber);
}

bool ParsePhotoList(std::string_view bytes, std::vector<PhotoEntry>* entries, std::string* why) {
  entries->clear();
  const auto refuse = [why](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  size_t at = 0;
  std::string_view line;
  if (!NextLine(bytes, &at, &line)) return refuse("it is empty");
  const int32_t count = LineNumber(line);
  if (count <= 0) return refuse("its first line gives no number of photos above 0");
  const std::string ends =
      "it ends before the " + std::to_string(count) + " photos its first line announces";
  // Each entry takes two lines of at least one byte each: a larger count is a short file.
  const size_t rest = bytes.size() - (at < bytes.size() ? at : bytes.size());
  // With 9 bytes left, 9 / 2 allows 4 photos, so a count of 5 is refused.
  if (size_t(count) > rest / 2) return refuse(ends);
  std::vector<PhotoEntry> read(static_cast<size_t>(count));
  for (PhotoEntry& e : read) {
    if (!NextLine(bytes, &at, &line)) return refuse(ends);
    e.photoNumber = static_cast<int16_t>(LineNumber(line));
    if (!NextLine(bytes, &at, &line)) return refuse(ends);
    const size_t n = line.size() < PHOTO_CAPTION_SIZE - 1 ? line.size() : PHOTO_CAPTION_SIZE - 1;
    std::memcpy(e.caption, line.data(), n);
    e.caption[n] = '\0';
  }
  *entries = std::move(read);
  return true;
}

// A picture bottom of 300 in an area ending at 320 leaves exactly 20, and the box runs from 305 to
// 320. With 319 it runs from 280 to 295, inside the picture.
ShortRect PhotoCaptionBox(const ShortRect& picture, const ShortRect& area) {
  ShortRect box;
  if (area.bottom - picture.bottom >= 20) {
    MakeRect(&box, picture.left + 5, picture.bottom + 5, picture.right, picture.bottom + 20);
  } else {
    MakeRect(&box, picture.left + 5, picture.bottom - 20, picture.right, picture.bottom - 5);
  }
  return box;
}
