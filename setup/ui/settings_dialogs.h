// The small dialogs behind the Options items that change one setting of the running game:
// combat display delay, fog of war, orders time limit, password, entry times of follow-on
// groups, exit goals, game length and supply; and the game clock of More Options.
#pragma once

void CombatSpeedDialog();
void FogOfWarDialog();
void OrdersTimeLimitDialog();
void ChangePasswordCommand();
void ChangeEntryTimeDialog(int force);
void ExitGoalDialog(int force);
void GameLengthDialog();
void SupplyDialog(int force);
// More Options: 1, 2 or 3 for its three buttons, 0 when closed.
int MoreOptionsDialog();
// Changes the displayed clock time (the game clock itself runs on).
void GameClockDialog();
