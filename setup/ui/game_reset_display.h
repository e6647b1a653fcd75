// What the new-game reset (ResetGame) puts back on the display side.
#pragma once

// The situation map window, the order-of-battle windows, the own-unit frames, the overlay and
// the terrain analysis, the copied PIN, the range circle, a support window asked for, and every
// unit or support record the windows or the selection held are forgotten; the map surface is
// freed and no map is loaded.
void ForgetGameWindows();
// Frees the sprite sheet; the menus, the unit hiding, the wreck plot and the terrain view start
// afresh; the deployment window closes and its place is kept in the preferences.
void ResetGameMenus();
