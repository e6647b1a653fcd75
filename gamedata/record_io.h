// Typed record I/O: every game file moves its records through RecordIO, one record of a numbered
// kind at a time. The kind fixes the byte count; the caller hands over the record's byte image
// (made by the record's own codec), never a struct.
#pragma once

#include <cstdint>

#include "toolbox/files.h"

// Results of RecordIO.
constexpr int16_t IO_OK = 0;
constexpr int16_t IO_REFUSED_KIND = 1;
constexpr int16_t IO_ERROR = 93;        // a read failed, or the data read is not usable
constexpr int16_t IO_END_OF_FILE = 94;  // the file ended inside a record, or a write failed

constexpr int RECORD_READ = -1;
constexpr int RECORD_WRITE = 0;

enum RecordKind {
  KIND_BYTE = 1,
  KIND_SHORT = 2,
  KIND_LONG3 = 3,
  KIND_LONG = 4,
  KIND_LONG5 = 5,
  KIND_MAP_NAME = 6,
  KIND_STRING = 7,
  KIND_DEPLOYMENT_AREA = 8,
  KIND_LONG9 = 9,
  KIND_QUAD10 = 10,
  KIND_UNIT = 12,
  KIND_SMOKE_CLOUD = 13,
  KIND_UNIT_TALLY = 14,
  KIND_MINEFIELD = 15,
  KIND_TEXT_LINE = 16,
  KIND_ENTRENCHMENT = 17,
  KIND_ARTILLERY = 18,
  KIND_AIR_SORTIE = 19,
  KIND_BLOCK = 22,
  KIND_RESTRICTED_AREA = 23,
  KIND_OPTIONAL_GROUP_USE = 24,
  KIND_BRIDGE = 25,
  KIND_PREFS = 26,
  KIND_MISSION_GOAL = 27,
  KIND_SHORT28 = 28,
  KIND_MISSILE = 30,
  KIND_REMOVAL = 31,
  KIND_TRP = 33,
  KIND_WRECK = 34,
  KIND_TASK_GROUP = 36,
  KIND_SHORT37 = 37,
  KIND_SITUATION_HEADER = 38,
  KIND_OBSTACLE = 39,
  KIND_LANDING_ZONE = 40,
  KIND_LIST_FILTER_PREFS = 43,
};

// Byte count of a fixed-size kind; 0 for a refused kind; -1 for the kinds whose length the data
// decides (6, 7, 16) or the caller gives (22).
int RecordKindSize(int kind);

// Moves one record: direction RECORD_READ (-1) reads, anything else writes. Fixed kinds move
// exactly their size; a fixed record cut short by the end of the file is damage (94), the bytes
// that did arrive are in the buffer. `length` is the byte count of kind 22 and, on reading kinds
// 6, 7 and 16, the size of the field the text goes into (0: a 256-byte text): a text that does
// not fit its field, terminator included, is refused (93) and never runs past the field. A text
// line is written up to and including its LF; a line without one is not written (94).
int16_t RecordIO(int direction, int kind, FileHandle file, void* buffer, int32_t length = 0);

// Shorthands for the counters, magics and markers the files are built of.
int16_t ReadShort(FileHandle file, int16_t* value);
int16_t WriteShort(FileHandle file, int16_t value);
int16_t ReadLong(FileHandle file, int32_t* value);
int16_t WriteLong(FileHandle file, int32_t value);

// Test seam: after this many more bytes every write fails, as on a full disk (-1: never).
extern long g_recordWriteBudget;
