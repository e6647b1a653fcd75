// The photo list "zPhotos\000 Photo List.txt": the number of entries, then per entry its photo
// number and its caption, one text line each.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/geometry.h"

constexpr int PHOTO_CAPTION_SIZE = 64;

struct PhotoEntry {
  char caption[PHOTO_CAPTION_SIZE] = {};  // at most 63 characters
  int16_t photoNumber = 0;
};

// The list's file name in the program folder and a photo's ("zPhotos\" + number + ".bmp").
inline constexpr const char* PHOTO_LIST_FILE = "zPhotos\\000 Photo List.txt";
void PhotoFileName(int photoNumber, char* out, int size);

// Reads the list from the file's bytes. Lines end with a line feed (a carriage return before
// it is dropped). False, with nothing in *entries, when the count line is missing, the count is
// not above 0, or the file is shorter than its count announces (a count larger than the file
// could hold is refused before anything is allocated). Captions of 64 characters or more are
// cut to 63.
// `why`, when given, receives the reason of a refusal.
bool ParsePhotoList(std::string_view bytes, std::vector<PhotoEntry>* entries,
                    std::string* why = nullptr);

// Where a photo's caption goes: 5 pixels below the picture when at least 20 pixels of the area
// remain below it, else over the picture's bottom edge.
ShortRect PhotoCaptionBox(const ShortRect& picture, const ShortRect& area);
