// The text files beside a map: place names (fields ended by tabs and carriage returns, grid
// references) and the legend's rows. Fields stay within 255 characters, references are six
// digits or refused, rows within 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/fuzz_files.h"
#include "platform/files.h"
#include "shell/place_names.h"
#include "shell/situation_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFolder& folder = TheFuzzFolder();
  const std::string path = folder.Write("names.txt", data, size);
  pf::FileHandle file =
      path.empty() ? nullptr
                   : pf::OpenGameFile(pf::GamePath(path), pf::kFileRead, pf::FileCreation::kExisting);
  if (file) {
    char field[256];
    char terminator = 0;
    while (ReadPlaceNameField(file, field, &terminator) == 0) {
      if (std::strlen(field) > 255) __builtin_trap();
      int h = 0, v = 0;
      if (terminator == '\t' && GridReferenceToMapPoint(field, &h, &v) && std::strlen(field) != 6)
        __builtin_trap();
    }
    pf::CloseGameFile(file);
  }
  folder.Empty();
  for (const std::string& row : WrapLegendText(reinterpret_cast<const char*>(data), size)) {
    if (row.size() > 255) __builtin_trap();
  }
  return 0;
}
