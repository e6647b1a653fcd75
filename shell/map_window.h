// The map window: the map surface (the whole map with its objects and overlays, never the units),
// the composite redraw of the visible part with the units each viewer may see, the fog-of-war
// refresh and the no-map sign.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/color.h"
#include "toolbox/files.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

struct UnitRecord;

// The visible part of the map in map units; the main window's logical origin is its top-left.
extern ShortRect g_viewRect;
// A map picture has been copied into the map surface.
extern std::int16_t g_mapLoaded;
// The window shows black instead of the map (before a game, while the network pauses), with the
// red no-map sign when asked.
extern int g_mapBlanked;
extern std::int16_t g_showNoMapSign;
// Set by the main window's procedure while a redraw answers a paint message.
extern int g_inPaintMessage;

// View options (the Map menu and Plotting Options switch them).
extern int g_terrainAnalysisView;
extern int g_viewTerrain;
extern int g_overlayShown;
extern FileSpec g_overlayPictureSpec;  // empty name: no overlay picture chosen
extern int g_placeNamesShown;
extern int g_gridOption;  // 0 off, 1 lines, 2 lines with coordinates
extern int g_plotWrecks;
// Plot Unit Names has one setting, g_plotUnitNames (0 none, 1 names, 2 PINs; kept in saved
// games), which the map's labels and the Plotting menu's tick both show. The combat phase alone
// takes the labels off the map while it runs, and its tick with them outside a replay (a
// replay's combat leaves the tick as it is); the setting itself stays as the player chose it.
enum class UnitLabelsHidden { kNo, kByCombat, kByReplayedCombat };
extern UnitLabelsHidden g_unitLabelsHidden;
// The labels the map draws now: the setting, or 0 while the combat phase hides them.
int UnitLabelMode();
// Whether the Plotting menu ticks Plot Unit Names now.
bool PlotUnitNamesTicked();
extern int g_frameOwnUnits;
// A unit every redraw frames afterwards in the highlight style, or null.
extern UnitRecord* g_highlightUnit;

// Rebuilds the map surface: the picture (or the terrain analysis) with scenario art, overlay
// picture, works, wrecks and smoke, and place names when the grid is off. Nothing without a
// surface. Callers follow it with DrawMapOverlays.
void RenderMapOffscreen();
// Copies the map picture into the map surface; the surface keeps its content when the picture
// cannot be read (reported once per map), and g_mapLoaded is set in every case.
void LoadMapPicture();
// Paints the terrain of every grid cell as a coloured 10 x 10 square.
void DrawTerrainAnalysis();
// Draws the chosen overlay picture over the map surface with its white transparent.
void DrawOverlayPicture();
// Copies the source area onto the destination; source pixels of the key colour leave the
// destination as it was.
void TransparentBlit(DeviceContext dest, int x, int y, int width, int height, DeviceContext source,
                     int sx, int sy, int sourceWidth, int sourceHeight, pf::ColorRef key);
// The composite redraw of the main window.
void RedrawMapWindow();

// The marks a window draws on the map while it is open (the green frame round an item or an
// obstacle, the reference point being set). The hold draws its mark at once, and every redraw of
// the map, whole or in part, draws the held marks again over the units, in the order they were
// taken, until the hold ends: a dialog or alert opened inside the window redraws the map as it
// ends and the mark stays. The window ends its hold before its closing redraw, which then wipes
// the mark; the hold ends with its scope at the latest. `draw` draws into the port it is given,
// the main window, and reads what it draws from the window's current state at every call.
class MapMarkHold {
 public:
  explicit MapMarkHold(std::function<void(PortRecord*)> draw);
  ~MapMarkHold();
  MapMarkHold(const MapMarkHold&) = delete;
  MapMarkHold& operator=(const MapMarkHold&) = delete;
  void End();

 private:
  std::function<void(PortRecord*)> draw_;
  bool held_ = false;
  friend void DrawHeldMapMarks(PortRecord* map);
};
// Draws every held mark into the map's port (the map redraw calls it).
void DrawHeldMapMarks(PortRecord* map);
// The red circle and slash centred in the visible map.
void DrawNoMapSign();
// Recomputes which units and works this seat sees, rebuilds the map and redraws everything.
void RefreshPlayerView();
// Marks the map picture as worth reporting again when it fails (a new map was taken).
void ResetMapPictureReport();
// Inverts the map rectangle three times on and off, `delay` ticks each way.
void FlashMarkerRect(const ShortRect& rect, int delay);
