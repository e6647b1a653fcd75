// File > Load Scenario: the scenario file asked of the player and loaded, with the wait cursor
// and the alerts of a refused file or map.
#pragma once

#include <string>

// With useLast 0 the user picks the file, which becomes g_scenarioFileSpec; with 1 that file is
// loaded again. On failure g_scenarioModule stays null.
void LoadScenario(int useLast);

// Why a scenario file could not be opened, in a player's words: the module reader's reason speaks
// of PE modules and resources, which tell a player nothing about the file.
std::string ScenarioRefusalReason(const std::string& why);
