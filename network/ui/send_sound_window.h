// The "Send A Sound" window: a sound of the sounds folder played here and on the other
// computers of a network game, and stopped here or everywhere.
#pragma once

struct NetPlayer;

// The list row chosen last; selected again when the window reopens (kept for the run).
extern short g_lastSoundRow;

// With a player the sound goes to that player only, with null to every participant.
void SendSoundWindow(NetPlayer* player);
// Starts the WAVE file at the path relative to the program folder in the background; false
// when it is missing or not a playable WAVE.
bool StartSoundFile(const char* relativePath);
