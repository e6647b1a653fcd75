// The Weapon Data Base window: the nation-filtered weapon list, and for the selected weapon its
// useful ranges, anti-armour effect, reference rows (or the STANAG view), note, id and photo.
#pragma once
#include "reports/ui/reference_window_parts.h"

struct PortRecord;

constexpr int ITEM_STANAG_VIEW = 223;

// Runs the window on the weapon (0: none; a negative id is taken as its absolute value) until
// it is closed: 0, or -999 when the caller must close its own windows too.
int RunWeaponDataBaseWindow(int weaponId);
// Makes every item of the window for the state; with a weapon id its row becomes the selected
// and first visible row. 1 when an array cannot be allocated (no items made).
int DrawWeaponDataPanel(int height, int width, PortRecord* dialog, ReferenceListState* state,
                        int weaponId);
