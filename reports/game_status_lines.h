// The lines of the game status report: time left, mission results, exit percentages,
// occupation minutes, attrition points and each force's table of unit types and values.
#pragma once
#include "reports/report_builders.h"

// Flag bits of the game status report.
constexpr int STATUS_FINAL_RESULTS = 2;  // mission results are judged
constexpr int STATUS_MUSIC = 4;          // the closing music plays

// Fills the lines (from row 0; no title row). Judging the final results marks the objectives
// met now as achieved. Result 0.
int BuildGameStatusLines(int flag, ReportLines* lines);

// Whether the seat may see other forces' tables, ratios and windows: the No Enemy OOB Reports
// preference is off, a replay runs, or the seat is the umpire or a network observer.
bool SeesEnemyReports();
// Whether "w Pistol" follows the names of the pistol-armed types for this force.
bool ShowsPistolSuffix(int force);
