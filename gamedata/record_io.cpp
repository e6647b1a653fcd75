/*
 * Moves one record at a time between a file and a byte buffer, with the byte count looked up from
 * the record's kind. RecordIO sends text kinds to ReadText and WriteText, takes the size of a
 * block from the caller, and moves the rest as fixed-size images. Writes go through WriteBytes,
 * which also applies the write budget. The short and long helpers convert a number to or from
 * bytes around a RecordIO call.
 */
#include "gamedata/record_io.h"

#include <cstring>

#include "gamedata/le_bytes.h"

long g_recordWriteBudget = -1;

namespace {

// Byte counts by kind; 0 refused, -1 decided by the data or the caller.
constexpr int kKindSizes[44] = {0,   1,  2,  4,   4,  4, -1,  -1, 8,    4,  8,  0,   832, 24, 16,
                                272, -1, 24, 120, 64, 0, 0,   -1, 16,   8,  32, 180, 8,   2,  0,
                                24,  20, 0,  24,  16, 0, 112, 2,  2824, 64, 24, 0,   0,   192};

constexpr int32_t kDefaultTextField = 256;

bool WriteBytes(FileHandle file, const void* data, size_t size) {
  if (g_recordWriteBudget >= 0) {
    // A write that does not fit is refused whole and uses up the budget. With 10 left, 8 bytes
    // pass and leave 2; a 4-byte write then fails and sets 0, so a later 1-byte write fails too.
    if (static_cast<long>(size) > g_recordWriteBudget) {
      g_recordWriteBudget = 0;
      return false;
    }
    g_recordWriteBudget -= static_cast<long>(size);
  }
  return pf::WriteFile(file, data, size) == static_cast<long>(size);
}

// Kinds 6, 7 and 16 are read one byte at a time: the file position ends just past the text.
int16_t ReadText(int kind, FileHandle file, char* out, int32_t field) {
  if (field <= 0) field = kDefaultTextField;
  int32_t at = 0;
  for (;;) {
    char c = 0;
    long got = pf::ReadFile(file, &c, 1);
    if (got < 0) return IO_ERROR;
    if (got == 0) return IO_END_OF_FILE;
    // CR is dropped wherever it stands, so lines ending in CR LF and in LF read alike.
    if (kind == KIND_TEXT_LINE && c == '\r') continue;
    if (kind == KIND_TEXT_LINE && c == '\n') c = '\0';
    // The terminator needs room as well: a field of 4 takes "abc", but "abcd" fails when its
    // terminator arrives at index 4. The buffer then holds no terminator.
    if (at >= field) return IO_ERROR;
    out[at++] = c;
    if (c == '\0') return IO_OK;
  }
}

// A text line goes up to and including its LF; a line without one is not written.
int16_t WriteText(int kind, FileHandle file, const char* text) {
  const char end = kind == KIND_TEXT_LINE ? '\n' : '\0';
  size_t n = 0;
  while (text[n] != end && text[n] != '\0') ++n;
  // Only a text line can fail here, when its terminator comes before an LF. For the other text
  // kinds the terminator is itself the end sought.
  if (text[n] != end) return IO_END_OF_FILE;
  return WriteBytes(file, text, n + 1) ? IO_OK : IO_END_OF_FILE;
}

}  // namespace

int RecordKindSize(int kind) {
  if (kind < 0 || kind >= static_cast<int>(sizeof kKindSizes / sizeof kKindSizes[0])) return 0;
  return kKindSizes[kind];
}

int16_t RecordIO(int direction, int kind, FileHandle file, void* buffer, int32_t length) {
  int size = RecordKindSize(kind);
  if (size == 0) return IO_REFUSED_KIND;
  if (file == nullptr || buffer == nullptr)
    return direction == RECORD_READ ? IO_ERROR : IO_END_OF_FILE;
  if (kind == KIND_MAP_NAME || kind == KIND_STRING || kind == KIND_TEXT_LINE) {
    return direction == RECORD_READ ? ReadText(kind, file, static_cast<char*>(buffer), length)
                                    : WriteText(kind, file, static_cast<const char*>(buffer));
  }
  if (kind == KIND_BLOCK) {
    if (length < 0) return direction == RECORD_READ ? IO_ERROR : IO_END_OF_FILE;
    size = length;
    // An empty block succeeds without touching the file.
    if (size == 0) return IO_OK;
  }
  if (direction != RECORD_READ) return WriteBytes(file, buffer, size) ? IO_OK : IO_END_OF_FILE;
  long got = pf::ReadFile(file, buffer, static_cast<size_t>(size));
  if (got < 0) return IO_ERROR;
  // A record the file ends inside of is as unusable as one that is missing.
  if (got < size) return IO_END_OF_FILE;
  return IO_OK;
}

// The value is assigned only on success, so the caller's variable keeps its content after a failed
// read.
int16_t ReadShort(FileHandle file, int16_t* value) {
  uint8_t b[2];
  int16_t r = RecordIO(RECORD_READ, KIND_SHORT, file, b);
  if (r == IO_OK) *value = GetI16(b);
  return r;
}

int16_t WriteShort(FileHandle file, int16_t value) {
  uint8_t b[2];
  PutI16(b, value);
  return RecordIO(RECORD_WRITE, KIND_SHORT, file, b);
}

int16_t ReadLong(FileHandle file, int32_t* value) {
  uint8_t b[4];
  int16_t r = RecordIO(RECORD_READ, KIND_LONG, file, b);
  if (r == IO_OK) *value = GetI32(b);
  return r;
}

int16_t WriteLong(FileHandle file, int32_t value) {
  uint8_t b[4];
  PutI32(b, value);
  return RecordIO(RECORD_WRITE, KIND_LONG, file, b);
}
