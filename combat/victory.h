// Victory checks and force strength.
#pragma once

// The end-of-minute victory test; may end the game.
void CheckVictoryConditions();
// Recounts every force's strength (with the flag also the start values).
void RecountForceStrength(int setStart);
