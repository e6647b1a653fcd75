// The Situation Map window (the whole map in small, modeless) and the Map Legend viewer.
#pragma once
#include <string>
#include <vector>

#include "toolbox/geometry.h"

struct PortRecord;
struct ScrollingList;

// The Situation Map window (window kind 401), or null; its scale (map units to its pixels).
extern PortRecord* g_situationMapWindow;
extern float g_situationMapScale;

// Opens the Situation Map (only when the map is larger than the screen), or closes it when open.
void ShowSituationMap();
// Paints the window for its update event.
void PaintSituationMapWindow();
// Draws the whole map surface stretched into the window, its grid and the visible units.
void DrawSituationMap();
// Keeps the window's screen top-left for its next opening (saved with the preferences).
void KeepSituationMapPos(PackedPoint topLeft);
// Closes the open window, unchecks its Map menu item and keeps its place for the next opening.
void CloseSituationMapWindow();
// The same, then redraws the map window.
void CloseSituationMap();

// The modal Map Legend window of the map's legend text file.
void ShowMapLegend();
// Reads the map's legend file: at most its first 20000 bytes, line feeds dropped. False after the
// alert when the file is missing.
bool ReadMapLegend(std::string* text);
// Breaks the legend text into list rows: at carriage returns, and once a row holds 69
// characters at the next carriage return, line feed, space or '/'. Rows are cut at 255
// characters.
std::vector<std::string> WrapLegendText(const char* text, std::size_t length);
