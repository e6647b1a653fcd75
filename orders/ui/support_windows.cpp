/*
 * Runs the Artillery Support and Air Support windows, in which the player picks, shifts and ends
 * fire missions and air strikes. A common base class owns the event loop and the exit state, while
 * the two derived classes supply list, buttons and clicks. The entry functions number the records,
 * open the window on the requested one, run it and turn its exit state into global requests for
 * the window that follows. Selection is shared with the map through g_selectedArtillery and
 * g_selectedSortie, so changing it also invalidates markers. The plot flags are forced on
 * meanwhile and must be restored before the final redraw.
 */
#include "orders/ui/support_windows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "combat/air_strikes.h"
#include "combat/artillery_missions.h"
#include "combat/fire_resolution.h"
#include "gamedata/battery_tube.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "gamedata/window_positions.h"
#include "orders/air_sortie_rows.h"
#include "orders/artillery_status_row.h"
#include "orders/ordering_force.h"
#include "orders/support_marker_hits.h"
#include "orders/support_rules.h"
#include "orders/target_plotting.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/range_circle.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/target_picking.h"
#include "orders/ui/unit_action_menu.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/map_interaction.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/window_drags.h"

// 0 for none, or the kind of support window to open next. It outlives the window that sets it,
// which is how one window leads to another or reopens itself.
int g_supportWindowRequest = 0;

namespace {

// Items of the Artillery Support window.
constexpr int kArtMarkTarget = 201;
constexpr int kArtCeaseFire = 202;
constexpr int kArtShiftFire = 205;
constexpr int kArtShiftToTrp = 206;
constexpr int kArtRegisterTrp = 207;
constexpr int kArtDeleteTrp = 208;
constexpr int kPlotFireSupport = 209;
constexpr int kPlotTrps = 210;
constexpr int kArtList = 219;
constexpr int kArtSizeHandle = 220;
constexpr int kArtWidth = 450;
// Used while no height has been kept, and also handed to DragWindowHeight.
constexpr int kArtDefaultHeight = 178;

// Items of the Air Support window.
constexpr int kAirMarkTarget = 201;
constexpr int kAirAbort = 202;
constexpr int kAirShiftTarget = 203;
constexpr int kAirList = 205;
constexpr int kAirSizeHandle = 206;
constexpr int kAirWidth = 340;
constexpr int kAirDefaultHeight = 180;

// Exit states of both windows.
constexpr int kExitClosed = 0;
constexpr int kExitToArtillery = 1;
constexpr int kExitToAir = 3;
// The window is disposed and built again at its new height; the entry functions return 1 for it
// and 0 otherwise.
constexpr int kExitReopen = 98;
constexpr int kExitNetwork = 99;

constexpr int kFlashTicks = 5;
constexpr int kCellHeight = 13;
constexpr const char* kCancelLine = "Touch a key or right click to cancel.";

// Check-box pictures: normal, pressed, ticked, ticked and pressed.
constexpr ShortRect kBoxCells[4] = {
    {293, 344, 307, 362}, {306, 325, 320, 343}, {293, 325, 307, 343}, {306, 344, 320, 362}};
// The three cells of a battery's name row: left and right in window coordinates.
constexpr int kCellLeft[3] = {252, 311, 377};
// Neighbouring cells overlap by one unit, 311 to 312 and 377 to 378, so that their edges fall
// together.
constexpr int kCellRight[3] = {312, 378, 426};
constexpr int kCellIds[3] = {ARTILLERY_CELL_EFFECT, ARTILLERY_CELL_AMMO, ARTILLERY_CELL_SALVOS};

ShortRect Rect(int left, int top, int right, int bottom) {
  return {std::int16_t(top), std::int16_t(left), std::int16_t(bottom), std::int16_t(right)};
}

bool AltHeld() {
  // Reads the modifiers of the last event taken, not the keyboard at this moment.
  return (g_event.modifiers & MODIFIER_OPTION) != 0;
}

bool OnMap(const UnitRecord* u) {
  return u != nullptr && u->state != UNIT_OFF_MAP;
}

void AddCheckBox(PortRecord* d, const ShortRect& box, const char* label, int value, int id) {
  // The first rectangle is the place in the window, followed by the four pictures.
  ShortRect rects[5] = {box, kBoxCells[0], kBoxCells[1], kBoxCells[2], kBoxCells[3]};
  AddDialogItem(d, 5, rects, label, 0, 0, 1, std::uint32_t(value), ITEM_PICTURE_TEXT_BUTTON, id,
                0, 10);
}

void AddSizeHandle(PortRecord* d, int width, int height, int id) {
  AddGrowBox(d, Rect(width - 18, height - 18, width - 3, height - 3), id);
}

// A button added with shown false exists from the start, so that Show can bring it up later by its
// id.
void AddButton(PortRecord* d, const ShortRect& r, const char* text, int id, bool shown) {
  AddDialogItem(d, 1, &r, text, 0, 0, shown ? 1 : 0, 0, ITEM_PUSH_BUTTON, id, 0, 10);
}

ScrollingList* AddList(PortRecord* d, const ShortRect& r, int id) {
  DialogItem* item = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_LIST, id, 0, 10);
  // Stays null when the item could not be made, which is why the list methods test list_ before
  // using it.
  ScrollingList* list = item != nullptr ? item->list : nullptr;
  if (list != nullptr) {
    list->fontId = 3;
    list->fontSize = 10;
    list->fontStyle = 0;
  }
  return list;
}

void Show(PortRecord* d, int id, bool shown) {
  SetItemState(d, id, 0, shown ? 1 : 0, shown ? 1 : 0);
}

std::string WindowTitle(int force, const char* what) {
  // Zero-filled, because the text is built by appending to what is there.
  char title[256] = {};
  AppendForceColourName(title, force);
  AppendText(title, " ");
  AppendText(title, what);
  return title;
}

// What both windows do around a map pick: the markers hidden unless Alt is held, the window
// out of the way, and all put back afterwards.
class PickScope {
 public:
  // The old plot flag is saved before the body can change it. Callers give the scope a block of
  // its own where rows are redrawn afterwards, so that the window is back by then.
  PickScope(PortRecord* window, bool hideMarkers) : window_(window), plot_(g_plotFireSupport) {
    // With Alt held the markers stay on the map as a guide during the pick.
    if (hideMarkers && !AltHeld()) {
      g_plotFireSupport = 0;
      UpdateSupportMarkerRects(0);
    }
    ShowPortWindow(window_, 0);
    RedrawMapWindow();
  }
  ~PickScope() {
    // The rectangles are recomputed just when the flag was changed; with markers left alone they
    // are still right.
    if (g_plotFireSupport != plot_) {
      g_plotFireSupport = plot_;
      UpdateSupportMarkerRects(0);
    }
    ShowPortWindow(window_, 1);
    RedrawMapWindow();
    // The pick may leave another port current, and the window's drawing needs its own.
    SetCurrentPort(window_);
    DrawMockDialog(window_, 0);
  }

