// The text files beside a map: place names (fields ended by tabs and carriage returns, grid
// references) and the legend's rows. Fields stay within 255 characters, references are six
// digits or refused, rows within 255 characters.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "shell/place_names.h"
#include "shell/situation_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/korvan_map_text_fuzz_" + std::to_string(::getpid());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  pf::FileHandle file = pf::OpenGameFile(pf::GamePath(path), pf::kFileRead,
                                         pf::FileCreation::kExisting);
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
  for (const std::string& row : WrapLegendText(reinterpret_cast<const char*>(data), size)) {
    if (row.size() > 255) __builtin_trap();
  }
  return 0;
}
