/*
 * Forwards time reads and sleeps to the current backend, skipping non-positive sleeps.
 */
#include "platform/ui/clock.h"

#include "platform/ui/backend.h"

namespace pf {

std::uint32_t Milliseconds() {
  return CurrentBackend().Milliseconds();
}

void SleepMilliseconds(int ms) {
  if (ms > 0) CurrentBackend().Sleep(ms);
}

}  // namespace pf
