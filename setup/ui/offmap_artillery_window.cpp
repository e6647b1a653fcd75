// The "Off Map Artillery Support" window: a force's batteries without a unit, their rounds and
// timings, and the force's chance of new ammunition.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "setup/artillery_order.h"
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
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"

using namespace tooldlg;

namespace {

// The gaps at 306, 308 and 310 are the ids of the ammunition labels. The timing ids must stay
// consecutive, as they are reached as kFirstTiming + i for the eight timings.
enum : int {
  kIcm = 305,
  kHe = 307,
  kSmoke = 309,
  kChance = 314,
  kFirstTiming = 320,
  kLastTiming = 327,
};

// The order must match ArtilleryDetails::timing, because one index picks the label, the field and
// the stored value.
constexpr const char* kTimingLabels[8] = {
    "Minimum seconds until first impact",       "Maximum seconds until first impact",
    "Minimum seconds between adjustment rounds", "Maximum seconds between adjustment rounds",
    "Minimum seconds between salvos",           "Maximum seconds between salvos",
    "Minimum seconds to shift fire to TRP",     "Maximum seconds to shift fire to TRP"};

// The window's state over the shared support window: the base keeps the force, the dialog, the
// list and the last chosen type, and this type adds the table of artillery types, which it owns
// and frees. List rows count from 0 while batteries count from 1, so row r always means battery r
// + 1.
struct Window : SupportAdminWindow {
  explicit Window(int force)
      : SupportAdminWindow(force), table(LoadArtilleryTypeList(0, &lastIndex)) {}
  ~Window() override { delete[] table; }
  PortRecord* Make() override;
  void SelectFirst() override;
  bool CloseAccepted() override;
  bool OwnHit(int hit) override;
  // The fields show the battery the arrow keys selected.
  void SelectionMoved() override;
  void DeleteSelected() override;
  void Add() override;
  void KeepChances() override;

