// Shared pieces of the record codecs: points, rectangles and the generic encode/decode frame
// around a record's field-visiting function.
#pragma once

#include <cstring>

#include "gamedata/le_bytes.h"
#include "toolbox/geometry.h"

struct UnitRecord;

// The key a `next` link is written as: non-zero exactly when another record follows.
inline uint32_t NextKey(const void* next) {
  return next != nullptr ? 1u : 0u;
}
// The key a link to a unit is written as: its id, or 0 for none.
uint32_t UnitKey(const UnitRecord* unit);

template <class C>
void CodePoint(C& c, size_t at, PackedPoint& p) {
  c.I16(at, p.v);
  c.I16(at + 2, p.h);
}

template <class C>
void CodeRect(C& c, size_t at, ShortRect& r) {
  c.I16(at, r.top);
  c.I16(at + 2, r.left);
  c.I16(at + 4, r.bottom);
  c.I16(at + 6, r.right);
}

// Writes the image of `record` (size bytes, zero-filled first so unlisted bytes are 0) with the
// given link keys.
template <class R, class K>
void EncodeRecord(const R& record, uint8_t* out, size_t size, K keys) {
  std::memset(out, 0, size);
  LeWriter w{out};
  CodeFields(w, const_cast<R&>(record), keys);
}

// Reads an image of `size` bytes into a fresh record; pointers stay null.
template <class R, class K>
bool DecodeRecord(const uint8_t* data, size_t have, size_t size, R* record, K* keys) {
  if (data == nullptr || record == nullptr || have < size) return false;
  LeReader r{data};
  R fresh{};
  K k{};
  CodeFields(r, fresh, k);
  *record = fresh;
  if (keys != nullptr) *keys = k;
  return true;
}
