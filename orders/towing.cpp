#include "orders/towing.h"

#include "combat/artillery_missions.h"
#include "combat/cargo.h"
#include "combat/unit_transport.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"

void AttachTowedUnit(UnitRecord* tower, UnitRecord* towed) {
  if (tower == nullptr || towed == nullptr || tower == towed) return;
  if ((towed->carryState & CARRY_CARRYING) != 0) UnloadAllCargo(towed, 0);
  if ((towed->carryState & CARRY_FIRING_ARTILLERY) != 0) {
    EndArtilleryMission(towed->artilleryRecord);
  }
  TakeUnitOffMap(towed, 0, 1);
  towed->carryState |= CARRY_TOWED;
  towed->tower = tower;
  towed->pin = tower->pin;
  if (towed->artilleryRecord != nullptr) towed->artilleryRecord->pin = tower->pin;
  towed->group = tower->group;
  tower->carryState |= CARRY_TOWING;
}
