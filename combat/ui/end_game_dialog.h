// The question whether to end the game, with the verdicts on the two sides' missions.
#pragma once

// Lines are string-table ids (0: the line is hidden). The choice 104 "Yes, end the game.",
// 105 "No, continue the game.", 106 "No, and don't ask again.", or 0 when a network message
// closed the window first.
int EndGameDialog(int line1, int line2);