 private:
  PortRecord* window_;
  std::int32_t plot_;
};

// Plot Fire Support and Plot TRPs while a window is open: both on, restored at closing.
class PlotScope {
 public:
  // There is no restoring destructor: the flags go back when Restore is called, which has to
  // happen before the map's last redraw.
  PlotScope() : fire_(g_plotFireSupport), trps_(g_plotTrps) {
    g_plotFireSupport = 1;
    g_plotTrps = 1;
    UpdateSupportMarkerRects(0);
    InvalidateTrpMarkers();
  }
  void Restore() const {
    g_plotFireSupport = fire_;
    g_plotTrps = trps_;
  }

 private:
  std::int32_t fire_;
  std::int32_t trps_;
};

void TogglePlot(PortRecord* d, int id) {
  if (id == kPlotFireSupport) {
    // The flag is switched before the rectangles are updated, since the update has to see the new
    // setting.
    g_plotFireSupport = g_plotFireSupport == 0 ? 1 : 0;
    SetItemValue(d, id, 0, g_plotFireSupport != 0);
    UpdateSupportMarkerRects(0);
  } else {
    // A change either way needs the TRP areas redrawn, to add the symbols or to remove them.
    InvalidateTrpMarkers();
    g_plotTrps = g_plotTrps == 0 ? 1 : 0;
    SetItemValue(d, id, 0, g_plotTrps != 0);
  }
}

void FindTargetMarker(const ShortRect& marker, PackedPoint target) {
  // Scrolls first so that the target is in view. The marker is a reference to the record's
  // rectangle, so a position changed by the scrolling is the one that flashes.
  ScrollMapToPoint(target);
  FlashMarkerRect(marker, kFlashTicks);
}

// The force whose support window opens, the window requests cleared; 0 (and no record asked
// for) when no force is giving orders.
int SupportWindowForce() {
  // Cleared at the start, so that a request found after the run was made by this window. The
  // selected index is kept for a valid force, because the caller still has to read it.
  g_supportWindowRequest = 0;
  const int force = g_orderingForce;
  if (force < 1 || force >= FORCE_SLOTS) {
    g_selectedSupportIndex = 0;
    return 0;
  }
  g_rangeCircleRadius = 0;
  return force;
}

// Neither a battery's unit nor an orders window is asked for any more.
void DropOrdersRequests() {
  g_artilleryWindowUnit = nullptr;
  g_pendingOrdersUnit = nullptr;
}

// What both support windows share: the window, its list and how it ended, and the loop that
// takes its hits. Each window's buttons, list selection, clicks and the main window's clicks are
// its own.
class SupportWindow {
 public:
  virtual ~SupportWindow() = default;
  // The start of building the window: titled with the force's colour and what it shows, the
  // current port, with its close boxes and title bar. False when it cannot be made.
  bool OpenWindow(int force, const char* what, int width, int height);
  PortRecord* window() const { return d_; }
  // The list counts its selection from 1 with 0 for none; this returns a row from 0, or -1 for no
  // selection or no list.
  int SelectedRow() const { return list_ != nullptr ? list_->selected - 1 : -1; }
  // After the window was built (or not): true when it was, the window is then the support
  // window and the menus are held greyed (an alert inside it leaves them so) until the window
  // is gone; false puts back the plots and the port that was current.
  bool Opened(bool built, const PlotScope& plots, PortRecord* saved);
  // Shows the window and takes its hits until it closes: its exit state. Closed by a network
  // message, it leaves no request behind; closed to be opened again, it asks for itself on the
  // selected record.
  int Run();

 protected:
  // The kept height is a pointer to a global, so a size chosen by dragging outlives this object.
  SupportWindow(int request, int listId, int sizeHandleId, int defaultHeight,
                std::int16_t* keptHeight)
      : request_(request),
        listId_(listId),
        sizeHandleId_(sizeHandleId),
        defaultHeight_(defaultHeight),
        keptHeight_(keptHeight) {}
  // The number of the record on the selected row; 0 for none.
  virtual int SelectedNumber() const = 0;
  // Shift Fire and Shift Target: the map scrolled to the battery's or flight's target and a new
  // target picked within the squared radius of it.
  void PickShiftedTarget(PackedPoint target, std::int32_t squaredRadius, ArtilleryRecord* r,
                         AirSortieRecord* s);
  // The window's own buttons and cells: false when the code is none of them.
  virtual bool OwnHit(int code) = 0;
  // A click on a row of the list.
  virtual void ListClicked() = 0;
  virtual void ControlClick() = 0;
  // A click on the main window: the exit state it leads to.
  virtual int MainWindowClick() = 0;

  PortRecord* d_ = nullptr;
  ScrollingList* list_ = nullptr;
  // kExitClosed doubles as "still running": Run goes on while it holds this value and leaves it
  // there for an ordinary close.
  int exit_ = kExitClosed;

 private:
  int request_;  // the g_supportWindowRequest that opens this window
  int listId_;
  int sizeHandleId_;
  int defaultHeight_;
  std::int16_t* keptHeight_;
  // Optional so that the hold starts once the window exists, not when the object is made; it ends
  // with the object.
  std::optional<MenusHeldGreyed> holdMenus_;
};

bool SupportWindow::OpenWindow(int force, const char* what, int width, int height) {
  const std::string title = WindowTitle(force, what);
  d_ = NewMockDialog(DIALOG_TITLED, width, height, title.c_str(), &g_prefs.supportWindowPos);
  MarkOrderWindow(d_);
  // The object stays without a window or list here, and the caller must not go on to Run.
  if (d_ == nullptr) return false;
  SetCurrentPort(d_);
  SetPortFont(3, 10, 0);
  AddCloseBoxesAndTitle(d_, width, title.c_str());
  return true;
}

bool SupportWindow::Opened(bool built, const PlotScope& plots, PortRecord* saved) {
  // The port is put back here because the build may already have made its own window current.
  if (!built) {
    plots.Restore();
    SetCurrentPort(saved);
    return false;
  }
  g_supportWindow = d_;
  holdMenus_.emplace();
  return true;
}

void SupportWindow::PickShiftedTarget(PackedPoint target, std::int32_t squaredRadius,
                                      ArtilleryRecord* r, AirSortieRecord* s) {
  // Scrolls before the scope opens, so that the redraw in its constructor already shows the target
  // area. The scope closes on return, ahead of the caller's row updates. Callers pass either a
  // battery or a flight and null for the other.
  ScrollMapToPoint(target);
  PickScope pick(d_, true);
  ShiftSupportTarget(d_, squaredRadius, r, s);
}

