/*
 * Shows a force's reports and the game status as windows of text lines. ReportWindow settles the
 * force, lays out the controls, builds the lines and hands them to RunTextLinesWindow. Its check
 * boxes change global settings and ask for a reopen, since the lines are built before the loop
 * starts. A chosen line goes through LineHit and ActOnLine, which either show a place on the map
 * or fill a Request that LeaveRequest passes on in globals once the window is closed.
 * ShowGameStatusReport uses the same loop without line actions, and adds a looping tune and a
 * temporary recount of the forces.
 */
#include "reports/ui/report_window.h"

#include <cstring>
#include <string>

#include "combat/unit_tallies.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "gamedata/window_positions.h"
#include "orders/ordering_force.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/unit_action_menu.h"
#include "platform/ui/sound.h"
#include "platform/ui/window.h"
#include "reports/game_clock.h"
#include "reports/game_status_lines.h"
#include "reports/report_builders.h"
#include "reports/ui/text_lines_window.h"
#include "reports/ui/text_lines_export.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/startup.h"
#include "shell/unit_symbol_sets.h"
#include "toolbox/event_record.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/window_drags.h"

namespace {

constexpr int kSortByPin = 205;
constexpr int kShortReport = 206;
constexpr int kGrip = 207;
// The same number as kSortByPin; the two belong to different windows, so they do not clash.
constexpr int kStatusGrip = 205;
constexpr int kMusic = 204;
constexpr int kPinFilter = 208;
constexpr int kDefaultHeight = 400;
constexpr int kStatusDefaultHeight = 500;
constexpr int kFlashTicks = 5;

// The music button's pictures: normal and pressed.
constexpr ShortRect kMusicCells[2] = {{250, 440, 266, 456}, {250, 458, 266, 474}};
// The tune that closes a game, beside the program.
constexpr const char* kClosingMusic = "zSounds\\Band - On The Quarter Deck.wav";

struct KindInfo {
  // The title and the stem of the file name are text ids; the width is in pixels.
  int title;
  int stem;
  int width;
};

KindInfo Info(int kind) {
  switch (kind) {
    case REPORT_SITUATION:
      return {6154, 19068, 620};
    case REPORT_SPOT:
      return {6169, 19070, 490};
    case REPORT_SUPPORT:
      return {6124, 19072, 490};
    case REPORT_TRP:
      return {6127, 19074, 490};
    // Logistics has no case of its own here or in Build. ReportWindow refuses kinds out of range,
    // so there the default can only mean logistics.
    default:
      return {6178, 19076, 540};
  }
}

bool French() {
  return g_language == 2;
}

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

// Only a result of 0 lets ReportWindow show its window; with another it closes the window without
// running it.
int Build(int kind, int force, ReportLines* lines) {
  switch (kind) {
    case REPORT_SITUATION:
      return BuildSituationReport(force, lines);
    case REPORT_SPOT:
      return BuildSpotReport(force, lines);
    case REPORT_SUPPORT:
      return BuildSupportReport(force, lines);
    case REPORT_TRP:
      return BuildTrpReport(force, lines);
    default:
      return BuildLogisticsReport(force, 0, lines);
  }
}

void FillList(ScrollingList* list, const ReportLines& lines, const char* title) {
  if (list == nullptr) return;
  ClearReportLines(list);
  int row = 0;
  for (const ReportLine& l : lines) {
    // The title replaces the text of the first line, but that row keeps the line's record, kind
    // and colour.
    SetListRow(row == 0 && title != nullptr ? title : l.text.c_str(), row, list, l.record, l.kind,
               l.color);
    ++row;
  }
  // An empty report still shows its title, so the list then has one row and a scroll range of 1.
  if (row == 0 && title != nullptr) SetListRow(title, row++, list, nullptr, 0, 0);
  SetListScrollRange(list, row);
}

void AddGrip(PortRecord* d, int width, int height, int id) {
  // The grip is 15 pixels square and 3 pixels from the right and bottom edges: in a window of 490
  // x 400 it spans 472..487 by 382..397.
  AddGrowBox(d, {std::int16_t(height - 18), std::int16_t(width - 18), std::int16_t(height - 3),
                 std::int16_t(width - 3)},
             id);
}

// Starts the closing tune in a loop; false (and silence) when its file is missing or is no
// playable WAVE.
bool StartClosingMusic() {
  // The last argument makes the tune loop, so it goes on until StopClosingMusic or another sound
  // ends it.
  if (!PlayWaveFile(std::string(g_programFile.folder) + kClosingMusic, kClosingMusic, true)) {
    return false;
  }
  // Button clicks and the clipboard's sound leave an asynchronous sound playing.
  g_asyncSoundPlaying = 1;
  return true;
}

void StopClosingMusic() {
  pf::StopSound();
  g_asyncSoundPlaying = 0;
}

// A rectangle one unit symbol wide and high centred on the point.
ShortRect SymbolRectAt(PackedPoint p) {
  // Before a symbol size is set, 16 stands in for it.
  const int w = g_symbolWidth > 0 ? g_symbolWidth : 16;
  const int h = g_symbolHeight > 0 ? g_symbolHeight : 16;
  // The far edges are counted from the near ones, so an odd size is not lost to the halving:
  // height 17 at v = 100 gives 92..109, a full 17.
  return ShortRect{std::int16_t(p.v - h / 2), std::int16_t(p.h - w / 2),
                   std::int16_t(p.v - h / 2 + h), std::int16_t(p.h - w / 2 + w)};
}

bool OnMap(const UnitRecord* u) {
  return u != nullptr && (u->state == UNIT_ON_MAP || u->state == UNIT_FIXED_POSITION);
}

void Locate(const ShortRect& rect) {
  // The map is scrolled first, so that the flashing happens where it can be seen.
  ScrollMapToShowRect(rect);
  FlashMarkerRect(rect, kFlashTicks);
}

// A request the window leaves for the orders loop when it closes.
struct Request {
  // At most one of the three is set, because ActOnLine closes the window as soon as it has set
  // one. The records belong to the game, not to the request.
  UnitRecord* unit = nullptr;
  ArtilleryRecord* artillery = nullptr;
  AirSortieRecord* sortie = nullptr;
  bool Made() const { return unit != nullptr || artillery != nullptr || sortie != nullptr; }
};

// A line's unit refused to this seat: the alert of the text id, and the window stays.
void RefuseLine(int alert) {
  ShowAlert(0, 0, 0, 0, 13071, 0, alert, nullptr);
}

// Acts on the selected line with the menu choice; true when the window is to close.
bool ActOnLine(int kind, int force, const ListRow* row, int choice, Request* request) {
  // The row's value tells what type its data points to, so the two must be set as a pair, as
  // FillList does. A row without a record does nothing.
  void* data = row->data;
  if (data == nullptr) return false;
  const int lineKind = row->value;
  if (lineKind == REPORT_LINE_UNIT) {
    auto* u = static_cast<UnitRecord*>(data);
    // Choices are the positions in ReportLineMenu, counted from 1, so their meaning depends on the
    // report: locating a unit is 2 in the situation report, 1 in the spot report and 3 in the
    // logistics report.
    if (choice == 1 && (kind == REPORT_SITUATION || kind == REPORT_SUPPORT ||
                        kind == REPORT_LOGISTICS)) {
      int alert = 0;
      // The unit to be ordered need not be the one on the line. Null means a refusal, with the
      // text to show in alert; the window then stays open.
      UnitRecord* target = ReportLineUnit(u, &alert);
      if (target == nullptr) {
        RefuseLine(alert);
        return false;
      }
      request->unit = target;
      return true;
    }
    if (kind == REPORT_SITUATION && choice == 2 && OnMap(u)) Locate(u->symbolRect);
    // The spot report points to where this force last saw the unit and not to where the unit's
    // symbol is now.
    if (kind == REPORT_SPOT && choice == 1 && OnMap(u)) Locate(SymbolRectAt(u->lastSeenAt[force]));
    if (kind == REPORT_LOGISTICS && choice == 3) {
      const UnitRecord* shown = nullptr;
      // A carried or towed unit is shown by the symbol of what moves it. If that is not on the
      // map, the next case is tried, down to the unit itself, and if none is on the map nothing
      // flashes.
      if ((u->carryState & CARRY_CARRIED) != 0 && OnMap(u->carrier)) {
        shown = u->carrier;
      } else if ((u->carryState & CARRY_TOWED) != 0 && OnMap(u->tower)) {
        shown = u->tower;
      } else if (OnMap(u)) {
        shown = u;
      }
      if (shown != nullptr) Locate(shown->symbolRect);
    }
    return false;
  }
  // Lines that are not units know only the first choice.
  if (choice != 1) return false;
  if (lineKind == REPORT_LINE_ARTILLERY && kind != REPORT_SPOT && kind != REPORT_TRP) {
    request->artillery = ArtilleryVisibleToViewer(static_cast<ArtilleryRecord*>(data));
    // A record this viewer may not see comes back as null, and the window stays open.
    return request->artillery != nullptr;
  }
  if (lineKind == REPORT_LINE_AIR_SORTIE && kind != REPORT_SPOT && kind != REPORT_TRP) {
    request->sortie = AirSortieVisibleToViewer(static_cast<AirSortieRecord*>(data));
    return request->sortie != nullptr;
  }
  if (lineKind == REPORT_LINE_TRP && kind == REPORT_TRP) {
    Locate(SymbolRectAt(static_cast<TrpRecord*>(data)->point));
  }
  return false;
}

// The force a report speaks of, or 0 for none.
int ReportForce() {
  // In a replay the force is always asked for, even if an ordering force is set. Otherwise the
  // ordering force goes first, and only an observer without one gets to pick; for anyone else 0
  // keeps the window from opening.
  if (g_replayState != 0) return PickForce();
  if (g_orderingForce != NO_FORCE && g_orderingForce != 0) return g_orderingForce;
  if (g_ownPin == PIN_OBSERVER)
    return (g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0 ? PickBlueOrRed() : PickForce();
  return 0;
}

void LeaveRequest(const Request& r) {
  // Nothing is opened here: the globals tell the orders side which unit or support window comes
  // next. For artillery the unit it belongs to is stored as well.
  if (r.unit != nullptr) {
    g_pendingOrdersUnit = r.unit;
  } else if (r.artillery != nullptr) {
    g_supportWindowRequest = SUPPORT_WINDOW_ARTILLERY;
    g_selectedArtillery = r.artillery;
    g_artilleryWindowUnit = r.artillery->unit;
  } else if (r.sortie != nullptr) {
    g_supportWindowRequest = SUPPORT_WINDOW_AIR;
    g_selectedSortie = r.sortie;
  }
  RedrawMapWindow();
}

// A control click (the line's menu) or a double click (its first choice) on the selected line.
LinesHit LineHit(int kind, int force, int code, PortRecord* d, ScrollingList* list,
                 const char* title, ReportLines* lines, Request* request) {
  // list->selected counts from 1, with 0 for no selection, while the row calls count from 0; hence
  // the selected - 1 below.
  if (list == nullptr || list->selected == 0) return LinesHit::kHandled;
  // The line's menu belongs to the list: a control click elsewhere in the window is nothing.
  if (code == HIT_CONTROL_CLICK &&
      (g_lastHitItem == nullptr || g_lastHitItem->kind != ITEM_LIST || g_lastHitItem->list != list))
    return LinesHit::kHandled;
  char text[256] = {};
  ListRow* row = GetListRowText(text, nullptr, list->selected - 1, list);
  if (row == nullptr || row->data == nullptr) return LinesHit::kHandled;
  int choice = 0;
  if (code == HIT_CONTROL_CLICK) {
    // A cancelled menu leaves choice at 0, which ends the matter below.
    ReportLineMenu(kind, &choice);
  } else if (kind == REPORT_SITUATION || kind == REPORT_SUPPORT || kind == REPORT_LOGISTICS) {
    // A double click stands for the first choice, but only in these three reports; in the spot and
    // TRP reports choice stays 0 and nothing happens.
    choice = 1;
  }
  if (choice == 0) return LinesHit::kHandled;
  // Resupply is handled here and not in ActOnLine because it has to refill this window's list
  // afterwards.
  if (kind == REPORT_LOGISTICS && choice == 2 && row->value == REPORT_LINE_UNIT) {
    auto* unit = static_cast<UnitRecord*>(row->data);
    if (const int alert = NotThisSeatsUnit(unit); alert != 0) {
      RefuseLine(alert);
      SetCurrentPort(d);
      return LinesHit::kHandled;
    }
    // Refilling empties the list and with it the selection, so the position is noted first. The
    // row pointer must not be used after that either.
    const int selected = list->selected;
    ResupplyWindow(unit);
    BringBackTextLinesWindow(d);
    BuildLogisticsReport(force, 1, lines);
    FillList(list, *lines, title);
    SetListSelection(1, selected - 1, list);
    DrawScrollingList(0, list);
    return LinesHit::kHandled;
  }
  const bool close = ActOnLine(kind, force, row, choice, request);
  SetCurrentPort(d);
  return close ? LinesHit::kClose : LinesHit::kHandled;
}

}  // namespace

void ClearReportLines(ScrollingList* list) {
  EmptyScrollingList(list);
}

// Writes the report's title, " - ", the force's colour name, a space and the game clock. The
// buffer has to hold all of it, as no size is passed; ReportWindow gives 256 characters.
void ReportTitle(int kind, int force, char* out) {
  out[0] = '\0';
  AppendTextById(out, Info(kind).title, 0);
  AppendText(out, " - ");
  AppendForceColourName(out, force);
  AppendText(out, " ");
  FormatGameClock(out, 0, 0);
}

void ReportFileName(int kind, int force, char* out) {
  out[0] = '\0';
  AppendTextById(out, Info(kind).stem, 0);
  AppendText(out, " ");
  AppendForceColourName(out, force);
  FormatGameClock(out, 0, 0);
  AppendText(out, ".txt");
}

int ReportLineMenu(int kind, int* choice) {
  *choice = 0;
  char texts[3][64] = {};
  int count = 0;
  // Copies at most 63 characters into a zeroed field of 64, so the text stays terminated however
  // long it is. There is room for three entries, which the logistics menu uses up.
  auto add = [&](int id) { std::strncpy(texts[count++], LoadTextString(id).c_str(), 63); };
  switch (kind) {
    case REPORT_SITUATION:
      add(8590);
      add(8587);
      break;
    case REPORT_SPOT:
    case REPORT_TRP:
      add(8591);
      break;
    case REPORT_SUPPORT:
      add(8590);
      break;
    case REPORT_LOGISTICS:
      // The order of the entries fixes their numbers. LineHit takes 2 for resupply and ActOnLine
      // takes 1 for orders and 3 for locating, so a new entry in between would shift them.
      add(8590);
      add(19101);
      add(8587);
      break;
    default:
      return 0;
  }
  *choice = ShowPopupMenu(count, texts, 0);
  return *choice;
}

int ReportWindow(int kind) {
  // The range test relies on the report kinds being consecutive, from situation to logistics.
  if (kind < REPORT_SITUATION || kind > REPORT_LOGISTICS) return 0;
  const int force = ReportForce();
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  char title[256] = {};
  ReportTitle(kind, force, title);
  char fileName[256] = {};
  ReportFileName(kind, force, fileName);

  const int width = Info(kind).width;
  // The height kept from an earlier resize is used; 0 means there is none and gives 400.
  const int height = g_reportWindowHeight > 0 ? g_reportWindowHeight : kDefaultHeight;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, width, height, title, &g_prefs.adminWindowPos);
  if (d == nullptr) return 0;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  SetPortFont(4, 12, 0);
  AddCloseBoxesAndTitle(d, width, title);
  const ShortRect listRect = {25, 10, std::int16_t(height - 48), std::int16_t(width - 10)};
  ScrollingList* list = AddLinesList(d, listRect, LINES_LIST_ID, 3, 10);
  // The check boxes are placed leftwards from this anchor in steps of 93. In a network logistics
  // report with anchor 300, the short report box starts at 207 and the sort box at 114.
  int anchor =
      AddCopyAndSaveButtons(d, width, height - 30, height - 10, LINES_COPY_ID, LINES_SAVE_ID);
  const std::int16_t boxTop = std::int16_t(height - 24), boxBottom = std::int16_t(height - 10);
  if (kind == REPORT_LOGISTICS) {
    ShortRect box = {boxTop, std::int16_t(anchor - 93), boxBottom, std::int16_t(anchor - 75)};
    AddPictureCheckBox(d, box, LoadTextString(6086).c_str(), g_shortReport != 0, kShortReport);
    anchor -= 93;
  }
  const bool network = NetworkGame();
  int sortLeft = anchor;
  if (network && (kind == REPORT_SITUATION || kind == REPORT_LOGISTICS)) {
    ShortRect box = {boxTop, std::int16_t(anchor - 93), boxBottom, std::int16_t(anchor - 75)};
    AddPictureCheckBox(d, box, LoadTextString(8582).c_str(), g_reportSortByPin != 0, kSortByPin);
    sortLeft = anchor - 93;
  }
  if (network && (kind == REPORT_SITUATION || kind == REPORT_SUPPORT ||
                  kind == REPORT_LOGISTICS)) {
    std::string label = LoadTextString(10058) + " " + std::to_string(int(g_ownPin));
    // The support report has no sort box, so the filter takes that place in the bottom row. In the
    // other two it sits 16 pixels higher, directly above the sort box.
    ShortRect box = kind == REPORT_SUPPORT
                        ? ShortRect{boxTop, std::int16_t(anchor - 93), boxBottom,
                                    std::int16_t(anchor - 75)}
                        : ShortRect{std::int16_t(height - 40), std::int16_t(sortLeft),
                                    std::int16_t(height - 26), std::int16_t(sortLeft + 18)};
    AddPictureCheckBox(d, box, label.c_str(), g_reportPinFilter != 0, kPinFilter);
  }
  AddGrip(d, width, height, kGrip);

