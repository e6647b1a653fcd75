// Feeds arbitrary bytes to the bitmap reader in both of its forms.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/ui/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  pf::BmpImage image;
  std::string error;
  if (pf::DecodeBmp(bytes, &image, &error)) {
    // Touch every pixel so a short surface would show.
    std::uint32_t sum = 0;
    for (pf::Pixel p : image.surface.pixels) sum += p;
    if (image.surface.pixels.size() !=
        std::size_t(image.surface.width) * std::size_t(image.surface.height)) {
      __builtin_trap();
    }
    (void)sum;
  }
  // The same bytes read as a resource (no file header).
  pf::DecodeBmpResource(bytes, &image, &error);
  return 0;
}