int SupportWindow::Run() {
  ShowWindowNoActivate(d_);
  DrawMockDialog(d_, 0);
  // The opening selection has been made from it by now; left set, it would look like a new request
  // at the end.
  g_selectedSupportIndex = 0;
  // A quit request ends the loop with exit_ unchanged, so it is handled as an ordinary close.
  while (exit_ == kExitClosed && g_quitRequested == 0) {
    int index = 0;
    std::int32_t id = 0;
    // The menus stay greyed while the window is open: no command runs under it.
    DialogEventStep(1, d_, &index, &id, nullptr, 0);
    // An item with an id is known by that id; otherwise the index is used, which carries the HIT_
    // codes.
    const int code = index != 0 && id != 0 ? int(id) : index;
    if (code == 1) break;
    if (code == HIT_NETWORK_MESSAGE) {
      exit_ = kExitNetwork;
      break;
    }
    // Asked first, because the two windows use the same numbers differently: 205 is Shift Fire in
    // one and the list in the other. The list and handle ids come from the constructor for the
    // same reason.
    if (OwnHit(code)) continue;
    if (code == kPlotFireSupport || code == kPlotTrps) {
      TogglePlot(d_, code);
    } else if (code == listId_) {
      ListClicked();
    } else if (code == sizeHandleId_) {
      int newHeight = 0;
      DragWindowHeight(d_, defaultHeight_, &newHeight);
      // A height of 0 means that there is nothing to change.
      if (newHeight != 0) {
        *keptHeight_ = std::int16_t(newHeight);
        // The items are placed from the height when the window is built, so a new height takes a
        // new window.
        exit_ = kExitReopen;
      }
    } else if (code == HIT_CONTROL_CLICK) {
      ControlClick();
    } else if (code == HIT_WHEEL_UP || code == HIT_WHEEL_DOWN) {
      ScrollListOneRow(list_, code);
    } else if (code == HIT_UNHANDLED_KEY || code == HIT_UP_ARROW || code == HIT_DOWN_ARROW) {
      HandlePlainKey(int(g_event.message));
      // The key may have been handled on the map with another port current.
      SetCurrentPort(d_);
    } else if (code == HIT_TITLE_DRAG) {
      HandleWindowDrag(d_);
      DrawMockDialog(d_, 0);
      // Kept in the preferences, from which OpenWindow takes the position for both support
      // windows.
      GetWindowTopLeft(d_, &g_prefs.supportWindowPos);
    } else if (code == HIT_CLICK_MAIN_WINDOW) {
      // Returning kExitClosed from a map click keeps the window open, since that is the value the
      // loop runs on.
      exit_ = MainWindowClick();
    }
  }
  if (exit_ == kExitNetwork) {
    DropOrdersRequests();
    g_selectedSupportIndex = 0;
  } else if (exit_ == kExitReopen) {
    // The request names this same window, and the record number lets it come back with the same
    // row selected.
    g_supportWindowRequest = request_;
    if (SelectedNumber() > 0) g_selectedSupportIndex = SelectedNumber();
  }
  return exit_;
}

// ---- The Artillery Support window ----------------------------------------------------------

// The pop-ups of a battery's cells at the mouse: the entry chosen (from 1), or 0.
int AskPopup(const std::initializer_list<const char*>& entries, int disabled, int* choice) {
  // Room for eight entries of 63 characters and a terminating zero; the longest menu, the salvos,
  // has seven.
  char texts[8][64] = {};
  int n = 0;
  for (const char* e : entries) std::strncpy(texts[n++], e, 63);
  *choice = ShowPopupMenu(n, texts, disabled);
  return *choice;
}

void AskAdjustOrFfe(const ArtilleryRecord* r, int* choice) {
  // The order of the entries is part of the contract: the choice from 1 is passed on as a number
  // and the disabled bits follow the same positions.
  AskPopup({"Adjust", "FFE"}, ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_EFFECT), choice);
}

void AskAmmunitionType(const ArtilleryRecord* r, int* choice) {
  AskPopup({"HE", "ICM", "Smoke"}, ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_AMMO), choice);
}

void AskSalvoCount(const ArtilleryRecord* r, int* choice) {
  // The choice is a position, not a count: "Unlimited" is 1, "0" is 2 and "5" is 7.
  AskPopup({"Unlimited", "0", "1", "2", "3", "4", "5"},
           ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_SALVOS), choice);
}

// "Find Target Marker" and "Find Unit Marker" (the unit, or the carrier or tower that moves it).
void FindArtilleryMarkers(const ArtilleryRecord* r) {
  int choice = 0;
  AskPopup({"Find Target Marker", "Find Unit Marker"}, FindMarkersDisabledBits(r), &choice);
  if (choice == 1 && r->active != 0) {
    FindTargetMarker(r->markerRect, r->target);
  } else if (choice == 2 && r->unit != nullptr) {
    UnitRecord* shown = r->unit;
    // A unit off the map is looked for at its carrier first and then at its tower, provided that
    // one is on the map itself. If none is, nothing scrolls or flashes.
    if (!OnMap(shown) && (shown->carryState & CARRY_CARRIED) != 0 && OnMap(shown->carrier)) {
      shown = shown->carrier;
    } else if (!OnMap(shown) && (shown->carryState & CARRY_TOWED) != 0 && OnMap(shown->tower)) {
      shown = shown->tower;
    }
    if (OnMap(shown)) {
      ScrollMapToPoint(shown->position);
      FlashUnit(shown, kFlashTicks);
    }
  }
}

class ArtilleryWindow : public SupportWindow {
 public:
  explicit ArtilleryWindow(int force)
      : SupportWindow(SUPPORT_WINDOW_ARTILLERY, kArtList, kArtSizeHandle, kArtDefaultHeight,
                      &g_artilleryWindowHeight),
        force_(force) {}
  ~ArtilleryWindow() override {
    // The cells were made detached and are kept in cells_, so this object releases them.
    for (auto& cells : cells_) {
      for (DialogItem* cell : cells) DisposeDialogItem(cell);
    }
  }

  bool BuildArtillerySupportWindow(int height);
  void SelectArtilleryRow(int n);

 private:
  bool OwnHit(int code) override;
  int SelectedNumber() const override { return NumberOfRow(SelectedRow()); }
  void ListClicked() override { SelectArtilleryRecord(SelectedNumber(), true); }
  void ControlClick() override;
  int MainWindowClick() override;
  void FillArtilleryList();
  void RedrawArtilleryRows(ArtilleryRecord* r);
  void WriteRows(ArtilleryRecord* r);
  void SelectArtilleryRecord(int n, bool flash);
  void UpdateButtons();
  void UpdateRegisterButton(const ArtilleryRecord* r);
  void UpdateShiftFireButton();
  void ScrollArtilleryIntoView(int row);
  // A battery takes two rows, so rows 0 and 1 give number 1, rows 2 and 3 give number 2, and no
  // row gives 0.
  int NumberOfRow(int row) const { return row < 0 ? 0 : row / 2 + 1; }
  void ApplyArtilleryCellChoice(int cellId, int choice);
  void MarkTarget();
  void CeaseFire();
  void ShiftFire();
  void ShiftToTrp();
  void DeleteTrp();

