// The "Change Air Support" window: a force's flights, their alert states and response times,
// and the force's chances of unplanned air support.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "combat/air_strikes.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "orders/air_sortie_rows.h"
#include "setup/seat.h"
#include "setup/support_admin.h"
#include "setup/ui/support_admin_windows.h"
#include "setup/ui/tool_dialog_parts.h"
#include "setup/ui/umpire_tool_windows.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/event_record.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"

using namespace tooldlg;

namespace {

enum : int {
  kChanceModern = 304,
  kFarTime = 305,
  kNearTime = 306,
  kNearAlert = 307,
  kFarAlert = 308,
  kGroundAlert = 309,
  kChanceWw2 = 314,
};

// The radio buttons and the alert states they stand for.
constexpr int kAlertButtons[3][2] = {
    {kNearAlert, AIR_ON_AIR_ALERT}, {kFarAlert, AIR_ALERT_DELAYED}, {kGroundAlert, AIR_ON_GROUND_ALERT}};

// One open window for one force. List rows count from 0 and flights from 1, so row n is flight n +
// 1, and shown records which flight the fields were last filled from. The aircraft table belongs
// to the window and is freed with it.
struct Window : SupportAdminWindow {
  explicit Window(int force)
      : SupportAdminWindow(force), table(LoadAircraftTypeList(0, &lastIndex)) {}
  ~Window() override { delete[] table; }
  PortRecord* Make() override;
  void SelectFirst() override;
  // The selected flight's fields follow the selection at the start of every pass.
  void EachPass() override { FollowSelection(); }
  void FollowSelection();
  bool CloseAccepted() override;
  bool OwnHit(int hit) override;
  void DeleteSelected() override;
  void Add() override;
  void KeepChances() override;
  void BeforeClose() override { RenumberForceSorties(force); }

