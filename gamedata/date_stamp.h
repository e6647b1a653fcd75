// Date stamps in proposed and automatic file names: YYMMDD_HHMM in local time.
#pragma once

#include "platform/clock.h"

// Writes the stamp of the given time (12 bytes with the NUL): the year less 2000 (less 1900
// before 2000), month, day, "_", hour, minute, two digits each.
void FormatDateStamp(const pf::LocalDateTime& when, char out[12]);
// Appends the stamp of the local time now.
void AppendDateStamp(char* text);
