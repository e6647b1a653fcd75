// The unit orders window: its layout, its state while open and the commands of its items.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct PortRecord;
struct UnitRecord;

// Window state while the window is open.
extern std::uint8_t g_ordersWindowRunning;
extern int g_newWaypointDirection;  // ORDER_MOVE or ORDER_MOVE_REVERSE
extern int g_newWaypointMode;
extern int g_lastClickAddedWaypoint;
extern int g_loadAvailable;
extern int g_unloadAvailable;
extern int g_towShown;
extern int g_releaseShown;
extern int g_pasteAvailable;
extern int g_appendPaste;
extern std::int16_t g_breachOrdered;
extern double g_orderedRangeMeters;
extern std::int16_t g_predictedFacing;
extern std::int16_t g_predictedPosture;
extern ShortRect g_orderCountRect;
extern ShortRect g_rangeThumbRect;

// --- Layout (unit_orders_layout.cpp).
// The window for the unit, its items shown by the unit's kind; null (and a quit requested) when
// it cannot be made.
PortRecord* BuildUnitOrdersWindow(UnitRecord* unit);
// The engineering rows applied again to the window's unit.
void RefreshEngineeringButtons();
// Range thumb, posture icons for the predicted facing and the frame round the predicted posture.
void DrawOrdersPreview();
// The state pictures of the rules-of-engagement and target-priority items for the unit.
void UpdateFireControlStates(UnitRecord* unit);
// Left edge of the range track's scale in the window.
int RangeScaleLeft();

// --- The window (unit_orders_window.cpp).
void AddWaypointAtClick();
void SwitchOrdersWindowUnit();
int OrdersWindowKey(int character);
void PredictQueueEnd(UnitRecord* unit, int invalidate);
void CloseOrdersWindow();
// Called after every change to a unit's queue: with the unit in the open window, its entry count
// and the engineering buttons that depend on the queue are shown afresh.
void ShowOrderCount(UnitRecord* unit);
int ClickHitsOwnUnit(int force, PackedPoint point);
void ChangeAltitude(int popup);
void SetMoveDirection(int kind);
void ShowRangeCircles();
// Tells the player that the rules dropped the unit's orders at a step it cannot take (reason
// ORDERS_STOPPED_*): over its open orders window an alert, the window drawn again after it;
// otherwise the status lines.
void ShowOrdersStopped(UnitRecord* unit, int reason);
// Tells, on the second message line, which units the last combat phase stopped and why.
void ShowKeptOrdersStops(UnitRecord* const* units, const int* reasons, int count);

// Waits until the left button is up, resting; what was drawn while it is held is on show, and a
// paint left waiting comes after the release.
void WaitForMouseUp();

// --- The engagement range control (range_control.cpp).
void SetRangeSlider(double delta, int unused, int step);
void TrackRangeSlider();
double DragRangeThumb(PackedPoint start);
// Items 33, 34, 50 and 59.
void RangeItemCommand(int id);

// --- The route on the map (route_demo.cpp, waypoint_times.cpp).
// A copy of the unit follows its queue until it ends or a click or key stops it; the bar is
// held greyed meanwhile, so that no menu item is taken for the click that stops it.
UnitRecord* RunRouteDemo(UnitRecord* unit);
void ShowWaypointTimes(UnitRecord* unit);
// The label box of a waypoint time: text width + 10 pixels wide, 20 to 6 pixels above the
// point, kept 2 pixels inside the map's edges.
ShortRect WaypointLabelBox(PackedPoint point, int textWidth);

// --- The Name Unit dialog (name_unit_dialog.cpp).
void NameUnitDialog(UnitRecord* unit, PackedPoint position);
// Puts a terminating zero at maxLength when none lies before it.
void TerminateString(char* text, int maxLength);