  // Must be declared before table. Members are initialised in this order, and loading the table
  // writes the last index here; the other way round, the 0 would overwrite it.
  int lastIndex = 0;
  ArtilleryTypeSummary* table = nullptr;
};

// Tells OwnHit which fields belong to the selected battery. The chance field is not among them, as
// it belongs to the force.
bool IsDetailField(int id) {
  return id == kIcm || id == kHe || id == kSmoke || (id >= kFirstTiming && id <= kLastTiming);
}

std::vector<std::string> BatteryRows(int force) {
  std::vector<std::string> rows;
  // NthOffMapArtillery counts from 1 and gives null past the last battery, which ends the loop.
  for (int n = 1; const ArtilleryRecord* r = NthOffMapArtillery(force, n); ++n) {
    rows.push_back(FormatOffMapArtilleryRow(n, *r));
  }
  return rows;
}

void ShowArtilleryDetails(Window& w, const ArtilleryRecord& r) {
  const ArtilleryDetails details = GetArtilleryDetails(r);
  SetFieldNumber(w.d, kIcm, details.icm);
  SetFieldNumber(w.d, kHe, details.he);
  SetFieldNumber(w.d, kSmoke, details.smoke);
  for (int i = 0; i < 8; ++i) SetFieldNumber(w.d, kFirstTiming + i, details.timing[i]);
  const int type = FindArtilleryType(w.table, w.lastIndex, r.weaponKey);
  // A negative index means that the type is not in the table, so the table must not be read with
  // it. The numbers are already in the fields by then.
  if (type < 0) {
    // A battery of a type the umpire cannot add, such as a scenario's light mortar.
    AlertOverWindow(w.d, kSoundRefusal,
              "Report error code 1123 to software developer.  Save game now and send saved game "
              "file to developer.");
    return;
  }
  // A battery can only be given the kinds of rounds its type carries.
  const int kinds[3][2] = {{kIcm, ATS_ICM}, {kHe, ATS_HE}, {kSmoke, ATS_SMOKE}};
  for (const auto& k : kinds) {
    const int usable = w.table[type].words[k[1]] != 0 ? 1 : 0;
    SetItemState(w.d, k[0], 0, usable, usable);
  }
  DrawMockDialog(w.d, 0);
}

void ShowSelectedDetails(Window& w) {
  const int row = SelectedRow(w.list);
  if (row < 0) return;
  // Row 0 is battery 1. With no row selected, or no battery behind it, the fields stay as they
  // are.
  if (const ArtilleryRecord* r = NthOffMapArtillery(w.force, row + 1)) ShowArtilleryDetails(w, *r);
}

// All eleven fields are stored at once, even when one was typed in. They must therefore be showing
// this very battery, which is why each change of selection fills them anew through
// ShowSelectedDetails.
void ReadArtilleryDetails(Window& w, ArtilleryRecord* r) {
  ArtilleryDetails details;
  details.icm = FieldNumber(w.d, kIcm);
  details.he = FieldNumber(w.d, kHe);
  details.smoke = FieldNumber(w.d, kSmoke);
  for (int i = 0; i < 8; ++i) details.timing[i] = FieldNumber(w.d, kFirstTiming + i);
  StoreArtilleryDetails(details, r);
}

void RedrawList(Window& w) {
  if (DialogItem* item = FindDialogItem(w.d, Window::kList)) DrawDialogItem(w.d, item);
}

// Builds the frame first and gives null when that fails. The fields start at 0 and get real
// numbers only when SelectFirst or a later selection shows a battery.
PortRecord* Window::Make() {
  Window& w = *this;
  if (MakeFrame("Off Map Artillery Support", 460) == nullptr) return nullptr;
  // Starts with the force's present chance. The force's own value changes only in KeepChances.
  NumberField(d, kChance, 10, 180, 47, 195, 3, g_forces[w.force].resupplyChance);
  Label(d, 52, 180, 300, "[0..25] Chance of New Ammo.");
  PushButton(d, kAddUnit, "Add Unit", R(258, 210, 328, 230));
  PushButton(d, kDeleteUnit, "Delete Unit", R(336, 210, 406, 230));
  Label(d, 10, 210, 120, "Ammunition:");
  const struct {
    int id;
    int labelId;
    const char* label;
  } ammo[3] = {{kIcm, 306, "ICM"}, {kHe, 308, "HE"}, {kSmoke, 310, "Smoke"}};
  for (int i = 0; i < 3; ++i) {
    const int top = 228 + 18 * i;
    NumberField(d, ammo[i].id, 10, top, 67, top + 15, 5, 0);
    const ShortRect r = R(72, top, 200, top + 15);
    // These labels carry ids of their own, which the Label helper takes no argument for.
    AddDialogItem(d, 1, &r, ammo[i].label, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT,
                  ammo[i].labelId, 1, 10);
  }
  Label(d, 10, 284, 120, "Details:");
  for (int i = 0; i < 8; ++i) {
    const int top = 302 + 18 * i;
    NumberField(d, kFirstTiming + i, 10, top, 67, top + 15, 5, 0);
    Label(d, 72, top, 400, kTimingLabels[i]);
  }
  FillRows(w.list, BatteryRows(w.force));
  return d;
}

void Window::SelectFirst() {
  // A force without batteries opens with nothing selected.
  if (NthOffMapArtillery(force, 1) == nullptr) return;
  SetListSelection(1, 0, list);
  ShowSelectedDetails(*this);
  RedrawList(*this);
}

// Takes the hits on the battery fields and the list, and returns false for the rest, the chance
// field included, so that the caller can deal with them.
bool Window::OwnHit(int hit) {
  if (IsDetailField(hit)) {
    const int row = SelectedRow(list);
    ArtilleryRecord* r = row >= 0 ? NthOffMapArtillery(force, row + 1) : nullptr;
    if (r != nullptr) {
      // A typed number goes into the battery's record at once, and its row is rebuilt from that
      // record, so the list and the fields agree while the player types.
      ReadArtilleryDetails(*this, r);
      SetListRow(FormatOffMapArtilleryRow(row + 1, *r).c_str(), row, list, nullptr, 0, 0);
      RedrawList(*this);
    }
  } else if (hit == kList) {
    // Typing must not go on in a field that is about to show another battery.
    d->focusedEditItem = nullptr;
    ShowSelectedDetails(*this);
  } else {
    return false;
  }
  return true;
}

void Window::SelectionMoved() {
  ShowSelectedDetails(*this);
}

void Window::DeleteSelected() {
  Window& w = *this;
  w.d->focusedEditItem = nullptr;
  const int row = SelectedRow(w.list);
  if (row < 0) return;
  // Deleting moves the later batteries up by one number, so all rows are built again from the
  // records.
  DeleteOffMapArtillery(w.force, row + 1);
  const std::vector<std::string> rows = BatteryRows(w.force);
  FillRows(w.list, rows);
  if (!rows.empty()) {
    // The selection stays on the same row, which now holds the next battery, or steps back from
    // the end: with three batteries, deleting row 0 keeps row 0, and deleting row 2 leaves two
    // rows and selects row 1.
    SetListSelection(1, row < int(rows.size()) ? row : row - 1, w.list);
    ShowSelectedDetails(w);
  } else {
    ClearListSelection(w.list);
  }
  ScrollList(1, -1, w.list);
  RedrawList(w);
}

void Window::Add() {
  Window& w = *this;
  w.d->focusedEditItem = nullptr;
  // The window hides while the type is chosen, and the map is redrawn where it stood.
  // ReshowToolWindow brings it back whether or not a battery was added.
  ShowHideWindow(w.d, 0);
  RedrawMapWindow();
  SetCurrentPort(w.d);
  // The chosen type is kept between calls, so the next dialog opens on the type picked last.
  if (AddArtilleryTypeDialog(w.force, &chosen, w.lastIndex, w.table) != 0) {
    const std::vector<std::string> rows = BatteryRows(w.force);
    FillRows(w.list, rows);
    // The new battery is taken to be the last one: with four rows now, row 3 is selected.
    SetListSelection(1, int(rows.size()) - 1, w.list);
    ShowSelectedDetails(w);
    ScrollList(1, int(rows.size()), w.list);
  }
  ReshowToolWindow(w.d);
}

// The chance field on closing: 1 when it holds 0..25, else it is corrected with the alert.
bool Window::CloseAccepted() {
  Window& w = *this;
  char text[256] = {};
  GetItemText(w.d, kChance, 0, text);
  // Reading stops at the first character that is not a digit, so 12x counts as 12, and an empty
  // field counts as 0 and is accepted.
  const long typed = std::strtol(text, nullptr, 10);
  if (typed >= 0 && typed <= SUPPORT_CHANCE_MAX) return true;
  // The cap comes before the cast, so that a huge number is not narrowed to some other value: 5000
  // reaches the clamp as 999.
  SetFieldNumber(w.d, kChance, ClampSupportChance(typed > 999 ? 999 : int(typed)));
  AlertOverWindow(w.d, kSoundAlert,
            "An unacceptable number was entered for Chance of New Ammo.  I have reset it.");
  // The window stays open with the corrected number in the field, for the player to see before
  // closing again.
  return false;
}

void Window::KeepChances() {
  // Clamped here as well, so the stored chance does not depend on CloseAccepted having run.
  g_forces[force].resupplyChance = int16_t(ClampSupportChance(FieldNumber(d, kChance)));
}

}  // namespace

