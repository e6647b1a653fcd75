// The four unit operations that can join units of two players of a teams network game: loading
// a unit into a transport, unloading a carrier, towing and letting a tow go. Such a change
// touches records another computer owns, so it is made on every computer at once. Every such
// operation, a player's own or one received from a peer, goes through RunUnitOperation; the
// rules it calls never send anything themselves.
#pragma once

#include "network/unit_mirror.h"

struct UnitRecord;

enum class UnitOpFrom {
  kOwnPlayer,  // a command of this computer's player: sent to the other computers first
  kPeer,       // received from another computer: made here only, never sent back
};

// Checks the operation, takes the fields of its messages as they stand before the change (the
// unload and release messages name the PIN of origin of each carried or towed unit of another
// player, which the change overwrites), sends them in a teams network game when the operation
// is the own player's, then makes the change:
//   UNIT_OP_LOAD         unit is the transport, other the unit: LoadUnitIntoTransport's result;
//   UNIT_OP_UNLOAD       unit is the carrier: UnloadAllCargo's result (mode 0);
//   UNIT_OP_TOW          unit is the tower, other the towed unit: 0 when hooked up, else 1;
//   UNIT_OP_RELEASE_TOW  unit is the tower: ReleaseTowedUnits's result.
// A missing unit or a refused load sends nothing; a send that the host does not confirm leaves
// the change made here.
int RunUnitOperation(UnitOperation op, UnitRecord* unit, UnitRecord* other, UnitOpFrom from);

// The own player's release of what the tower tows (UNIT_OP_RELEASE_TOW).
int ReleaseTowAsPlayer(UnitRecord* tower);