  ReportLines lines;
  int reopen = 0;
  Request request;
  // The lines are built after the controls are laid out but before the window is shown, so a
  // report that fails to build never appears.
  if (Build(kind, force, &lines) == 0) {
    FillList(list, lines, title);
    ShowWindowNoActivate(d);
    DrawMockDialog(d, 0);
    TextLinesWindow w(d, list);
    w.CopyAndSave(LINES_COPY_ID, LINES_SAVE_ID, fileName);
    w.Grip(kGrip, kDefaultHeight, &g_reportWindowHeight);
    w.bringBackAfterSave = true;
    w.menuFlag = 1;
    w.ownHit = [&](int code) {
      switch (code) {
        case kSortByPin:
          // Sorting by pin and filtering by pin exclude each other: switching either one clears
          // the other's setting and its tick. The reopen is needed because the lines on show were
          // built with the old setting.
          g_reportSortByPin = std::uint8_t(g_reportSortByPin == 0);
          g_reportPinFilter = 0;
          SetItemValue(d, kPinFilter, 0, 0);
          return LinesHit::kReopen;
        case kPinFilter:
          g_reportPinFilter = std::uint8_t(g_reportPinFilter == 0);
          g_reportSortByPin = 0;
          SetItemValue(d, kSortByPin, 0, 0);
          return LinesHit::kReopen;
        case kShortReport:
          g_shortReport = std::int16_t(g_shortReport == 0);
          return LinesHit::kReopen;
        case HIT_CONTROL_CLICK:
        case HIT_LIST_DOUBLE_CLICK:
          // The handler holds title, lines and request by reference; they are locals of this
          // function and outlive the loop that calls it.
          return LineHit(kind, force, code, d, list, title, &lines, &request);
        default:
          return LinesHit::kNotMine;
      }
    };
    reopen = RunTextLinesWindow(w);
  }
  // Reached whether or not the report could be built, so the window is closed on both paths.
  CloseTextLinesWindow(d, saved, &g_prefs.adminWindowPos);
  UpdateMenusForState();
  // The request is passed on only after the window is gone and the menus are set again.
  if (request.Made()) LeaveRequest(request);
  return reopen;
}