void RunOffMapArtilleryWindow(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  Window w(force);
  // A type table that could not be loaded ends the call before any window opens.
  if (w.table == nullptr || !w.Run()) return;
  // The order is settled first, because the numbers are then given out along it.
  OrderOffMapArtilleryFirst(force);
  RenumberForceArtillery(force);
}

// Returns 1 only when a battery was added; cancelling, a failed window and a failed addition all
// give 0. The table must hold lastIndex + 1 entries, and lastIndex must be at least 0. The
// caller's chosen index is both the starting row and the result, and it follows the clicks even
// when the dialog is then cancelled.
int AddArtilleryTypeDialog(int force, int* chosen, int lastIndex,
                           const ArtilleryTypeSummary* table) {
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewAddDialog(240, 420, R(180, 390, 230, 410), R(110, 390, 170, 410),
                               "Select artillery type to add.");
  if (d == nullptr) return 0;
  const ShortRect listRect = R(7, 28, 227, 323);
  DialogItem* item = AddDialogItem(d, 1, &listRect, "", 0, 0, 1, 0, ITEM_LIST, 200, 0, 10);
  ScrollingList* list = item != nullptr ? item->list : nullptr;
  std::vector<std::string> rows;
  for (int i = 0; i <= lastIndex; ++i) rows.push_back(FormatArtilleryTypeRow(i + 1, table[i]));
  FillRows(list, rows);
  *chosen = std::clamp(*chosen, 0, lastIndex);
  SetListSelection(1, *chosen, list);
  Label(d, 10, 330, 120, "Ammunition:");
  const int words[3] = {ATS_ICM, ATS_HE, ATS_SMOKE};
  const char* labels[3] = {"ICM", "HE", "Smoke"};
  for (int i = 0; i < 3; ++i) {
    const int top = 348 + 13 * i;
    const ShortRect count = R(20, top, 60, top + 13);
    // The counts have the ids 201, 203 and 205 and their labels 202, 204 and 206, so showCounts
    // can reach each pair from one index.
    AddDialogItem(d, 1, &count, "", 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 201 + 2 * i, 0, 10);
    const ShortRect label = R(65, top, 150, top + 13);
    AddDialogItem(d, 1, &label, labels[i], 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 202 + 2 * i,
                  0, 10);
  }
  // Each count shows only when the type carries that kind of round.
  const auto showCounts = [&] {
    for (int i = 0; i < 3; ++i) {
      const int value = table[*chosen].words[words[i]];
      SetItemNumber(d, 201 + 2 * i, 0, value);
      SetItemState(d, 201 + 2 * i, 0, value != 0, value != 0);
      SetItemState(d, 202 + 2 * i, 0, value != 0, value != 0);
    }
    DrawMockDialog(d, 0);
  };
  showCounts();
  // The function is called for the hits in the dialog, and returning true accepts the choice.
  const bool ok = RunAddDialog(d, saved, [&](int index, std::int32_t id) {
    (void)index;
    const int row = SelectedRow(list);
    // A double click chooses the row and acts as OK.
    const bool doubleClicked = ListDoubleClicked(id, 200);
    // The row is checked against the table's range before it becomes the index that showCounts and
    // the final addition use.
    if ((id == 200 || doubleClicked) && row >= 0 && row <= lastIndex) {
      *chosen = row;
      showCounts();
    }
    return id == 1 || doubleClicked;
  });
  if (!ok) return 0;
  // Without memory nothing was added, and the window is told so.
  return AddOffMapBattery(force, table[*chosen]) != nullptr ? 1 : 0;
}
