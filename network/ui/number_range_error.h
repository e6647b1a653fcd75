// The alert of a number typed outside its field's range.
#pragma once

// "Error: Number must be from <low> to <high>" with the alert sound; the map is redrawn, the
// menus stay as they are, and it closes by itself after 3 seconds.
void ShowNumberRangeError(int low, int high);
