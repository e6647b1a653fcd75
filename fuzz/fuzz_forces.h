// Two small forces for the network targets: four units each of Blue and Red, in a row on the map,
// each force's units of the player of its PIN, with identifiers 1 to 8 in list order.
#pragma once

#include <cstdint>

#include "gamedata/game_globals.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"

namespace fuzz_forces {

inline constexpr int kTypes[] = {1002, 1004, 1011, 1010};

inline void MakeForces() {
  std::uint32_t id = 1;
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) {
    for (const int type : kTypes) {
      UnitPlacement p{};
      p.force = force;
      p.typeId = type;
      p.setupState = UNIT_ON_MAP;
      p.posture = POSTURE_HALTED;
      p.h = 500 + 10 * int(id);
      p.v = 500;
      p.elements = 1;
      p.pin = std::uint8_t(force);
      if (UnitRecord* u = CreateUnit(p)) u->unitId = id;
      ++id;
    }
  }
}

}  // namespace fuzz_forces
