// The replay window of the orders phase.
#pragma once

struct PortRecord;

// The replay window's port (window kind 402), or null.
extern PortRecord* g_replayWindow;

void HandleReplayWindowClick();
void RedrawReplayWindow();
void CloseReplayWindow();
// Opens the replay window and shows every force's placed units, without fog of war.
void StartGameReplay();
