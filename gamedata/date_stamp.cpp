/*
 * Turns a broken-down time into eleven digits and an underscore; the append form takes the current
 * time and needs 12 free bytes after its text.
 */
#include "gamedata/date_stamp.h"

#include <cstring>

namespace {

void TwoDigits(int value, char* out) {
  // The tens wrap at 100: year 2105 gives 105, written as 05.
  out[0] = static_cast<char>('0' + (value / 10) % 10);
  out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

void FormatDateStamp(const pf::LocalDateTime& when, char out[12]) {
  TwoDigits(when.year < 2000 ? when.year - 1900 : when.year - 2000, out);
  TwoDigits(when.month, out + 2);
  TwoDigits(when.day, out + 4);
  out[6] = '_';
  TwoDigits(when.hour, out + 7);
  TwoDigits(when.minute, out + 9);
  out[11] = '\0';
}

void AppendDateStamp(char* text) {
  char stamp[12];
  FormatDateStamp(pf::GetLocalDateTime(), stamp);
  std::strcat(text, stamp);
}
