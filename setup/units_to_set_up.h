// Units that still wait for their set-up, and the sides whose set-up is this computer's.
#pragma once

#include <cstdint>

// 1 when a unit of the force is awaiting set-up. When the computer plays the force, such units
// are placed instead and do not count.
int ForceHasUnitsToSetUp(int force);

// The sides (`g_forceBits`) whose set-up is done on this computer: both on one computer (hot
// seat; solitaire, where the computer's side is placed here too), both at a teams game's
// umpire seat, the seat's own force by mail and in a two-player network game, none on a seat
// that keeps no situation of its own (a teams client, an observer). The start sequence of the
// network and mail modes sets up these sides.
std::uint16_t SidesSetUpHere();

// The first side, Blue then Red, that still has set-up to do on this computer: a unit awaiting
// set-up or a follow-on group still waiting for its entry point. 0 when none has.
int SideWithSetUpToDoHere();
