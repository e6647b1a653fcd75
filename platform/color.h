// Colours as the game passes them, and the pixels of a surface.
#pragma once
#include <cstdint>

namespace pf {

// A colour as the game code passes it: 0x02bbggrr, red in the low byte. The top (flag) byte
// only says "palette-relative" to the original drawing system and is ignored here.
using ColorRef = std::uint32_t;

// A surface pixel: 0x00RRGGBB, red in the high byte, as SDL's XRGB8888 expects.
using Pixel = std::uint32_t;

constexpr ColorRef MakeColorRef(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0x02000000u | (std::uint32_t(b) << 16) | (std::uint32_t(g) << 8) | r;
}
constexpr std::uint8_t RedOf(ColorRef c) {
  return c & 0xFF;
}
constexpr std::uint8_t GreenOf(ColorRef c) {
  return (c >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(ColorRef c) {
  return (c >> 16) & 0xFF;
}

// The one conversion from a game colour to a surface pixel (and back, flag byte cleared).
constexpr Pixel ToPixel(ColorRef c) {
  return (std::uint32_t(RedOf(c)) << 16) | (std::uint32_t(GreenOf(c)) << 8) | BlueOf(c);
}
constexpr ColorRef FromPixel(Pixel p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

}  // namespace pf
