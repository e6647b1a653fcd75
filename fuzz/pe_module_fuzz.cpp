// Feeds arbitrary bytes to the resource module reader and exercises every lookup on what it
// accepts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pe_module.h"

// Parses a copy of the input as a module and, if accepted, looks up strings, typed resources and a
// bitmap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  std::string error;
  auto module = pf::PeModule::FromBytes(std::move(bytes), &error);
  if (!module) return 0;
  std::string text;
  // String tables hold blocks of sixteen: 15 ends the first block, 16 starts the second.
  for (int id : {0, 1, 15, 16, 100, 5503, 6571, 65535}) module->LoadString(id, &text);
  for (const char* type : {"WAVE", "UNIT", "WPNN", "SCN1"}) {
    int count = module->Count(type);
    // Goes one index past the last, so a count of 3 also asks for entry 3.
    for (int i = 0; i <= count && i < 64; ++i) {
      int id = 0;
      pf::ResourceData d = module->Nth(type, i, &id);
      volatile std::uint8_t sink = 0;
      // Touching both ends shows whether the whole span is readable; size zero would wrap the last
      // index.
      if (d && d.size) sink = d.data[0] ^ d.data[d.size - 1];
      (void)sink;
    }
  }
  module->Bitmap(1);
  return 0;
}
