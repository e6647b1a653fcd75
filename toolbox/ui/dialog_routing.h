// What the toolbox's dialog step, file dialogs, standard dialogs and outline drags leave to the
// program: the game routes events to its own floating windows, menus and network; the map editor
// to its menus and map. The program installs its routing at start (g_dialogRouting); until then,
// and in a program with no other windows, the base class does the harmless thing: nothing is
// routed, no window is the program's, no code is reported.
#pragma once
#include <cstdint>

#include "platform/ui/window.h"
#include "toolbox/ui/ports.h"

class DialogRouting {
 public:
  virtual ~DialogRouting() = default;
  // Before every step (the orders time-limit box keeps counting under a dialog).
  virtual void DialogStepStarting() {}
  // After an event was fetched: the program's idle work. A nonzero pseudo-hit code is reported
  // by the first step that has no input for the dialog (input at hand is never lost for it); a
  // dialog that goes on after being told rests before it is told again, and one that never gives
  // way is not told (RestWhileMessageWaits). The same work runs at every round of the other
  // loops a player waits in (menus, scroll bars, drags, message boxes, held buttons:
  // pf::LoopIdle), where a nonzero code ends the loop unless the dialog whose input started it
  // lets the message wait.
  virtual int DialogStepIdle() { return 0; }
  // The player's access is blocked (a paused network game's player): no order window takes
  // input (MarkOrderWindow).
  virtual bool PlayerAccessBlocked() { return false; }
  // A menu command chosen while the dialog lets menus run.
  virtual void DialogStepMenuCommand(std::int32_t /*command*/) {}
  // The record of the program's own window a button press in `window` belongs to, or null.
  virtual PortRecord* DialogStepWindowOfPress(pf::Window /*window*/) { return nullptr; }
  // A title-bar drag in another window than the dialog.
  virtual void DialogStepDragWindow(PortRecord* /*window*/) {}
  // A close box in another window than the dialog.
  virtual void DialogStepCloseWindow(PortRecord* /*window*/) {}
  // A content click in another window than the main window: the pseudo-hit code to report for
  // it, or 0.
  virtual int DialogStepContentCode(PortRecord* /*window*/) { return 0; }
  // An update of another window than the main window and the dialog: true when the program
  // painted it or reports it (in `code`, 0 for nothing); false to pass it to its window.
  virtual bool DialogStepUpdateWindow(PortRecord* /*window*/, int* code) {
    *code = 0;
    return false;
  }
  // A key: true when a window of the program other than the dialog took it.
  virtual bool DialogStepKey(int /*character*/) { return false; }
  // The main window must be drawn again (after a step, and after a file dialog closed over it).
  virtual void DialogStepRedrawMainWindow() {}
  // The menus while a file dialog is up, and their state after it.
  virtual void GreyMenusForDialog() {}
  virtual void RestoreMenusAfterDialog() {}
  // The program's floating window of the kind (WINDOW_KIND_...) whose place is kept when the
  // player drags it, or null.
  virtual PortRecord* FloatingWindowOfKind(int /*windowKind*/) { return nullptr; }
};

// The installed routing; never null (the base class until a program installs its own).
extern DialogRouting* g_dialogRouting;
// Installs the routing (null: the base class again), and its idle work as the platform's loop hook.
void InstallDialogRouting(DialogRouting* routing);
