// Fitting a mine-clearing attachment item onto a tank.
#pragma once

struct UnitRecord;

constexpr int INSTALL_REFUSED = 0;    // no tank, or one the player may not fit it to
constexpr int INSTALL_DONE = 1;       // the vehicle carries the attachment now
constexpr int INSTALL_NO_VEHICLE = 2;  // splitting an element off gave nothing

// A tank of the item's own force (in a network game the player's own, unless at the umpire
// seat) takes the item's attachment; a tank of several elements first has one split off, and
// that one takes it. *vehicle gets the unit that took it. The item itself is left for the caller
// to delete.
int InstallItemOnTank(UnitRecord* item, UnitRecord* tank, UnitRecord** vehicle);
