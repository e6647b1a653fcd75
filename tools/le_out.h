// Little-endian words appended to a byte buffer, for the generators that write bitmap and
// resource files.
#pragma once
#include <cstdint>
#include <vector>

inline void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, std::uint16_t(v));
  Put16(out, std::uint16_t(v >> 16));
}
