#include "orders/unit_operations.h"

#include <cstdint>
#include <vector>

#include "combat/cargo.h"
#include "combat/fire_helpers.h"
#include "combat/unit_transport.h"
#include "gamedata/carry_links.h"
#include "gamedata/game_globals.h"
#include "gamedata/units.h"
#include "orders/towing.h"

namespace {

struct Mirror {
  int pin = 0;
  int argument = 0;
  std::uint32_t unitId = 0;
  std::uint32_t otherId = 0;
};

// The message of an unload or a release: one for the whole holder, when some unit it carries or
// tows has a PIN of origin other than the holder's PIN; the first such unit in link order names
// its PIN. Every computer that applies it sets down or releases all the holder's units at once.
std::vector<Mirror> LoadsOfOtherPlayers(const UnitRecord* holder,
                                        bool (*held)(const UnitRecord*, const UnitRecord*)) {
  std::vector<Mirror> out;
  ForEachUnitLinkedTo(holder, [&](const UnitRecord* p) {
    if (out.empty() && held(p, holder) && p->originPin != holder->pin)
      out.push_back(Mirror{holder->pin, p->originPin, holder->unitId, 0});
  });
  return out;
}

// What the operation sends, taken before the change; empty when it sends nothing.
std::vector<Mirror> MessagesOf(UnitOperation op, const UnitRecord* unit, const UnitRecord* other) {
  switch (op) {
    case UNIT_OP_LOAD:
      if (LoadRefusal(unit, other) != 0 || unit->pin == other->pin) return {};
      return {Mirror{unit->pin, other->pin, unit->unitId, other->unitId}};
    case UNIT_OP_TOW:
      if (unit == other || unit->pin == other->pin) return {};
      return {Mirror{unit->pin, other->pin, unit->unitId, other->unitId}};
    case UNIT_OP_UNLOAD:
      return LoadsOfOtherPlayers(unit, RidesIn);
    case UNIT_OP_RELEASE_TOW:
      return LoadsOfOtherPlayers(unit, TowedBy);
  }
  return {};
}

int Make(UnitOperation op, UnitRecord* unit, UnitRecord* other) {
  switch (op) {
    case UNIT_OP_LOAD:
      return LoadUnitIntoTransport(unit, other, 0, 1);
    case UNIT_OP_TOW:
      if (unit == other) return 1;
      AttachTowedUnit(unit, other);
      return 0;
    case UNIT_OP_UNLOAD:
      return UnloadAllCargo(unit, 0);
    case UNIT_OP_RELEASE_TOW:
      return ReleaseTowedUnits(unit, 0);
  }
  return 1;
}

}  // namespace

int RunUnitOperation(UnitOperation op, UnitRecord* unit, UnitRecord* other, UnitOpFrom from) {
  const bool twoUnits = op == UNIT_OP_LOAD || op == UNIT_OP_TOW;
  if (unit == nullptr || (twoUnits && other == nullptr)) return twoUnits ? 1 : 0;
  if (from == UnitOpFrom::kOwnPlayer && (g_gameMode & MODE_TEAMS_NETWORK) != 0) {
    for (const Mirror& m : MessagesOf(op, unit, other))
      MirrorUnitOperation(0, op, m.pin, m.argument, m.unitId, m.otherId);
  }
  return Make(op, unit, other);
}

int ReleaseTowAsPlayer(UnitRecord* tower) {
  return RunUnitOperation(UNIT_OP_RELEASE_TOW, tower, nullptr, UnitOpFrom::kOwnPlayer);
}