  // Must stay declared before table. Members are initialised in declaration order, so the 0 is
  // stored first and LoadAircraftTypeList then writes the last index through the pointer; the
  // other way round the 0 would wipe that result.
  int lastIndex = 0;
  AircraftTypeEntry* table = nullptr;
  int shown = 0;  // list index of the flight in the fields, 0 none
};

// Renumbers the flights first, then numbers the texts in chain order from 1, so row 0 reads as
// flight 1. A force without flights gives an empty vector.
std::vector<std::string> SortieRows(int force) {
  RenumberForceSorties(force);
  std::vector<std::string> rows;
  int k = 0;
  for (const AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next) {
    rows.push_back(FormatAdminSortieRow(++k, s));
  }
  return rows;
}

// A null flight switches the three buttons off and puts 0 in both times, the state
// AlertFieldsClear looks for. The far field shows the ground alert minutes and the near field the
// air alert minutes.
void ShowSortieAlertFields(PortRecord* d, const AirSortieRecord* s) {
  for (const auto& b : kAlertButtons) {
    SetItemValue(d, b[0], 0, s != nullptr && s->alertState == b[1] ? 1 : 0);
  }
  SetFieldNumber(d, kFarTime, s != nullptr ? s->groundAlertMinutes : 0);
  SetFieldNumber(d, kNearTime, s != nullptr ? s->airAlertMinutes : 0);
  DrawMockDialog(d, 0);
}

int ChosenAlertState(PortRecord* d) {
  for (const auto& b : kAlertButtons) {
    if (GetItemValue(d, b[0], 0) != 0) return b[1];
  }
  return 0;
}

void RedrawList(const Window& w) {
  if (DialogItem* item = FindDialogItem(w.d, Window::kList)) DrawDialogItem(w.d, item);
}

void RewriteRow(Window& w, int row, const AirSortieRecord* s) {
  SetListRow(FormatAdminSortieRow(row + 1, s).c_str(), row, w.list, nullptr, 0, 0);
  RedrawList(w);
}

// True when no radio button is on and both time fields read "0", as a cleared pass leaves them.
bool AlertFieldsClear(PortRecord* d) {
  for (const auto& b : kAlertButtons) {
    if (GetItemValue(d, b[0], 0) != 0) return false;
  }
  for (int id : {kFarTime, kNearTime}) {
    char text[256] = {};
    GetItemText(d, id, 0, text);
    if (std::string(text) != "0") return false;
  }
  return true;
}

void Window::FollowSelection() {
  const int row = SelectedRow(list);
  if (row < 0) {
    // With no flight selected nothing the fields hold is kept, whatever was typed into them;
    // they are drawn again only when they changed.
    shown = 0;
    if (!AlertFieldsClear(d)) ShowSortieAlertFields(d, nullptr);
    return;
  }
  // The fields already belong to this flight, so they are left alone; filling them again on each
  // pass would overwrite a number while it is being typed.
  if (row + 1 == shown) return;
  shown = row + 1;
  ShowSortieAlertFields(d, FindAirSortie(force, row + 1));
}

PortRecord* Window::Make() {
  Window& w = *this;
  if (MakeFrame("Change Air Support", 338) == nullptr) return nullptr;
  PushButton(d, kAddUnit, "Add Unit", R(258, 176, 328, 196));
  PushButton(d, kDeleteUnit, "Delete Unit", R(336, 176, 406, 196));
  Label(d, 10, 200, 120, "All units");
  NumberField(d, kChanceModern, 10, 218, 40, 233, 3, g_forces[w.force].randomSortieChanceA);
  Label(d, 45, 218, 410, "Contemporary: Enter [0..25] percent chance of unplanned support.");
  NumberField(d, kChanceWw2, 10, 238, 40, 253, 3, g_forces[w.force].randomSortieChanceB);
  Label(d, 45, 238, 410, "World War II: Enter [0..25] percent chance of unplanned support.");
  Label(d, 10, 260, 120, "Selected unit");
  PictureToggle(d, kNearAlert, 10, 280, "On air alert - near", 0, true);
  PictureToggle(d, kFarAlert, 10, 298, "On air alert - far", 0, true);
  PictureToggle(d, kGroundAlert, 10, 316, "On ground alert - far", 0, true);
  NumberField(d, kNearTime, 180, 280, 215, 295, 3, 0);
  Label(d, 220, 280, 410, "Response Time - near (0..120 min)");
  NumberField(d, kFarTime, 180, 300, 215, 315, 3, 0);
  Label(d, 220, 300, 410, "Response Time - far (0..120 min)");
  FillRows(w.list, SortieRows(w.force));
  if (g_forces[force].airSorties != nullptr) {
    // SelectFirst will select row 0, so its flight is put in the fields now and shown is set to
    // match; the first pass then finds nothing to do.
    shown = 1;
    ShowSortieAlertFields(d, FindAirSortie(force, 1));
  }
  return d;
}

void Window::SelectFirst() {
  if (g_forces[force].airSorties == nullptr) return;
  SetListSelection(1, 0, list);
  RedrawList(*this);
}

// The record decides what the fields end up showing: the typed times go to ChangeAirSortie, and
// the fields are then compared with what the record holds. The list row is rewritten last so that
// it prints the times as stored.
void TimesChanged(Window& w) {
  const int row = SelectedRow(w.list);
  AirSortieRecord* s = row >= 0 ? FindAirSortie(w.force, row + 1) : nullptr;
  if (s == nullptr) return;
  ChangeAirSortie(s, 0, FieldNumber(w.d, kFarTime), FieldNumber(w.d, kNearTime));
  // Out-of-range times are corrected in the fields without a word.
  if (FieldNumber(w.d, kFarTime) != s->groundAlertMinutes) {
    SetFieldNumber(w.d, kFarTime, s->groundAlertMinutes);
  }
  if (FieldNumber(w.d, kNearTime) != s->airAlertMinutes) {
    SetFieldNumber(w.d, kNearTime, s->airAlertMinutes);
  }
  RewriteRow(w, row, s);
}

void AlertChosen(Window& w, int button) {
  AirSortieRecord* s = w.shown != 0 ? FindAirSortie(w.force, w.shown) : nullptr;
  if (s == nullptr) return;
  // The button is switched on before ChosenAlertState runs, because the new state is read back
  // from the buttons and not from the hit itself.
  ChooseOne(w.d, kNearAlert, kGroundAlert, button);
  ChangeAirSortie(s, ChosenAlertState(w.d), FieldNumber(w.d, kFarTime),
                  FieldNumber(w.d, kNearTime));
  RewriteRow(w, w.shown - 1, s);
}

bool Window::OwnHit(int hit) {
  if (hit == kFarTime || hit == kNearTime) {
    TimesChanged(*this);
  } else if (hit == kNearAlert || hit == kFarAlert || hit == kGroundAlert) {
    AlertChosen(*this, hit);
  } else {
    return false;
  }
  return true;
}

void Window::DeleteSelected() {
  Window& w = *this;
  w.d->focusedEditItem = nullptr;
  const int row = SelectedRow(w.list);
  if (row < 0) return;
  // Deletion goes by number, so the flights are numbered afresh before the row's position plus one
  // is used to name the flight.
  RenumberForceSorties(w.force);
  DeleteAirSortieFromList(w.force, row + 1);
  const std::vector<std::string> rows = SortieRows(w.force);
  FillRows(w.list, rows);
  // Forgetting the shown flight makes FollowSelection fill the fields again. After deleting row 1
  // of three, the old third flight moves into row 1 as number 2, the number the deleted one had,
  // and without this line the early return would leave the deleted flight's values standing.
  w.shown = 0;
  if (!rows.empty()) {
    // The row after the deleted one takes its place, or the selection moves up if the last was
    // deleted. Deleting row 2 of three leaves two rows, and 2 is not below 2, so row 1 is
    // selected.
    SetListSelection(1, row < int(rows.size()) ? row : row - 1, w.list);
    w.FollowSelection();
  } else {
    ClearListSelection(w.list);
    ShowSortieAlertFields(w.d, nullptr);
  }
  ScrollList(1, -1, w.list);
  RedrawList(w);
}

void Window::Add() {
  Window& w = *this;
  // The new flight takes its alert state and times from the fields as they stand, so they are read
  // before the window is hidden and the dialog runs.
  const int far = FieldNumber(w.d, kFarTime);
  const int near = FieldNumber(w.d, kNearTime);
  const int state = ChosenAlertState(w.d);
  w.d->focusedEditItem = nullptr;
  ShowHideWindow(w.d, 0);
  RedrawMapWindow();
  // AddAirSortieDialog remembers the current port on entry, so this window has to be current again
  // after the map is redrawn.
  SetCurrentPort(w.d);
  if (AddAirSortieDialog(w.force, &chosen, w.lastIndex, w.table, state, state, far, near) != 0) {
    const std::vector<std::string> rows = SortieRows(w.force);
    FillRows(w.list, rows);
    SetListSelection(1, int(rows.size()) - 1, w.list);
    ScrollList(1, int(rows.size()), w.list);
  }
  ReshowToolWindow(w.d);
}

// Both chance fields on closing: true when each holds 0..25, else both are corrected with the
// alert.
bool Window::CloseAccepted() {
  Window& w = *this;
  bool ok = true;
  for (int id : {kChanceModern, kChanceWw2}) {
    char text[256] = {};
    GetItemText(w.d, id, 0, text);
    // Empty text, or text that does not start with a number, reads as 0 and passes. The test is on
    // the number as typed, so -5 and 30 both fail it before any clamping.
    const long typed = std::strtol(text, nullptr, 10);
    if (typed < 0 || typed > SUPPORT_CHANCE_MAX) ok = false;
  }
  if (ok) return true;
  for (int id : {kChanceModern, kChanceWw2}) {
    SetFieldNumber(w.d, id, ClampSupportChance(FieldNumber(w.d, id)));
  }
  AlertOverWindow(w.d, kSoundAlert,
            "An unacceptable number was entered for Chance of Unplanned Support.  I have reset "
            "it.");
  return false;
}

// Chance A belongs to the contemporary field and chance B to the World War II field, as in Make.
void Window::KeepChances() {
  g_forces[force].randomSortieChanceA = int16_t(ClampSupportChance(FieldNumber(d, kChanceModern)));
  g_forces[force].randomSortieChanceB = int16_t(ClampSupportChance(FieldNumber(d, kChanceWw2)));
}

}  // namespace