int ShowGameStatusReport(int flag) {
  // Before the first turn the report shows start values: a recount, undone on closing.
  double supply[FORCE_SLOTS] = {};
  std::int32_t strength[FORCE_SLOTS] = {};
  const bool recount = g_turn == 0;
  if (recount) {
    // Slot 0 is no force and is left out, here and in restore.
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      supply[f] = g_forces[f].supplyLevel;
      strength[f] = g_forces[f].forceValue;
    }
    RecountForceStrength(1);
  }
  // Both ways out of the function below must call this, or the recounted values would stay in the
  // game. After turn 0 it does nothing.
  auto restore = [&] {
    if (!recount) return;
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      g_forces[f].supplyLevel = supply[f];
      g_forces[f].forceValue = strength[f];
    }
  };
  std::string title = LoadTextString(6078) + g_scenarioName;
  std::string fileName = LoadTextString(6078);
  // The text also begins the window title, where the scenario name follows it. For the file name
  // its last three characters are dropped: 14 characters leave 11, and fewer than three leave just
  // ".txt".
  fileName = fileName.substr(0, fileName.size() >= 3 ? fileName.size() - 3 : 0) + ".txt";
  const int width = 500;
  const int height = g_statusWindowHeight > 0 ? g_statusWindowHeight : kStatusDefaultHeight;
  PortRecord* saved = g_currentPort;
  PortRecord* d =
      NewMockDialog(DIALOG_TITLED, width, height, title.c_str(), &g_prefs.infoWindowPos);
  if (d == nullptr) {
    restore();
    return 0;
  }
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  SetPortFont(4, 12, 0);
  AddCloseBoxesAndTitle(d, width, title.c_str());
  const ShortRect listRect = {25, 10, std::int16_t(height - 40), 490};
  ScrollingList* list = AddLinesList(d, listRect, LINES_LIST_ID, 4, 10);
  // These rows carry no record, so there is nothing to act on by clicking.
  if (list != nullptr) list->clickEnabled = 0;
  const std::int16_t top = std::int16_t(height - 30), bottom = std::int16_t(height - 10);
  // The French labels get wider buttons: 166 instead of 114 pixels for copying and 120 instead of
  // 89 for saving.
  ShortRect copy = French() ? ShortRect{top, 180, bottom, 346} : ShortRect{top, 259, bottom, 373};
  AddDialogItem(d, 1, &copy, LoadTextString(15145).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                LINES_COPY_ID, 0, 10);
  ShortRect save = French() ? ShortRect{top, 360, bottom, 480} : ShortRect{top, 386, bottom, 475};
  AddDialogItem(d, 1, &save, LoadTextString(15146).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                LINES_SAVE_ID, 0, 10);
  const bool music = (flag & STATUS_MUSIC) != 0;
  if (music) {
    // The first rectangle is the button's place in the window, the other two are its pictures.
    ShortRect rects[3] = {{std::int16_t(top + 2), 10, std::int16_t(top + 18), 26}, kMusicCells[0],
                          kMusicCells[1]};
    AddDialogItem(d, 3, rects, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, kMusic, 0, 10);
  }
  AddGrip(d, width, height, kStatusGrip);

  ReportLines lines;
  BuildGameStatusLines(flag, &lines);
  int row = 0;
  if (list != nullptr) {
    for (const ReportLine& l : lines) SetListRow(l.text.c_str(), row++, list, nullptr, 0, l.color);
    SetListScrollRange(list, row);
  }
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);
  // Stays false when no music is asked for or the file cannot be played; the button then tries to
  // start it afresh.
  bool playing = music && StartClosingMusic();
  TextLinesWindow w(d, list);
  w.CopyAndSave(LINES_COPY_ID, LINES_SAVE_ID, fileName.c_str());
  w.Grip(kStatusGrip, kStatusDefaultHeight, &g_statusWindowHeight);
  w.bringBackAfterSave = true;
  w.keptTopLeft = &g_prefs.infoWindowPos;
  w.menuFlag = 1;
  w.ownHit = [&](int code) {
    if (code != kMusic) return LinesHit::kNotMine;
    // The flag alone is not enough, since another sound may have ended the tune. In that case the
    // button starts it again instead of stopping silence.
    if (playing && pf::SoundPlaying()) {
      StopClosingMusic();
      playing = false;
    } else {
      playing = StartClosingMusic();
    }
    return LinesHit::kHandled;
  };
  const int reopen = RunTextLinesWindow(w);
  // The tune loops and would play on after the window, so it is stopped before closing.
  if (music) StopClosingMusic();
  CloseTextLinesWindow(d, saved, &g_prefs.infoWindowPos);
  UpdateMenusForState();
  restore();
  return reopen;
}
