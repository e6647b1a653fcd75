#include "combat/missiles.h"

// Not yet built: the combat missile records.
MissileInFlight* DeactivateMissile(MissileInFlight* missile, int) {
  return missile;
}