  int force_;
  // Indexed by battery number less 1; an entry stays null until its cell has been made.
  std::vector<std::array<DialogItem*, 3>> cells_;
};

bool ArtilleryWindow::BuildArtillerySupportWindow(int height) {
  if (!OpenWindow(force_, "Artillery Support", kArtWidth, height)) return false;
  const int w = kArtWidth, h = height;
  const char* headings[4] = {"Artillery Unit/Status", "Effect", "Ammo", "Salvos"};
  const int headingX[4] = {24, 252, 311, 377};
  for (int i = 0; i < 4; ++i) {
    ShortRect r = Rect(headingX[i], 20, headingX[i] + 60, 32);
    AddDialogItem(d_, 1, &r, headings[i], headingX[i], 30, 1, g_lightYellow, ITEM_LABEL, 0, 0, 10);
  }
  list_ = AddList(d_, Rect(7, 34, w - 7, h - 54), kArtList);
  const int r1 = h - 50, r2 = r1 + 23;
  // Mark Target and Cease Fire lie on the same rectangle; UpdateButtons decides from the selected
  // battery which of them shows.
  AddButton(d_, Rect(10, r1, 88, r1 + 20), "Mark Target", kArtMarkTarget, true);
  AddButton(d_, Rect(10, r1, 88, r1 + 20), "Cease Fire", kArtCeaseFire, false);
  AddButton(d_, Rect(10, r2, 103, r2 + 20), "Register As TRP", kArtRegisterTrp, false);
  AddButton(d_, Rect(105, r1, 176, r1 + 20), "Shift Fire", kArtShiftFire, false);
  AddButton(d_, Rect(105, r2, 176, r2 + 20), "Shift To TRP", kArtShiftToTrp, true);
  AddButton(d_, Rect(178, r2, 241, r2 + 20), "Delete TRP", kArtDeleteTrp, true);
  AddCheckBox(d_, Rect(251, r1, 269, r1 + 14), "Plot Fire Support", 1, kPlotFireSupport);
  AddCheckBox(d_, Rect(251, r2, 269, r2 + 14), "Plot TRPs", 1, kPlotTrps);
  AddSizeHandle(d_, w, h, kArtSizeHandle);
  // Comes after the list is added, since the rows are written into it.
  FillArtilleryList();
  return true;
}

