// Fitting a mine-clearing attachment item onto a tank.
#pragma once

struct UnitRecord;

// No tank, one the player may not fit it to, or one that carries an attachment fitted before.
constexpr int INSTALL_REFUSED = 0;
constexpr int INSTALL_DONE = 1;        // the vehicle carries the attachment now
constexpr int INSTALL_NO_VEHICLE = 2;  // splitting an element off gave nothing

// A tank of the item's own force (in a network game the player's own, unless at the umpire
// seat) that carries no attachment fitted before takes the item's attachment (a type's own
// attachment is no fitted one); a tank of several elements first has one split off, and that
// one takes it. *vehicle gets the unit that took it. The item itself is left for the caller
// to delete.
int InstallItemOnTank(UnitRecord* item, UnitRecord* tank, UnitRecord** vehicle);
