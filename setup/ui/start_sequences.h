// The start sequence of each game mode: who sets up first, what each side sees meanwhile, the
// passwords, each side's set-up and follow-on forces and, in hot seat, each side's first orders.
#pragma once

// 0 when the game is ready for its first orders phase, 1 when a new game or quit was requested.
int StartSolitaireGame();
int StartHotSeatGame();
int StartNetworkOrMailGame();
// Asks the side for the password that will guard its orders (masked; empty for none).
void ForcePasswordDialog(int force);
// The first orders of one side in a hot-seat game, until the side ends them.
void RunForceOrdersLoop(int force);
