/*
 * Encodes a surface with libpng entirely in memory and touches the disk once that has succeeded.
 * The pixels are first repacked as tight RGB rows, the layout libpng is told to expect.
 */
#include "platform/ui/png.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace pf {

namespace {

// Returns false so that a caller can report and leave in one statement.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path, std::string* error) {
  // The pixel count must match the size too, since libpng reads width * height * 3 bytes from the
  // packed copy.
  if (surface.width <= 0 || surface.height <= 0 ||
      surface.pixels.size() != std::size_t(surface.width) * surface.height) {
    return Fail(error, "An empty surface cannot be written as PNG.");
  }
  std::vector<std::uint8_t> rgb(surface.pixels.size() * 3);
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    const Pixel p = surface.pixels[i];
    // The top byte of the pixel is dropped: 0x00C81E0A becomes 200, 30, 10.
    rgb[i * 3] = std::uint8_t(p >> 16);
    rgb[i * 3 + 1] = std::uint8_t(p >> 8);
    rgb[i * 3 + 2] = std::uint8_t(p);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(surface.width);
  image.height = png_uint_32(surface.height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // A null buffer makes libpng report the size needed; the second call fills a buffer of that
  // size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    std::string message = image.message;
    png_image_free(&image);
    return Fail(error, "Cannot encode " + path + " as PNG: " + message);
  }
  std::vector<std::uint8_t> encoded(size);
  if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr)) {
    std::string message = image.message;
    png_image_free(&image);
    return Fail(error, "Cannot encode " + path + " as PNG: " + message);
  }

  // Written beside the target and renamed over it, so a failed write keeps the old file.
  const std::string temp = path + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return Fail(error, "Cannot create " + temp + ".");
  const bool written = std::fwrite(encoded.data(), 1, size, file) == size;
  // Buffered bytes may reach the disk as late as the close, so its result counts as well.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return Fail(error, "Cannot write " + path + ".");
  }
  return true;
}

}  // namespace pf
