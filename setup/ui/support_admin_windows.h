// The add dialogs of the umpire's off-map artillery and air support windows.
#pragma once

#include <cstdint>
#include <functional>

#include "toolbox/geometry.h"

struct ArtilleryTypeSummary;
struct AircraftTypeEntry;

// Picks an artillery type (*chosen persists between additions) and adds a battery of it to the
// force: 1 when one was added.
int AddArtilleryTypeDialog(int force, int* chosen, int lastIndex,
                           const ArtilleryTypeSummary* table);
// Picks an aircraft type (*chosen persists) and adds a flight of it with the alert state and
// times given (0 takes the type's default): 1 when one was added.
int AddAirSortieDialog(int force, int* chosen, int lastIndex, const AircraftTypeEntry* table,
                       int alertState, int plannedAlertState, int farMinutes, int nearMinutes);

struct PortRecord;
struct ScrollingList;

// An add dialog's window `width` x `height`: OK (the default item) and Cancel at the rectangles
// and the prompt at the top; not shown. Null when it cannot be made.
PortRecord* NewAddDialog(int width, int height, const ShortRect& ok, const ShortRect& cancel,
                         const char* prompt);
// Shows the add dialog and takes its hits until Cancel, Escape or a network message (false) or
// until `accepts` accepts one (true); then disposes of it, the port current before it (saved)
// current again.
bool RunAddDialog(PortRecord* d, PortRecord* saved,
                  const std::function<bool(int index, std::int32_t id)>& accepts);

// What the umpire's off-map artillery and air support windows share: the map's plotted support
// hidden while one is open, a list of the force's batteries or flights with Add Unit and Delete
// Unit, the force's chance fields accepted on closing, and the loop that takes the hits. Each
// window's items and what they do are its own.
struct SupportAdminWindow {
  enum : int { kAddUnit = 302, kDeleteUnit = 303, kList = 313 };

  explicit SupportAdminWindow(int force) : force(force) {}
  virtual ~SupportAdminWindow() = default;
  // Makes and runs the window until it is closed; false when it could not be made.
  bool Run();

  // Makes the window and its items (d and list, the list filled); null when it cannot be made.
  virtual PortRecord* Make() = 0;
  // Make's start: the window titled with what it holds and the force's colour, `height` high,
  // as the current port, with the list of records; null when it cannot be made.
  PortRecord* MakeFrame(const char* what, int height);
  // Once the window is shown: its first record selected, when it has one.
  virtual void SelectFirst() = 0;
  // At the start of every pass of the loop.
  virtual void EachPass() {}
  // A close box or Escape: true when the chance fields are accepted and the window closes.
  virtual bool CloseAccepted() = 0;
  // The window's own items: false when the hit is none of them.
  virtual bool OwnHit(int hit) = 0;
  // After an arrow key has moved the list's selection.
  virtual void SelectionMoved() {}
  virtual void DeleteSelected() = 0;
  virtual void Add() = 0;
  // When the loop has ended: the chance fields kept in the force.
  virtual void KeepChances() = 0;
  // Before the window closes, once the plotted support is back.
  virtual void BeforeClose() {}

  PortRecord* d = nullptr;
  ScrollingList* list = nullptr;
  int force;
  int chosen = 0;  // the type last chosen in the add dialog
};
