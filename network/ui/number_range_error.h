// The alert of a number typed outside its field's range.
#pragma once

// "Error: Number must be from <low> to <high>" with the alert sound; returns when it is closed.
void ShowNumberRangeError(int low, int high);
