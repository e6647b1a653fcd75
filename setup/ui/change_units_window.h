// The umpire's Change Units & Weapons window: every unit of one type (of the force, of the
// selection, or the one selected unit) becomes another type, or one weapon is exchanged for an
// equivalent.
#pragma once

struct PortRecord;

// Opens the window in the mode the selection gives (one unit, several, none), then deselects.
void OpenChangeUnitsWindow(int force);
// The modal window (mode: CHANGE_ONE_UNIT, CHANGE_SELECTED_UNITS, CHANGE_WHOLE_FORCE).
void ChangeUnitsWindow(int force, int mode);
// The nation-based small-arms exchange dialog.
void EasySmallArmsChange(int force, int mode);
