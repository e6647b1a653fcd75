// What the toolbox's dialog step and file dialogs leave to the program: the game routes events
// to its own floating windows, menus and network here. Each program links one definition of
// these (the game this folder's, the map editor its own), so the toolbox's dialogs reach none
// of the game's windows, phases or network in a program that has none of them.
#pragma once
#include <cstdint>

#include "platform/ui/window.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/ports.h"

// The message line of the Communications window.
extern DialogItem* g_commsTextItem;

// Before every step (the orders time-limit box keeps counting under a dialog).
void DialogStepStarting();
// After an event was fetched: the program's idle work. A nonzero pseudo-hit code ends the step
// with that code reported.
int DialogStepIdle();
// A menu command chosen while the dialog lets menus run.
void DialogStepMenuCommand(std::int32_t command);
// The record of the program's own window a button press in `window` belongs to, or null.
PortRecord* DialogStepWindowOfPress(pf::Window window);
// A title-bar drag in another window than the dialog.
void DialogStepDragWindow(PortRecord* window);
// A close box in another window than the dialog.
void DialogStepCloseWindow(PortRecord* window);
// A content click in another window than the main window: the pseudo-hit code to report for
// it, or 0.
int DialogStepContentCode(PortRecord* window);
// An update of another window than the main window and the dialog: true when the program
// painted it or reports it (in `code`, 0 for nothing); false to pass it to its window.
bool DialogStepUpdateWindow(PortRecord* window, int* code);
// A key: true when a window of the program other than the dialog took it.
bool DialogStepKey(int character);
// The main window must be drawn again after the step.
void DialogStepRedrawMainWindow();
// The menus while a file dialog is up, and their state after it.
void GreyMenusForDialog();
void RestoreMenusAfterDialog();

// Typing into the Communications window's message line.
void FloatingTextKey(int character);
