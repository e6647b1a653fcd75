/*
 * Reads the system time once and shifts the C library's zero-based months and weekdays to count
 * from 1: December's tm_mon 11 becomes 12.
 */
#include "platform/clock.h"

#include <ctime>

namespace pf {

LocalDateTime GetLocalDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  LocalDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.weekday = local.tm_wday + 1;
  return t;
}

}  // namespace pf
