// The local date and time, read from the system: no window system needed.
#pragma once

namespace pf {

struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 1 = Sunday .. 7 = Saturday
};

// The local date and time now.
LocalDateTime GetLocalDateTime();

}  // namespace pf
