// The umpire's Unit, Artillery and Air Administration windows: one force's records with their
// PINs, a PIN window for a record, and 'C' / 'V' to copy and paste a PIN between rows.
#include <cstdint>
#include <optional>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/admin_rows.h"
#include "network/ui/network_tools.h"
#include "network/ui/unit_pin_dialog.h"
#include "network/ui/net_dialog_parts.h"
#include "reports/ui/text_lines_window.h"
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/window_drags.h"

// Builds a list window of one force's records in one of three kinds; the entry points at the end
// differ only in the kind they pass. Each row carries a pointer to its record and a type value,
// and double clicks, keys and the sort box act on the selected row through these. After a change
// the list is emptied and filled again, so the selection is found anew by record pointer. The
// heights here and the sort flag are globals and outlast a window, while a copied PIN is lost when
// it closes.
std::int16_t g_unitAdminWindowHeight = 0;
std::int16_t g_artilleryAdminWindowHeight = 0;
std::int16_t g_airAdminWindowHeight = 0;

namespace {

// The same number is the grip's item in the artillery and air windows, so the unit window gives
// its grip 205, and a hit on 204 means sorting only when the kind is the unit one.
constexpr int kSortByPin = 204;

enum class AdminKind { kUnit, kArtillery, kAir };

// What differs between the windows. The height pointer leads to the global that the grip is handed
// as well; zero there means the default height.
struct KindInfo {
  int title;
  int stem;
  int width;
  int defaultHeight;
  std::int16_t* height;
  int grip;
};

KindInfo Info(AdminKind kind) {
  switch (kind) {
    case AdminKind::kUnit:
      return {15163, 15164, 510, 400, &g_unitAdminWindowHeight, 205};
    case AdminKind::kArtillery:
      return {15160, 15161, 490, 425, &g_artilleryAdminWindowHeight, 204};
    default:
      return {15154, 15155, 490, 425, &g_airAdminWindowHeight, 204};
  }
}

// Only the unit builder's result is passed on; the other kinds return 0. A non-zero result keeps
// the window from being shown. Rows count from 0, so after three lines, in rows 0 to 2, the scroll
// range is set to 3.
int Fill(AdminKind kind, int force, ScrollingList* list) {
  ReportLines lines;
  int result = 0;
  if (kind == AdminKind::kUnit) {
    result = BuildUnitAdminRows(force, &lines);
  } else if (kind == AdminKind::kArtillery) {
    BuildArtilleryAdminRows(force, &lines);
  } else {
    BuildAirAdminRows(force, &lines);
  }
  if (list == nullptr) return result;
  EmptyScrollingList(list);
  int row = 0;
  for (const ReportLine& l : lines) SetListRow(l.text.c_str(), row++, list, l.record, l.kind, l.color);
  SetListScrollRange(list, row);
  return result;
}

// The list's selection counts from 1, with 0 for none: a selection of 3 reads row 2. Null also
// comes back for a row without a record, so callers may use the data pointer unchecked.
ListRow* SelectedRow(ScrollingList* list) {
  if (list == nullptr || list->selected == 0) return nullptr;
  char text[256];
  ListRow* row = GetListRowText(text, nullptr, list->selected - 1, list);
  return row != nullptr && row->data != nullptr ? row : nullptr;
}

// The record is only compared by address, never read. When it is null or no longer listed, the
// selection stays as the refill left it.
void Reselect(const void* record, ScrollingList* list) {
  if (record == nullptr) return;
  int row = 0;
  FindListRowOfData(record, &row, list);
  // Row 0 is also the answer when no row holds the record: it is taken only when it does.
  char text[256];
  const ListRow* found = GetListRowText(text, nullptr, row, list);
  if (found != nullptr && found->data == record) SetListSelection(1, row, list);
}

// The row must not be null. Its value decides the cast, so it has to match the record type the row
// was filled with.
int CopyPinOfRow(const ListRow* row) {
  switch (row->value) {
    case REPORT_LINE_UNIT:
      return CopiedPinOf(static_cast<const UnitRecord*>(row->data));
    case REPORT_LINE_ARTILLERY:
      return static_cast<const ArtilleryRecord*>(row->data)->pin;
    case REPORT_LINE_AIR_SORTIE:
      return static_cast<const AirSortieRecord*>(row->data)->pin;
    default:
      return 0;
  }
}

// The cast follows the window's kind, not the row's value, so the row must come from a list filled
// for the same kind. A non-zero result makes the caller fill the list again.
int OpenPinWindow(AdminKind kind, int force, ListRow* row) {
  const PackedPoint at = g_prefs.adminWindowPos;
  if (kind == AdminKind::kUnit) return UnitPinDialog(static_cast<UnitRecord*>(row->data), &at);
  if (kind == AdminKind::kArtillery)
    return ArtilleryPinDialog(force, &at, static_cast<ArtilleryRecord*>(row->data));
  return AirPinDialog(force, &at, static_cast<AirSortieRecord*>(row->data));
}

void Redraw(PortRecord* d, ScrollingList* list) {
  SetCurrentPort(d);
  if (list != nullptr) DrawScrollingList(0, list);
}

// Takes forces 1 to FORCE_SLOTS - 1 and returns 0 for others.
int AdminWindow(AdminKind kind, int force, int greyMenus) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  const KindInfo info = Info(kind);
  const bool french = g_language == 2;
  const int width = info.width;
  const int height = *info.height > 0 ? *info.height : info.defaultHeight;
  const std::string title = LoadTextString(info.title);
  const std::string fileName = TimedListFileName(info.stem);
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, width, height, title.c_str(), &g_prefs.adminWindowPos);
  if (d == nullptr) return 0;
  std::optional<MenusHeldGreyed> holdMenus;
  // Done only once the dialog exists, so the early return above leaves the menus alone. The holder
  // lives until this function returns.
  if (greyMenus) holdMenus.emplace();
  SetCurrentPort(d);
  SetPortFont(4, 12, 0);
  AddCloseBoxesAndTitle(d, width, title.c_str());
  // The unit list ends 5 higher. At height 400 it ends at 342, the sort box takes 346 to 360 and
  // the buttons start at 370.
  const int listBottom = height - (kind == AdminKind::kUnit ? 58 : 53);
  ScrollingList* list = AddLinesList(d, Rect(10, 25, width - 10, listBottom), LINES_LIST_ID, 3, 10);
  // French gets wider buttons. At width 510 the save button starts at 376 and copy spans 257 to
  // 371; in French they are 324 and 154 to 319. The lower hint ends 5 before copy in both cases.
  const int buttonsLeft = width - (french ? 186 : 134);
  const int top = height - 30, bottom = height - 10;
  ShortRect copy = Rect(buttonsLeft - (french ? 170 : 119), top, buttonsLeft - 5, bottom);
  AddDialogItem(d, 1, &copy, LoadTextString(15145).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                LINES_COPY_ID, 0, 10);
  ShortRect save = Rect(buttonsLeft, top, width - 25, bottom);
  AddDialogItem(d, 1, &save, LoadTextString(15146).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                LINES_SAVE_ID, 0, 10);
  ShortRect hint1 = Rect(10, listBottom + 4, width - 10, listBottom + 18);
  AddDialogItem(d, 1, &hint1, LoadTextString(5558).c_str(), 0, 0, 1, kItemTextColor,
                ITEM_STATIC_TEXT, 0, 0, 10);
  ShortRect hint2 = Rect(10, height - 24, buttonsLeft - (french ? 175 : 124), height - 10);
  AddDialogItem(d, 1, &hint2, LoadTextString(5559).c_str(), 0, 0, 1, kItemTextColor,
                ITEM_STATIC_TEXT, 0, 0, 10);
  AddGrowBox(d, Rect(width - 15, height - 15, width, height), info.grip);
  if (kind == AdminKind::kUnit) {
    const ShortRect box = Rect(width - 110, listBottom + 4, width - 92, listBottom + 18);
    AddPictureCheckBox(d, box, LoadTextString(8582).c_str(), g_reportSortByPin != 0 ? 1 : 0,
                       kSortByPin);
  }

  int reopen = 0;
  if (Fill(kind, force, list) == 0) {
    ShowWindowNoActivate(d);
    DrawMockDialog(d, 0);
    // The PIN 'C' copied; 'V' pastes nothing before a copy (PIN 0 is the umpire's).
    std::optional<int> memory;
    TextLinesWindow w(d, list);
    w.CopyAndSave(LINES_COPY_ID, LINES_SAVE_ID, fileName.c_str());
    w.Grip(info.grip, info.defaultHeight, info.height);
    // Captures by reference, which holds because the window runs to its end inside this function.
    // Hits not dealt with here go back as not mine.
    w.ownHit = [&](int code) {
      if (ListDoubleClicked(code)) {
        ListRow* row = SelectedRow(list);
        if (row == nullptr) return LinesHit::kHandled;
        // Taken before the refill, which empties the list the row belongs to.
        void* record = row->data;
        ShowHideWindow(d, 0);
        RedrawMapWindow();
        const int ok = OpenPinWindow(kind, force, row);
        ShowHideWindow(d, 1);
        SetCurrentPort(d);
        if (ok != 0) {
          Fill(kind, force, list);
          if (kind == AdminKind::kUnit) Reselect(record, list);
        }
        DrawMockDialog(d, 0);
      } else if (code == HIT_UNHANDLED_KEY) {
        const int c = int(g_event.message & 0xff);
        ListRow* row = SelectedRow(list);
        if (row == nullptr) return LinesHit::kHandled;
        if (c == 'C' || c == 'c') {
          memory = CopyPinOfRow(row);
        } else if ((c == 'V' || c == 'v') && memory.has_value()) {
          // Kept apart from the row, since the refill below replaces the rows and the selection
          // must return to the same record.
          void* record = row->data;
          PasteAdminPin(row->value, record, *memory);
          SetCurrentPort(d);
          Fill(kind, force, list);
          Reselect(record, list);
          Redraw(d, list);
        }
      } else if (kind == AdminKind::kUnit && code == kSortByPin) {
        const ListRow* row = SelectedRow(list);
        const void* record = row != nullptr ? row->data : nullptr;
        g_reportSortByPin = std::uint8_t(g_reportSortByPin == 0);
        SetItemValue(d, kSortByPin, 0, g_reportSortByPin);
        // Filled after the flag has changed; the record may then stand in a different row.
        Fill(kind, force, list);
        Reselect(record, list);
        DrawMockDialog(d, 0);
      } else {
        return LinesHit::kNotMine;
      }
      return LinesHit::kHandled;
    };
    reopen = RunTextLinesWindow(w);
  }
  // Reached also when the rows could not be filled, so the dialog is closed on that path too.
  CloseTextLinesWindow(d, saved, &g_prefs.adminWindowPos);
  if (greyMenus) UpdateMenusForState();
  return reopen;
}

}  // namespace

// Gives the first matching row, or 0 when the list is null or nothing matches, so a caller must
// check row 0 itself.
void FindListRowOfData(const void* record, int* row, ScrollingList* list) {
  *row = 0;
  if (list == nullptr) return;
  const int rows = ListRowCount(list);
  for (int i = 0; i < rows; ++i) {
    char text[256];
    const ListRow* r = GetListRowText(text, nullptr, i, list);
    if (r != nullptr && r->data == record) {
      *row = i;
      return;
    }
  }
}

int UnitAdminWindow(int force, int greyMenus) {
  return AdminWindow(AdminKind::kUnit, force, greyMenus);
}

// Opens even with no rows, as does the air window, because filling reports 0 for both.
int ArtilleryAdminWindow(int force, int greyMenus) {
  return AdminWindow(AdminKind::kArtillery, force, greyMenus);
}

int AirAdminWindow(int force, int greyMenus) {
  return AdminWindow(AdminKind::kAir, force, greyMenus);
}
