// Place names: a text file beside the map of six-digit grid references and names.
#pragma once

#include <cstdint>

#include "platform/files.h"

// Opens the map's place-names file; with draw, draws every name on the map surface. 0 ok, else
// the error (after the alert when the file is missing).
int DrawPlaceNames(int draw);
// Reads one field (at most 255 characters kept; a longer one is cut): 0 ok with its terminator
// (tab or carriage return) in *terminator, -39 at the end of the file, 93 on a read error.
int ReadPlaceNameField(pf::FileHandle file, char* out, char* terminator);
// One byte: 0 ok, -39 end of file, 93 read error.
int ReadFileByte(pf::FileHandle file, std::uint8_t* out);
// The map point of a six-digit grid reference; false (nothing set) when the text is not six
// digits.
bool GridReferenceToMapPoint(const char* text, int* h, int* v);
