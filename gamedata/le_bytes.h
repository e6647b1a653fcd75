// Little-endian field access for the byte images of game records. Every record that reaches a
// file, the network or comes from a resource is coded through these, never by copying a struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline void PutU8(uint8_t* p, uint8_t v) {
  p[0] = v;
}
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutI16(uint8_t* p, int16_t v) {
  PutU16(p, static_cast<uint16_t>(v));
}
inline void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, static_cast<uint16_t>(v));
  PutU16(p + 2, static_cast<uint16_t>(v >> 16));
}
inline void PutI32(uint8_t* p, int32_t v) {
  PutU32(p, static_cast<uint32_t>(v));
}
inline void PutF32(uint8_t* p, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  PutU32(p, bits);
}
inline void PutF64(uint8_t* p, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  PutU32(p, static_cast<uint32_t>(bits));
  PutU32(p + 4, static_cast<uint32_t>(bits >> 32));
}

inline uint8_t GetU8(const uint8_t* p) {
  return p[0];
}
inline uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t GetI16(const uint8_t* p) {
  return static_cast<int16_t>(GetU16(p));
}
inline uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(GetU16(p)) | (static_cast<uint32_t>(GetU16(p + 2)) << 16);
}
inline int32_t GetI32(const uint8_t* p) {
  return static_cast<int32_t>(GetU32(p));
}
inline float GetF32(const uint8_t* p) {
  uint32_t bits = GetU32(p);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}
inline double GetF64(const uint8_t* p) {
  uint64_t bits = GetU32(p) | (static_cast<uint64_t>(GetU32(p + 4)) << 32);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// One field-visiting function per record serves both directions: it is called with a
// LeWriter to make the image and with a LeReader to read it back, so the two can never
// disagree about an offset.
struct LeWriter {
  uint8_t* p;
  void U8(size_t at, const uint8_t& v) { PutU8(p + at, v); }
  void I8(size_t at, const int8_t& v) { PutU8(p + at, static_cast<uint8_t>(v)); }
  void U16(size_t at, const uint16_t& v) { PutU16(p + at, v); }
  void I16(size_t at, const int16_t& v) { PutI16(p + at, v); }
  void U32(size_t at, const uint32_t& v) { PutU32(p + at, v); }
  void I32(size_t at, const int32_t& v) { PutI32(p + at, v); }
  void F32(size_t at, const float& v) { PutF32(p + at, v); }
  void F64(size_t at, const double& v) { PutF64(p + at, v); }
  void Bytes(size_t at, const void* v, size_t n) { std::memcpy(p + at, v, n); }
};

struct LeReader {
  const uint8_t* p;
  void U8(size_t at, uint8_t& v) { v = GetU8(p + at); }
  void I8(size_t at, int8_t& v) { v = static_cast<int8_t>(GetU8(p + at)); }
  void U16(size_t at, uint16_t& v) { v = GetU16(p + at); }
  void I16(size_t at, int16_t& v) { v = GetI16(p + at); }
  void U32(size_t at, uint32_t& v) { v = GetU32(p + at); }
  void I32(size_t at, int32_t& v) { v = GetI32(p + at); }
  void F32(size_t at, float& v) { v = GetF32(p + at); }
  void F64(size_t at, double& v) { v = GetF64(p + at); }
  void Bytes(size_t at, void* v, size_t n) { std::memcpy(v, p + at, n); }
};
