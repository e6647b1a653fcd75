// File > Load Scenario: the scenario file asked of the player and loaded, with the wait cursor
// and the alerts of a refused file or map.
#pragma once

// With useLast 0 the user picks the file, which becomes g_scenarioFileSpec; with 1 that file is
// loaded again. On failure g_scenarioModule stays null.
void LoadScenario(int useLast);
