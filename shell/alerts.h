// Alerts and waits: one- and two-button alerts with their time-outs, the memory alert, the wait
// for a click or key, the popup menu at the mouse, dialog list scrolling, the menu item test and
// the map-point read-out.
#pragma once
#include <cstdint>

#include "toolbox/geometry.h"

struct UnitRecord;
struct ScrollingList;

constexpr int ALERT_DEFAULT_WIDTH = 240;
constexpr int ALERT_DEFAULT_HEIGHT = 138;
constexpr int ALERT_TIMED_OUT = 99;

// One-button alert: width 0 means 240, height 0 means 138, sound 0 none; the text is string
// text base + offset when offset is non-zero, else the given text. In network games it closes
// itself after 5 seconds. A waiting network message ends it, unless it was shown from a dialog
// that lets the message wait: then it rests as that dialog does (every alert here does so).
void ShowAlert(int greyMenus, int redrawMap, int width, int height, int soundId, int textBase,
               int textOffset, const char* text);
// The same closing after `seconds` (0: never) in any game mode; without a sound the click sound
// plays twice.
void ShowAlertWithTimeout(int greyMenus, int redrawMap, int width, int height, int soundId,
                          int textBase, int textOffset, const char* text, int seconds);
// Two buttons: 1 or 2 for the button chosen; 99 when it timed out in a network game, when a
// network message arrived and giving way was asked, or when it could not be made. Without
// giving way a waiting message stays stored, unread, until the alert has been answered.
int ShowTwoButtonAlert(int netTimeoutSeconds, int soundId, int greyMenus, int giveWay, int width,
                       int height, const char* text, const char* button1, const char* button2);
// "Memory Allocation Error!" with Quit and Continue: 1 Quit (after RequestQuit), 2 Continue.
int MemoryErrorAlert();
// Waits for a click or a key, or until the ticks (0: no limit) have passed; with cue a click
// sound and a cursor say that the game waits. The bar is held greyed meanwhile (ClickWaitHold):
// a menu item chosen would otherwise end the wait as a click and be lost.
void WaitForUserOrTimeout(int ticks, int cue);
// Items 1..count from 64-byte texts at the event's screen point; bit n greys item n + 1. The
// item chosen, or 0.
int ShowPopupMenu(int count, const char (*texts)[64], int disabledBits);
// Scrolling of a dialog's list for an arrow or wheel pseudo-hit: by the page when one is given,
// else one row for the arrows and three for the wheel. 2 for Escape, 3 for a control-click.
int ScrollListForEvent(ScrollingList* list, int hitCode, int pageRows);
// 1 when the menu's title or the item is greyed or disabled, or the menu is none of the nine.
int IsMenuItemDisabled(int menu, int item);
// Message line 1 shows the UTM reference, high-ground bit and terrain of the map point; line 2
// shows `line2` (empty when none is given).
void ShowPointReadout(PackedPoint point, const char* line2 = "");
// The map point of the last read-out.
extern PackedPoint g_readoutPoint;

// Lets the program rest until input comes when nothing is waiting; with a deadline pending it
// never waits longer than a moment, and in network games also data on a connection ends the
// wait, which never lasts longer than a quarter of a second, so that the transport keeps being
// served. Every rest keeps the clocks on show going (WakeForClocksOnShow).
void IdleUntilInput(int deadlinePending);
// The rest of IdleUntilInput(0) for a loop that has something of its own due after `ticks` more
// ticks of 1/60 second (0: nothing): the wait also ends then.
void IdleUntilInputOrTicks(std::uint32_t ticks);
// The same rest for a loop that leaves a paint pending until it ends (it has drawn over a window
// that is painted afterwards): the frame as drawn is shown and the pending paint ends no wait.
void IdleWithPaintPending();
// What every loop a player waits in does before it rests (the rests above, and through the
// program's idle work the toolbox's and the platform's loops): the countdown of a timed orders
// phase is drawn as it stands and the rest asked to end by its next second, so that it goes on
// whatever loop the player is in; in network games the rest also ends in time for the network's
// own clocks (a newcomer's time to answer), which are looked at a few times a second.
void WakeForClocksOnShow();
// The network's part of it alone.
void WakeForNetworkClocks();

// The two status lines of a unit.
void ShowUnitStatusLine(int clickToContinue, UnitRecord* unit, int full);