void ArtilleryWindow::WriteRows(ArtilleryRecord* r) {
  // The number fixes both places: battery 3 writes its name on row 4 and its status on row 5. A
  // battery with number 0 is not listed.
  const int k = r->number;
  if (k <= 0 || list_ == nullptr) return;
  if (int(cells_.size()) < k) cells_.resize(k, std::array<DialogItem*, 3>{});
  // Taken after the resize, which may move the array and would leave an earlier reference
  // dangling.
  std::array<DialogItem*, 3>& cells = cells_[k - 1];
  // The colour comes as red, green, blue from the high byte down: 0xFF0000 gives MakeColorRef(255,
  // 0, 0). 0 is kept as 0 and also disables the three cells below.
  const std::uint32_t rgb = ArtilleryRowColor(*r);
  const pf::ColorRef color =
      rgb == 0 ? 0 : pf::MakeColorRef((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  for (int i = 0; i < 3; ++i) {
    // Cells are made once and reused; a later call just refreshes their text and colours.
    if (cells[i] == nullptr) {
      // Set around this one call, so that the cell does not become an ordinary item of the dialog
      // while items added later do.
      g_detachedItems = 1;
      ShortRect cr = Rect(kCellLeft[i], 0, kCellRight[i], kCellHeight);
      cells[i] = AddDialogItem(d_, 1, &cr, "", 0, 0, 1, 0, ITEM_CHECK_CELL, kCellIds[i], 0, 10);
      g_detachedItems = 0;
      if (cells[i] == nullptr) continue;
      cells[i]->owner = d_;
      // Carries the battery number, from which a click on the cell finds its battery.
      cells[i]->ownerWord = std::int16_t(k);
      cells[i]->clickSound = kSoundClick;
    }
    DialogItem* cell = cells[i];
    std::strncpy(cell->text, ArtilleryCellText(*r, kCellIds[i]).c_str(), sizeof cell->text - 1);
    cell->enabled = color != 0 ? 1 : 0;
    cell->backColor = g_paleGreen;
    cell->textColor = g_black;
  }
  // Handed over through a global that the next SetListRow reads. It is emptied right after the
  // name row, so that the status row gets no cells.
  g_nextRowCells.count = 3;
  for (int i = 0; i < 3; ++i) g_nextRowCells.cells[i] = cells[i];
  SetListRow(FormatArtilleryNameRow(k, *r).c_str(), 2 * k - 2, list_, r, k, color);
  g_nextRowCells = {};
  char status[256] = {};
  FormatArtilleryStatusRow(1, r, status);
  ListRow* row = SetListRow(status, 2 * k - 1, list_, r, k, color);
  if (row != nullptr) row->separatorOffset = 3;
}

void ArtilleryWindow::FillArtilleryList() {
  int rows = 0;
  for (ArtilleryRecord* r = g_forces[force_].artillery; r != nullptr; r = r->next) {
    if (r->number == 0) continue;
    WriteRows(r);
    // Takes the highest number and not a count, as the records need not come in numbered order: a
    // highest number of 4 gives 8 rows.
    rows = std::max(rows, 2 * int(r->number));
  }
  SetListScrollRange(list_, rows);
}

void ArtilleryWindow::RedrawArtilleryRows(ArtilleryRecord* r) {
  if (r == nullptr) return;
  // Rewrites the battery's two rows in place; the scroll range is left alone because the number
  // has not changed.
  WriteRows(r);
  if (list_ != nullptr) InvalidatePortRect(d_, &list_->rect);
}

void ArtilleryWindow::UpdateRegisterButton(const ArtilleryRecord* r) {
  Show(d_, kArtRegisterTrp, ArtilleryButtonStates(r).registerTrp);
}

void ArtilleryWindow::UpdateShiftFireButton() {
  Show(d_, kArtShiftFire, ArtilleryButtonStates(g_selectedArtillery).shiftFire);
}

void ArtilleryWindow::UpdateButtons() {
  // The visibility rules come from ArtilleryButtonStates, so this has to run after a change of
  // selection or mission.
  const ArtilleryButtons b = ArtilleryButtonStates(g_selectedArtillery);
  Show(d_, kArtMarkTarget, b.markTarget);
  Show(d_, kArtCeaseFire, b.ceaseFire);
  Show(d_, kArtShiftToTrp, b.shiftToTrp);
  UpdateRegisterButton(g_selectedArtillery);
  UpdateShiftFireButton();
}

void ArtilleryWindow::SelectArtilleryRecord(int n, bool flash) {
  // 0, or a number that is not listed, leads to no selection.
  ArtilleryRecord* r = n != 0 ? FindListedArtillery(force_, n) : nullptr;
  // Selecting the same battery again does nothing, not even the Alt scroll.
  if (n != 0 && r != nullptr && r == g_selectedArtillery) return;
  // The old unit symbol and marker are invalidated before the globals move on, the new ones after,
  // so that the frame vanishes in one place and appears in the other.
  if (g_highlightUnit != nullptr) {
    InvalidateMapRect(&g_highlightUnit->symbolRect);
    g_highlightUnit = nullptr;
  }
  if (g_selectedArtillery != nullptr && g_selectedArtillery->active != 0)
    InvalidateMapRect(&g_selectedArtillery->markerRect);
  g_selectedArtillery = r;
  if (r != nullptr && r->active != 0) InvalidateMapRect(&r->markerRect);
  if (r != nullptr && OnMap(r->unit)) {
    g_highlightUnit = r->unit;
    InvalidateMapRect(&r->unit->symbolRect);
  }
  UpdateButtons();
  // With Alt held the map follows the selection; flash is false where the code itself makes the
  // selection.
  if (AltHeld() && r != nullptr && r->active != 0) {
    ScrollMapToPoint(r->target);
    if (flash) FlashMarkerRect(r->markerRect, kFlashTicks);
  }
}

void ArtilleryWindow::ScrollArtilleryIntoView(int row) {
  if (list_ == nullptr || row < 0) return;
  const int page = ListRowsPerPage(list_);
  if (row < list_->firstVisible) {
    ScrollList(0, row - list_->firstVisible, list_);
  } else if (row + 1 >= list_->firstVisible + page) {
    ScrollList(0, row + 2 - (list_->firstVisible + page), list_);
  }
}

void ArtilleryWindow::SelectArtilleryRow(int n) {
  if (list_ == nullptr) return;
  // SetListSelection takes the row from 0 and list_->selected counts from 1: battery 3 is row 4
  // and selected 5.
  SetListSelection(1, 2 * n - 2, list_);
  list_->selected = std::int16_t(2 * n - 1);
  SelectArtilleryRecord(n, false);
  ScrollArtilleryIntoView(2 * n - 2);
  InvalidatePortRect(d_, &list_->rect);
}

void ArtilleryWindow::ApplyArtilleryCellChoice(int cellId, int choice) {
  ArtilleryRecord* r = g_selectedArtillery;
  // 0 means that nothing changed, so neither the rows nor the marker need redrawing.
  if (ApplyArtilleryChoice(r, cellId, choice) == 0) return;
  RedrawArtilleryRows(r);
  InvalidateMapRect(&r->markerRect);
}

void ArtilleryWindow::ControlClick() {
  DialogItem* hit = g_lastHitItem;
  if (hit == nullptr || list_ == nullptr) return;
  const bool onCell = hit->kind == ITEM_CHECK_CELL;
  // Accepts one of the three cells or this window's own list; other items have no pop-up.
  if (!onCell && !(hit->kind == ITEM_LIST && hit->list == list_)) return;
  const int n = onCell ? hit->ownerWord : NumberOfRow(SelectedRow());
  if (n == 0) return;
  // The battery under the mouse becomes the selected one first, because the pop-ups and their
  // results work on g_selectedArtillery. The map is redrawn at once so that the new frame shows
  // behind the menu.
  if (FindListedArtillery(force_, n) != g_selectedArtillery) {
    SelectArtilleryRecord(n, false);
    RedrawMapWindow();
    SetCurrentPort(d_);
  }
  ArtilleryRecord* r = g_selectedArtillery;
  int choice = 0;
  if (onCell && hit->id == ARTILLERY_CELL_EFFECT) {
    AskAdjustOrFfe(r, &choice);
  } else if (onCell && hit->id == ARTILLERY_CELL_AMMO) {
    AskAmmunitionType(r, &choice);
  } else if (onCell && hit->id == ARTILLERY_CELL_SALVOS) {
    AskSalvoCount(r, &choice);
  } else if (!onCell && r != nullptr) {
    FindArtilleryMarkers(r);
  }
  // A choice of 0 means that the menu was left without choosing. It must not be passed on, since 0
  // stands for a plain click on the cell.
  if (onCell && choice != 0) ApplyArtilleryCellChoice(hit->id, choice);
  SetCurrentPort(d_);
}

void ArtilleryWindow::MarkTarget() {
  ArtilleryRecord* r = g_selectedArtillery;
  // A battery whose plan is locked takes no new target.
  if (r == nullptr || r->planLockUntil != 0) return;
  const int code = NewArtilleryMissionCode(*r);
  // No mission code means that no mission can be started, so the window is not even moved aside.
  if (code == 0) return;
  int started = 0;
  {
    // The block ends the scope, and with it the window comes back before the rows and buttons are
    // refreshed.
    PickScope pick(d_, true);
    started = PickArtilleryTarget(code, r);
    if (started != 0) {
      MarkUmpireChange(r);
      // A new mission starts without a salvo limit; the player sets one afterwards in the salvo
      // cell.
      r->salvosLeft = SALVOS_UNLIMITED;
      if (r->unit != nullptr && (r->unit->carryState & CARRY_FIRING_ARTILLERY) == 0)
        r->unit->carryState |= CARRY_FIRING_ARTILLERY;
    }
  }
  RedrawArtilleryRows(r);
  UpdateButtons();
}

void ArtilleryWindow::CeaseFire() {
  ArtilleryRecord* r = g_selectedArtillery;
  if (r == nullptr) return;
  // Done before the mission ends, while the record still holds the rectangle where the marker was
  // drawn.
  InvalidateMapRect(&r->markerRect);
  EndArtilleryMission(r);
  RedrawArtilleryRows(r);
  UpdateButtons();
}

void ArtilleryWindow::ShiftFire() {
  ArtilleryRecord* r = g_selectedArtillery;
  // A battery with no rounds is not shifted: the command does nothing, as Mark Target does.
  if (r == nullptr || r->active == 0 || !BatteryHasRounds(*r)) return;
  // g_sqRange1000 is the limit around the present target; the Air Support window passes
  // g_sqRange1500 instead.
  PickShiftedTarget(r->target, g_sqRange1000, r, nullptr);
  RedrawArtilleryRows(r);
  UpdateButtons();
}

void ArtilleryWindow::ShiftToTrp() {
  ArtilleryRecord* r = g_selectedArtillery;
  if (r == nullptr || r->planLockUntil != 0) return;
  // A copy, because the shift moves the record's rectangle and the old place must be redrawn as
  // well as the new one.
  const ShortRect old = r->markerRect;
  const int code = NewArtilleryMissionCode(*r);
  if (code == 0) return;
  int started = 0;
  {
    // The support markers stay visible here, as false keeps the scope from hiding them.
    PickScope pick(d_, false);
    started = PickShiftToTrp(code, r);
    if (started != 0) MarkUmpireChange(r);
  }
  RedrawArtilleryRows(r);
  UpdateButtons();
  if (started != 0) {
    InvalidateMapRect(&old);
    InvalidateMapRect(&r->markerRect);
  }
}

void ArtilleryWindow::DeleteTrp() {
  PickScope pick(d_, false);
  SetMessageLines(1, 0, 0, 0, 0, " Click on registration to delete", kCancelLine);
  PackedPoint point;
  // 0 means that the pick was cancelled; a click away from a registration also deletes nothing.
  if (PickMapPoint(&point, CURSOR_PICK) != 0) {
    if (TrpRecord* trp = TrpAtPoint(point, g_orderingForce)) {
      // The area is worked out from the record, so this has to come before it is freed.
      InvalidateTrpMarker(trp);
      FreeTrpRecord(trp);
    }
  }
  ClearMessageLines();
}

int ArtilleryWindow::MainWindowClick() {
  // A click on the main window's grow box is used up there and must not count as a click on a
  // marker.
  if (HandleGrowBoxClick() != 0) return kExitClosed;
  // Cleared first, so that what is set after the call below comes from this click.
  g_pendingOrdersUnit = nullptr;
  g_selectedSupportIndex = 0;
  const int result = OpenSupportWindowAtCursor();
  SetCurrentPort(d_);
  if (result == 99) return kExitNetwork;
  // The request is left standing, because it is what opens the Air Support window next.
  if (g_supportWindowRequest == SUPPORT_WINDOW_AIR) return kExitToAir;
  if (result == MARKER_ARTILLERY) {
    // The clicked battery is in this very window, so it is selected here and the request
    // withdrawn; otherwise the window would open again after closing.
    SelectArtilleryRow(g_selectedSupportIndex != 0 ? g_selectedSupportIndex : 1);
    g_selectedSupportIndex = 0;
    g_artilleryWindowUnit = nullptr;
    g_pendingOrdersUnit = nullptr;
    g_supportWindowRequest = 0;
  }
  return kExitClosed;
}

bool ArtilleryWindow::OwnHit(int code) {
  switch (code) {
    case kArtMarkTarget:
      MarkTarget();
      return true;
    case kArtCeaseFire:
      CeaseFire();
      return true;
    case kArtShiftFire:
      ShiftFire();
      return true;
    case kArtShiftToTrp:
      ShiftToTrp();
      return true;
    case kArtRegisterTrp:
      // Without a running mission there is no target to register, and the hit is still used up.
      if (g_selectedArtillery != nullptr && g_selectedArtillery->active != 0)
        RegisterTrp(g_selectedArtillery, g_orderingForce);
      return true;
    case kArtDeleteTrp:
      DeleteTrp();
      return true;
    case HIT_LIST_CHECK_CELL:
      if (g_lastHitItem != nullptr && g_lastHitItem->kind == ITEM_CHECK_CELL) {
        // The id is taken from the global before the selection runs, since the choice has to apply
        // to the cell that was hit.
        const int cellId = g_lastHitItem->id;
        SelectArtilleryRecord(g_lastHitItem->ownerWord, false);
        // 0 marks a plain click, as opposed to the pop-up choices that start at 1.
        ApplyArtilleryCellChoice(cellId, 0);
      }
      return true;
    default:
      return false;
  }
}

// The orders window that follows a battery's window: the unit when it is on the map, else the
// carrier or tower on the map that moves it.
UnitRecord* OrdersUnitAfterBattery(UnitRecord* u) {
  if (u == nullptr) return nullptr;
  // The unit itself comes first, then the carrier, then the tower; with none of them on the map no
  // orders window can follow.
  if (OnMap(u)) return u;
  if ((u->carryState & CARRY_CARRIED) != 0 && OnMap(u->carrier)) return u->carrier;
  if ((u->carryState & CARRY_TOWED) != 0 && OnMap(u->tower)) return u->tower;
  return nullptr;
}

// ---- The Air Support window ----------------------------------------------------------------

// "Find Target Marker", greyed while the selected flight is not under way.
void AskFindSortieMarker(int* choice) {
  const bool active = g_selectedSortie != nullptr && g_selectedSortie->active != 0;
  // Bit 0 stands for the first entry, so 0x1 greys the one entry there is.
  AskPopup({"Find Target Marker"}, active ? 0 : 0x1, choice);
}

class AirWindow : public SupportWindow {
 public:
  explicit AirWindow(int force)
      : SupportWindow(SUPPORT_WINDOW_AIR, kAirList, kAirSizeHandle, kAirDefaultHeight,
                      &g_airWindowHeight),
        force_(force) {}
  bool BuildAirSupportWindow(int height);
  void SelectSortieRow(int n);

 private:
  bool OwnHit(int code) override;
  // A flight takes one row, so no selection, -1, becomes 0 and row 0 becomes number 1.
  int SelectedNumber() const override { return SelectedRow() + 1; }
  void ListClicked() override { SelectAirSortie(SelectedNumber(), true); }
  void ControlClick() override;
  int MainWindowClick() override;
  void FillSortieList();
  void RedrawSortieRow(AirSortieRecord* s);
  void SelectAirSortie(int n, bool flash);
  void UpdateShiftTargetButton();
  void ScrollSortieIntoView(int row);
  void MarkTarget();
  void Abort();
  void ShiftTarget();

  int force_;
};

bool AirWindow::BuildAirSupportWindow(int height) {
  if (!OpenWindow(force_, "Air Support", kAirWidth, height)) return false;
  const int w = kAirWidth, h = height;
  list_ = AddList(d_, Rect(8, 25, w - 8, h - 57), kAirList);
  AddButton(d_, Rect(8, h - 52, 90, h - 32), "Mark Target", kAirMarkTarget, true);
  // On the same rectangle as Mark Target; UpdateShiftTargetButton shows at most one of the two.
  AddButton(d_, Rect(8, h - 52, 90, h - 32), "Abort Mission", kAirAbort, false);
  AddButton(d_, Rect(8, h - 28, 90, h - 8), "Shift Target", kAirShiftTarget, false);
  AddCheckBox(d_, Rect(w - 160, h - 29, w - 142, h - 15), "Plot TRPs", 1, kPlotTrps);
  AddCheckBox(d_, Rect(w - 160, h - 49, w - 142, h - 35), "Plot Fire Support", 1,
              kPlotFireSupport);
  AddSizeHandle(d_, w, h, kAirSizeHandle);
  FillSortieList();
  return true;
}

void AirWindow::RedrawSortieRow(AirSortieRecord* s) {
  if (s == nullptr || s->number <= 0 || list_ == nullptr) return;
  // Red marks a flight under way; the others use colour 0.
  const pf::ColorRef color = s->active != 0 ? pf::MakeColorRef(255, 0, 0) : 0;
  // Flight n stands on row n - 1, so the records must have been numbered before the list is
  // filled.
  SetListRow(FormatSortieStatus(s->number, s).c_str(), s->number - 1, list_, s, s->number, color);
  InvalidatePortRect(d_, &list_->rect);
}

void AirWindow::FillSortieList() {
  int rows = 0;
  for (AirSortieRecord* s = g_forces[force_].airSorties; s != nullptr; s = s->next) {
    if (s->number == 0) continue;
    RedrawSortieRow(s);
    // The highest number sets the range, whatever order the records come in.
    rows = std::max(rows, int(s->number));
  }
  SetListScrollRange(list_, rows);
}

void AirWindow::UpdateShiftTargetButton() {
  const AirSortieRecord* s = g_selectedSortie;
  // With no flight selected, or one the seat may not command, the three buttons are hidden
  // together.
  const bool commands = s != nullptr && SeatCommandsPin(s->pin);
  Show(d_, kAirMarkTarget, commands && s->active == 0);
  Show(d_, kAirAbort, commands && s->active != 0);
  Show(d_, kAirShiftTarget, commands && s->active != 0);
}

void AirWindow::ScrollSortieIntoView(int row) {
  if (list_ == nullptr || row < 0) return;
  const int last = list_->firstVisible + ListRowsPerPage(list_) - 1;
  if (row > last) {
    // Scrolls one row further than needed: with 10 rows from 0 the last is 9, and row 10 scrolls
    // by 2, leaving one more row visible below it.
    ScrollList(0, row - last + 1, list_);
  } else if (row < list_->firstVisible) {
    ScrollList(0, row - list_->firstVisible, list_);
  }
}

void AirWindow::SelectAirSortie(int n, bool flash) {
  AirSortieRecord* s = FindAirSortie(force_, n);
  // The flight already selected needs no redrawing. A number that finds no flight clears the
  // selection instead.
  if (n != 0 && s != nullptr && s == g_selectedSortie) return;
  // The marker that loses its frame is invalidated before the global changes, and the one that
  // gains it after.
  if (g_selectedSortie != nullptr && g_selectedSortie->active != 0)
    InvalidateMapRect(&g_selectedSortie->markerRect);
  g_selectedSortie = s;
  if (s != nullptr && s->active != 0) InvalidateMapRect(&s->markerRect);
  UpdateShiftTargetButton();
  if (AltHeld() && s != nullptr && s->active != 0) {
    ScrollMapToPoint(s->target);
    if (flash) FlashMarkerRect(s->markerRect, kFlashTicks);
  }
}

void AirWindow::SelectSortieRow(int n) {
  if (list_ == nullptr) return;
  // The row is given from 0 here and from 1 in the next line: flight 3 is row 2 and selected 3.
  SetListSelection(1, n - 1, list_);
  list_->selected = std::int16_t(n);
  SelectAirSortie(n, false);
  ScrollSortieIntoView(n - 1);
  InvalidatePortRect(d_, &list_->rect);
}

void AirWindow::MarkTarget() {
  AirSortieRecord* s = g_selectedSortie;
  // A flight under way has its target moved by Shift Target, or is aborted first.
  if (s == nullptr || s->active != 0) return;
  {
    PickScope pick(d_, true);
    // The umpire mark is set when the pick gave a target, not when it was cancelled.
    if (PickAirTarget(d_, s) != 0) MarkUmpireChange(s);
  }
  RedrawSortieRow(s);
  UpdateShiftTargetButton();
}

void AirWindow::Abort() {
  AirSortieRecord* s = g_selectedSortie;
  if (s == nullptr) return;
  // The marker's place is invalidated before the mission ends, as in CeaseFire.
  InvalidateMapRect(&s->markerRect);
  EndAirMission(s);
  RedrawSortieRow(s);
  UpdateShiftTargetButton();
}

void AirWindow::ShiftTarget() {
  AirSortieRecord* s = g_selectedSortie;
  if (s == nullptr || s->active == 0) return;
  // The window is back when this returns. The buttons need no update, since they depend on the
  // flight being active and not on where its target is.
  PickShiftedTarget(s->target, g_sqRange1500, nullptr, s);
  RedrawSortieRow(s);
}

void AirWindow::ControlClick() {
  DialogItem* hit = g_lastHitItem;
  if (hit == nullptr || hit->kind != ITEM_LIST || hit->list != list_) return;
  const int n = SelectedRow() + 1;
  if (n <= 0) return;
  // The flight under the mouse is selected first, because the pop-up greys its entry by
  // g_selectedSortie.
  if (FindAirSortie(force_, n) != g_selectedSortie) SelectAirSortie(n, false);
  AirSortieRecord* s = g_selectedSortie;
  if (s == nullptr) return;
  int choice = 0;
  AskFindSortieMarker(&choice);
  // Tests the flight again, so that a choice on one not under way scrolls nowhere.
  if (choice == 1 && s->active != 0) FindTargetMarker(s->markerRect, s->target);
  SetCurrentPort(d_);
}

int AirWindow::MainWindowClick() {
  if (HandleGrowBoxClick() != 0) return kExitClosed;
  const int result = OpenSupportWindowAtCursor();
  SetCurrentPort(d_);
  if (result == 99) return kExitNetwork;
  // Either sign leads to the Artillery Support window: the request itself, or a battery's unit
  // left pending by the click.
  if (g_supportWindowRequest == SUPPORT_WINDOW_ARTILLERY || g_pendingOrdersUnit != nullptr)
    return kExitToArtillery;
  if (result == MARKER_AIR) {
    // The flight is in this window already, so the request is dropped and its row selected in
    // place.
    g_supportWindowRequest = 0;
    SelectSortieRow(g_selectedSupportIndex != 0 ? g_selectedSupportIndex : 1);
    g_selectedSupportIndex = 0;
  }
  return kExitClosed;
}

bool AirWindow::OwnHit(int code) {
  if (code == kAirMarkTarget) {
    MarkTarget();
  } else if (code == kAirAbort) {
    Abort();
  } else if (code == kAirShiftTarget) {
    ShiftTarget();
  } else {
    return false;
  }
  return true;
}

// What both windows do last: the map back as it was, the window gone, the menus as they were.
void CloseSupportWindow(PortRecord* d, const PlotScope& plots) {
  // The index has a meaning only together with a request; without one it would select a wrong row
  // at some later opening.
  if (g_supportWindowRequest == 0) g_selectedSupportIndex = 0;
  g_supportWindow = nullptr;
  // The flags go back before RedrawMapWindow, so that the map is drawn with the plots the player
  // had chosen.
  plots.Restore();
  InvalidateMapRect(nullptr);
  // The window must not remain the current port once it is disposed.
  SetCurrentPort(nullptr);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
  g_rangeCircleRadius = 0;
}

}  // namespace

namespace {

// Drops the loop's request for the support window of that kind when it names the freed record:
// by the record itself, or by a list index (numbered at the click) at or after the record's
// place, which no longer names what was clicked. The open window keeps its own selection.
template <class R>
void ForgetRequestNaming(const R* record, R*& selected, int kind) {
  if (record == nullptr) return;
  const bool named = selected == record;
  // Happens ahead of the early return below, so that the selection does not point at a freed
  // record even while a window is open.
  if (named) selected = nullptr;
  if (g_supportWindow != nullptr || g_supportWindowRequest != kind) return;
  // With index 3 requested, freeing number 2 moves the clicked record up to 2, so 3 would name
  // another one; freeing number 4 leaves the request good. Another force's records are numbered
  // apart and do not count.
  const bool byIndex = g_selectedSupportIndex != 0 && record->force == g_orderingForce &&
                       record->number != 0 && record->number <= g_selectedSupportIndex;
  if (!named && !byIndex) return;
  g_supportWindowRequest = 0;
  g_selectedSupportIndex = 0;
  if (kind == SUPPORT_WINDOW_ARTILLERY) g_artilleryWindowUnit = nullptr;
}

}  // namespace

void ForgetSupportRequestFor(const ArtilleryRecord* record) {
  // The global goes in by reference, which lets the template clear it.
  ForgetRequestNaming(record, g_selectedArtillery, SUPPORT_WINDOW_ARTILLERY);
}

void ForgetSupportRequestFor(const AirSortieRecord* record) {
  ForgetRequestNaming(record, g_selectedSortie, SUPPORT_WINDOW_AIR);
}

int RunArtillerySupportWindow(int) {
  const int force = SupportWindowForce();
  if (force == 0) return 0;
  // Comes before the numbers are read below, since a selection is handed on as a number.
  NumberArtilleryRecords(force);
  // A report asks for its battery by the record itself.
  if (g_selectedSupportIndex == 0 && g_selectedArtillery != nullptr &&
      g_selectedArtillery->force == force)
    g_selectedSupportIndex = g_selectedArtillery->number;
  // Cleared once its number has been taken: otherwise SelectArtilleryRecord would find the same
  // record selected and skip the highlight and the buttons.
  g_selectedArtillery = nullptr;
  g_unsavedChanges = 1;
  PlotScope plots;
  PortRecord* saved = g_currentPort;
  ArtilleryWindow window(force);
  const int height = g_artilleryWindowHeight > 0 ? g_artilleryWindowHeight : kArtDefaultHeight;
  // A failed build has already had its plots and port put back, so there is nothing to close.
  if (!window.Opened(window.BuildArtillerySupportWindow(height), plots, saved)) return 0;
  // A unit whose battery was asked for takes precedence over an index set earlier.
  if (g_artilleryWindowUnit != nullptr && g_artilleryWindowUnit->artilleryRecord != nullptr)
    g_selectedSupportIndex = g_artilleryWindowUnit->artilleryRecord->number;
  g_artilleryWindowUnit = nullptr;
  const int requested = g_selectedSupportIndex;
  // Number 1 exists exactly when there is something to list; an empty list opens without a
  // selection, and otherwise the first battery is the default.
  if (FindListedArtillery(force, 1) != nullptr) window.SelectArtilleryRow(requested != 0 ? requested : 1);
  const int exit = window.Run();
  if (exit == kExitToAir) {
    // The request for the Air Support window stands, but no orders window may come in between.
    DropOrdersRequests();
  } else if (exit == kExitClosed) {
    // Closed on a battery with a unit: that unit's orders window follows.
    g_supportWindowRequest = 0;
    // Read before the window is disposed, because the row comes from its list.
    const int row = window.SelectedRow();
    ArtilleryRecord* r = row >= 0 ? FindListedArtillery(force, row / 2 + 1) : nullptr;
    UnitRecord* next = r != nullptr ? OrdersUnitAfterBattery(r->unit) : nullptr;
    if (r != nullptr && r->unit != nullptr) {
      // This may be null, when neither the unit nor what moves it is on the map; then no orders
      // window follows.
      g_pendingOrdersUnit = next;
    } else {
      DropOrdersRequests();
    }
  }
  // Both globals are cleared before the closing redraw, so that the map shows neither highlight
  // nor frame.
  g_highlightUnit = nullptr;
  g_selectedArtillery = nullptr;
  CloseSupportWindow(window.window(), plots);
  return exit == kExitReopen ? 1 : 0;
}

int RunAirSupportWindow(int) {
  const int force = SupportWindowForce();
  if (force == 0) return 0;
  // With no flights there is an alert in place of the window, and a leftover selection is dropped
  // so that it does not carry over.
  if (NumberAirSorties(force) == 0) {
    g_selectedSupportIndex = 0;
    g_selectedSortie = nullptr;
    ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, 0, "Air support not currently available.");
    return 0;
  }
  PortRecord* saved = g_currentPort;
  AirWindow window(force);
  const int height = g_airWindowHeight > 0 ? g_airWindowHeight : kAirDefaultHeight;
  // A report asks for its flight by the record itself.
  if (g_selectedSupportIndex == 0 && g_selectedSortie != nullptr && g_selectedSortie->force == force)
    g_selectedSupportIndex = g_selectedSortie->number;
  // As with the artillery, cleared after its number is taken so that SelectSortieRow makes a full
  // selection.
  g_selectedSortie = nullptr;
  g_unsavedChanges = 1;
  PlotScope plots;
  if (!window.Opened(window.BuildAirSupportWindow(height), plots, saved)) return 0;
  const int requested = g_selectedSupportIndex;
  // The list has at least one flight at this point, so row 1 is a valid default.
  window.SelectSortieRow(requested != 0 ? requested : 1);
  const int exit = window.Run();
  if (exit == kExitToArtillery) {
    // The clicked battery's index is kept, so the next window opens on it; the pending unit is
    // dropped so that its orders window does not come first.
    DropOrdersRequests();
    g_supportWindowRequest = SUPPORT_WINDOW_ARTILLERY;
  } else if (exit == kExitClosed) {
    g_supportWindowRequest = 0;
  }
  // Cleared before the closing redraw, so that the flight's marker loses its frame.
  g_selectedSortie = nullptr;
  CloseSupportWindow(window.window(), plots);
  return exit == kExitReopen ? 1 : 0;
}
