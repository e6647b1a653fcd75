// The report window (Situation, Spot, Support, TRP, Logistics) and the game status report: the
// lines of the engine's builders in a list the player scrolls, acts on, saves and copies.
#pragma once

struct ScrollingList;
struct PortRecord;

// Runs one report window of the kind (8..12); 1 when a setting changed and the caller opens it
// again, else 0.
int ReportWindow(int kind);
// Runs the game status report (flag bit 2 final results, bit 4 the closing music); 1 when its
// height changed and the caller opens it again.
int ShowGameStatusReport(int flag);
// Frees every row of the list and resets its row count, selection and scroll position.
void ClearReportLines(ScrollingList* list);
// The report's title: title text, " - ", the force's colour, a space, the four-digit clock.
void ReportTitle(int kind, int force, char* out);
// The suggested file name: "R Situation Blue0830.txt".
void ReportFileName(int kind, int force, char* out);
// The line menu of the kind at the mouse position: the 1-based choice, or 0.
int ReportLineMenu(int kind, int* choice);
