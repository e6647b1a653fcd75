// Clicks and plain keys on the map window: selection, placement, the stack picker, the modal
// pickers of a unit or a map point, key and hand scrolling.
#pragma once

#include "toolbox/geometry.h"

struct PortRecord;
struct UnitRecord;

// Map units one arrow key scrolls sideways and up or down.
constexpr int KEY_SCROLL_STEP_H = 128;
constexpr int KEY_SCROLL_STEP_V = 80;

// A click in the map window's content.
void MapContentClick();
// A key without Control in the map window; 1 when it was used.
int HandlePlainKey(int character);
// The arrow keys scroll the view; '*', '+', '/' and '=' only take the range circle off.
void ScrollMapByKey(int key);
// Drags the map by hand (cursor 11775) until the space key ends it.
void HandScroll();
// Validates the square round the range circle so that a pending paint keeps it on show.
void ValidateRangeCircleSquare(PackedPoint centre, std::int32_t squaredRadius);

// The mouse point of the current event in the main window's map coordinates.
PackedPoint EventMapPoint();
// The unit under the mouse; a stack of two or more is spread out to pick from (stacked = 1).
UnitRecord* UnitUnderCursor(int* stacked);
// Spreads the stack under the mouse out in a box and waits for a click on one of them.
UnitRecord* PickFromStack();
// Shift-click on the map: toggles an own unit's selection.
void ShiftClickOnMap();
// Tracks a rubber band from the click and selects the ordering force's units inside it.
void RubberBandSelect();
// Tracks an inverted rectangle from `start` (screen) while the left button is held; the
// rectangle in the port's local coordinates. 0 when it stayed a point or a network message
// ended it, else 1.
int TrackRubberBand(ShortRect* out, PackedPoint start, PortRecord* port);
// What the next step of a drag with the left button held brought.
enum DragStep { DRAG_RELEASED, DRAG_MOVED, DRAG_NETWORK_MESSAGE, DRAG_TIME };
// Waits for the next step of a drag in the current port: a mouse move with its point in the
// port's local coordinates, the button's release, or in a network game a pending
// message. The network is served meanwhile; a paint waits for the drag's end, as do the
// messages that are not input (a close request), and other input is dropped (NextHeldMouse).
// With `until` (a time of pf::Milliseconds) the wait also ends at that time with the button
// still held: DRAG_TIME, the cursor's point in *local.
DragStep NextDragStep(PackedPoint* local, const std::uint32_t* until = nullptr);
// Places the selected units at the map point during set-up (or with umpire tools), in list
// order until one is refused; otherwise only deselects.
void PlaceSelectedUnitsAt(int force, PackedPoint point);
// Waits for a click on a unit (the main map or the deployment window); null with cancelled = 1
// for a key, null without it for a click on no unit. *outWindow: the window the unit was picked
// in. The outputs of these picks (cancelled, outWindow, out, stacked) may be left null.
UnitRecord* PickUnitByClick(PortRecord* window, int hide, int* cancelled, int promptOffset,
                            PortRecord** outWindow);
// The same wait under the message lines the caller has set: they stay while it waits and are
// cleared when it ends.
UnitRecord* PickUnitUnderPrompt(int* cancelled, PortRecord** outWindow);
// The same wait for a click on a unit of the main map only, without a prompt; keys with Control
// are ignored.
UnitRecord* PickUnitOnMainMap(PortRecord* window, int hide, int* cancelled);
// Waits for a click on the map inside the inner map rectangle: 1 with the point, 0 cancelled.
int PickMapPoint(PackedPoint* out, int cursor);
