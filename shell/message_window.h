// The small modal message window: three lines and an OK button.
#pragma once

// Plays the sound (0: none) when it opens and waits for OK; width 0 is 300, height 0 is 100.
void ShowMessageWindow(int greyMenus, int width, int height, int sound, const char* line1,
                       const char* line2, const char* line3);
