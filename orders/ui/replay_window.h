// The replay of a game from its automatic saves: the "Game Replay" window and the phase the main
// loop runs in place of the orders phase while a replay is on.
#pragma once
#include <cstdint>

struct FileSpec;
struct PortRecord;

// The replay window's port (window kind 402), or null.
extern PortRecord* g_replayWindow;
// The window's requests: a rewind to the first replayed turn, and "Pause at end of each minute.".
extern std::int16_t g_replayRewind;
extern std::int16_t g_replayPauseEachMinute;

// Opens the replay window and shows every force's placed units, without fog of war.
void StartGameReplay();
// The view of a replay after each load: no fog of war, every placed unit visible.
void PrepareReplayView();
void OpenReplayWindow();
void CloseReplayWindow();
void RedrawReplayWindow();
// A mouse-down in the window (routed by the dispatch).
void HandleReplayWindowClick();
// The window's play/pause button and texts as the replay stands.
void ShowReplayTimeAndTurn();
// The window's time and turn texts.
void ShowReplayClock();

// Loads the first automatic save of the next five turns (the first replayed turn after a rewind)
// found in the folder of the last saved game; the load's result, 0 when none is found. A save
// that does not read leaves the game as it was.
int LoadNextAutosave();
// 0 when a file in the given folder matches the given name pattern ("*" standing for any
// characters; the first in ascending name order), its name then written over the pattern; 1 when
// none does.
int FindAutosaveFile(FileSpec* file);