void RunAirSupportAdminWindow(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  Window w(force);
  if (w.table != nullptr) w.Run();
}

// Lets the user choose an entry of table and adds a flight of that type; gives 1 when the flight
// was made and 0 otherwise. chosen is an index from 0 that is read and written, so a type picked
// before a cancel is still there next time. lastIndex is the highest valid index, not a count, and
// must not be negative.
int AddAirSortieDialog(int force, int* chosen, int lastIndex, const AircraftTypeEntry* table,
                       int alertState, int plannedAlertState, int farMinutes, int nearMinutes) {
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewAddDialog(232, 90, R(159, 60, 205, 80), R(100, 60, 150, 80),
                               "Select aircraft type to add.");
  if (d == nullptr) return 0;
  *chosen = std::clamp(*chosen, 0, lastIndex);
  const auto swatchText = [&] {
    return std::to_string(*chosen + 1) + ".  " + AircraftTypeName(table[*chosen]);
  };
  const ShortRect swatch = R(13, 29, 215, 46);
  if (DialogItem* item = AddDialogItem(d, 1, &swatch, swatchText().c_str(), 0, 0, 1, g_black,
                                       ITEM_SUNKEN_FIELD, 200, 0, 10)) {
    item->backColor = pf::MakeColorRef(192, 220, 192);
  }
  SetItemState(d, 200, 0, 1, 1);
  const bool ok = RunAddDialog(d, saved, [&](int index, std::int32_t id) {
    if (id == 1) return true;
    const bool onSwatch = g_lastHitItem != nullptr && g_lastHitItem->id == 200;
    // A control click is placed by the last item hit, as the id alone may not name the swatch. It
    // opens the menu, while a plain click steps to the next type and wraps: with lastIndex 1 the
    // index goes 0, 1, 0.
    if (id == 200 || (index == HIT_CONTROL_CLICK && onSwatch)) {
      if (index == HIT_CONTROL_CLICK) {
        const char names[2][64] = {"Aircraft", "Aircraft WW2"};
        // The menu counts from 1, so a pick of 2 is index 1. A result below 1 or beyond the table
        // leaves the type as it was.
        const int picked = ShowPopupMenu(2, names, 0);
        if (picked >= 1 && picked - 1 <= lastIndex) *chosen = picked - 1;
      } else {
        *chosen = *chosen >= lastIndex ? 0 : *chosen + 1;
      }
      SetItemText(d, 200, 0, swatchText().c_str());
      DrawMockDialog(d, 0);
    }
    return false;
  });
  if (!ok) return 0;
  return AddAdminAirSortie(force, table[*chosen], alertState, plannedAlertState, farMinutes,
                           nearMinutes) != nullptr
             ? 1
             : 0;
}
