// What the unit and weapon data base windows and the Unit Information window share: their
// list state, text labels at a position, the frame items, the "Acronyms" box, the list rows and
// the selection moved by the arrow keys.
#pragma once
#include <cstdint>

#include "platform/color.h"
#include "reports/unit_lists.h"
#include "toolbox/geometry.h"

struct PortRecord;
struct DialogItem;
struct ScrollingList;

// Titles and column heads; every other text of the panels.
constexpr pf::ColorRef kPanelGreen = pf::MakeColorRef(153, 255, 51);
constexpr pf::ColorRef kPanelYellow = pf::MakeColorRef(255, 255, 204);
constexpr pf::ColorRef kMissingPhotoYellow = pf::MakeColorRef(255, 255, 102);
// Photos in the panels are cut to this height.
constexpr int kPanelPhotoMaxHeight = 350;
constexpr int ITEM_ACRONYMS = 240;
constexpr int ITEM_RECORD_LIST = 11;
constexpr int ITEM_DATA_LINES = 12;
constexpr int ITEM_FIRST_INFO_BUTTON = 251;

// The selected row of a window opened on a record that is not listed: no row is selected.
constexpr int kNoRow = -1;

// The state a data base window keeps across the rebuilds of its items.
struct ReferenceListState {
  ScrollingList* list = nullptr;  // the record list of the current items
  int rowCount = 0;
  int selectedRow = 0;  // or kNoRow
  int firstVisible = 0;
  int selectedIndex = 0;  // selected id - 1000, 0 for none
};

// A text at (h, baseline v); style 1 bold. centred: h is the text's centre.
DialogItem* AddPanelLabel(PortRecord* dialog, const char* text, int h, int v, pf::ColorRef color,
                          int size, int style, bool centred = false);
// The close boxes and the title bar with the text.
void AddReferenceFrameItems(PortRecord* dialog, int width, int titleTextId);
// The "Acronyms" box at (left, top).
void AddAcronymsBox(PortRecord* dialog, int left, int top);
// The record list item (rows from the lines), its row count set.
ScrollingList* AddRecordList(PortRecord* dialog, const ShortRect& rect, const ListLine* lines,
                             int count);
// The list's records are the ids (count of them): the row count kept; with an id (not 0) its
// row becomes the selected and first visible row, or, when no row holds it, no row is selected
// (another record never stands in for it); a selected row past the end goes back to the first;
// the selected index follows the selected row (0 with none).
void TakeListedIds(ReferenceListState* state, const std::int32_t* ids, int count, int id);
// What each window makes first: the port's font, the frame with the title, the nation filters
// at the top left (*below: their bottom) and the record list (rows from the lines) from below
// them to listRight and listBottom.
void AddReferenceListItems(PortRecord* dialog, int width, int titleTextId, int listRight,
                           int listBottom, const ListLine* lines, ReferenceListState* state,
                           int* below);
// Scrolls to the carried-over first visible row (when the selected row is not 0) and selects
// the selected row.
void ShowSelectedRow(ReferenceListState* state);
// The arrow keys' move of the selected row: one row up or down, scrolling one row when it
// leaves the visible rows. False at the first or last row.
bool MoveSelectedRow(ReferenceListState* state, bool up);
// A click in the record list: selects the clicked row; true when that changes the record shown.
// A click below the last row goes back to the first.
bool TakeRecordListClick(ReferenceListState* state);
// Opens help text 2 with the window hidden: -999 when a network message interrupted it.
int ShowAcronymsHelp(PortRecord* window, const PackedPoint* topLeft);

// What a data base window's own item made of a hit.
enum class ReferenceHit {
  kNotMine,
  kTaken,
  kRebuild,   // taken; the items are made again for the state
  kCloseAll,  // close, and the caller closes its own windows too (-999)
};

// What the unit and weapon data base windows' loops differ in.
struct ReferenceWindow {
  int width = 0;
  int height = 0;
  // Makes every item for the state; with an id (not 0) its row is selected and first visible.
  int (*build)(int height, int width, PortRecord* dialog, ReferenceListState* state, int id) =
      nullptr;
  // The filter items the window has: true when the hit was one of them and was taken.
  bool (*filterHit)(PortRecord* dialog, int hit) = nullptr;
  // The window's own items.
  ReferenceHit (*ownHit)(PortRecord* dialog, ReferenceListState* state, int hit) = nullptr;
  // After the window moved or closed: draws what it uncovered beyond the map (null: nothing).
  void (*redrawUncovered)() = nullptr;
};

// Runs a data base window opened on the id (0: none) until it is closed: 0, or -999 when the
// caller must close its own windows too. While a window opened on an id is open, its filters
// list every record (every nation, no era toggle, no kind filter); the user's come back on
// closing.
int RunReferenceWindow(const ReferenceWindow& window, int id);
