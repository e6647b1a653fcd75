/*
 * Shows the screens that only inform the player: the intro at start, the About window, the
 * scenario's mission notes and the guides behind the Help items. The two title screens draw
 * straight into a port and then wait, while the notes window runs its own event loop over a list
 * of text rows. ShowIntroScreen, ShowAboutWindow and ShowAboutScenarioWindow put the caller's port
 * back before they return, and the last two do so before their window is disposed of. Both tunes
 * go through StartMusic, and whoever started one stops it again.
 */
#include "setup/ui/information_screens.h"
#include "toolbox/ui/main_window_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "platform/ui/clock.h"
#include "platform/ui/desktop.h"
#include "platform/ui/documents.h"
#include "platform/ui/message.h"
#include "platform/ui/sound.h"
#include "platform/ui/window.h"
#include "reports/ui/text_lines_export.h"
#include "setup/mission_notes.h"
#include "setup/ui/options_menu.h"
#include "setup/ui/start_screen.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/startup.h"
#include "shell/unit_selection.h"
#include "toolbox/colors.h"
#include "toolbox/files.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/screen_rect.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kIntroPicture = 132;
constexpr int kTitlePicture = 25911;
constexpr int kNetworkWaitTicks = 300;
constexpr int kCopy = 202;
constexpr int kSave = 203;

// Language 1 is the one number taken as not French; every other value gets the French layout.
bool French() {
  return g_language != 1;
}

// Starts the music file beside the program; false when it is missing or unplayable.
bool StartMusic(const char* name) {
  // Folder and name are joined with nothing between them, so the folder text has to end with its
  // separator already.
  return PlayWaveFile(std::string(g_programFile.folder) + name, name, false);
}

// Waits, taking every message off the queue unserved, for a click, a key or the time limit.
void WaitForClickKeyOrTime(unsigned limitMs) {
  // The elapsed time is taken as an unsigned difference, which stays right when the millisecond
  // counter wraps: a start of 4294960000 and a present reading of 10000 give 17296 ms.
  const std::uint32_t start = pf::Milliseconds();
  for (;;) {
    pf::Message m;
    while (pf::PeekMessage(&m, true)) {
      if (m.kind == pf::kMsgLButtonDown || m.kind == pf::kMsgKeyDown) return;
      // A paint would stay queued until its window is validated; the intro covers it anyway.
      if (m.kind == pf::kMsgPaint && m.window != nullptr) pf::ValidateRect(m.window, nullptr);
    }
    const std::uint32_t now = pf::Milliseconds();
    if (now - start >= limitMs) return;
    // Without this wake-up WaitMessage could sleep on past the limit when the player touches
    // nothing.
    pf::WakeAt(start + limitMs);
    pf::WaitMessage();
  }
}

std::string Joined(int first, int second) {
  return LoadTextString(first) + " " + LoadTextString(second);
}

// Draws into the current port, so the caller must have made the About window current. The
// coordinates are fixed for its 400 by 220 size.
void DrawAboutTexts() {
  static const int kEnglishX[4] = {240, 213, 238, 222};
  static const int kFrenchX[4] = {260, 213, 222, 235};
  SetPortFont(3, 10, 1);
  SetTextForeColor(g_lightYellow);
  // The four title lines start at heights 42, 63, 84 and 105. Their left edges are set by hand for
  // each language, as the texts differ in length.
  for (int k = 0; k < 4; ++k) {
    MovePenTo((French() ? kFrenchX : kEnglishX)[k], 42 + 21 * k);
    DrawCString(LoadTextString(19012 + k).c_str());
  }
  SetPortFont(3, 10, 0);
  ShortRect notice;
  MakeRect(&notice, 10, 120, 390, 150);
  DrawTextBox(Joined(19023, 19024).c_str(), notice, 0);
  char version[16] = {};
  FormatProgramVersion(version);
  std::vector<std::string> lines;
  lines.push_back(LoadTextString(8539) + ": Korvan " + version + "  " + kBuildCode);
  std::string scenario;
  // With no scenario module loaded the file name is left out, and the line begins with the
  // scenario number's label.
  if (g_scenarioModule != nullptr) {
    scenario = LoadTextString(8568) + ": " + LoadedScenarioFileName() + ".   ";
  }
  lines.push_back(scenario + LoadTextString(8569) + ": " + std::to_string(g_scenarioNumber));
  std::string map;
  if (g_mapNumber != 0) {
    // The remainder keeps a positive map number to three digits, so it fits the buffer: 1027
    // prints as 027 and 45 as 045.
    char number[8] = {};
    std::snprintf(number, sizeof number, "%03d", g_mapNumber % 1000);
    map = LoadTextString(7531) + ": " + number + ".   ";
  }
  lines.push_back(map + LoadTextString(8569) + ": " + std::to_string(g_mapVersion));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    ShortRect r;
    // The rows are 13 high and 14 apart: 160 to 173, 174 to 187, 188 to 201. They stop at 270
    // across, clear of the OK button that starts at 340.
    MakeRect(&r, 10, int(160 + 14 * k), 270, int(173 + 14 * k));
    DrawTextBox(lines[k].c_str(), r, 0);
  }
}

// The mission notes window and its events; the caller has made the list.
PortRecord* NewNotesWindow(ScrollingList** list) {
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 490, 420, LoadTextString(6079).c_str(), nullptr);
  if (d == nullptr) return nullptr;
  SetCurrentPort(d);
  SetPortFont(3, 10, 0);
  // The two close boxes are added before any other item, and the loop in ShowAboutScenarioWindow
  // ends on item indexes 1 and 2. An item added ahead of them would shift those indexes.
  ShortRect box = {1, 1, 16, 16};
  d->defaultItem = AddDialogItem(d, 1, &box, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = {1, 474, 16, 489};
  AddDialogItem(d, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = {0, 0, 18, 490};
  AddDialogItem(d, 1, &band, LoadTextString(6079).c_str(), 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  ShortRect listRect = {25, 10, 372, 480};
  // The list belongs to this item. The caller's pointer is set from it, to null when the item
  // could not be made, and is left untouched when the window itself failed.
  DialogItem* item = AddDialogItem(d, 1, &listRect, "", 0, 0, 1, 0, ITEM_LIST, 201, 0, 10);
  *list = item != nullptr ? item->list : nullptr;
  return d;
}

}  // namespace

void FormatProgramVersion(char* out) {
  const int v = g_programVersion;
  // Each part comes from the decimal digits of one number: 412 gives 412 / 100 = 4, 12 / 10 = 1
  // and 412 % 10 = 2, so v4.1.2.
  std::snprintf(out, 16, "v%d.%d.%d", v / 100, (v % 100) / 10, v % 10);
}

void AppendBuildSuffix(char* text) {
  // The caller's buffer must have room for the two letters beyond the text and its terminator.
  std::strcat(text, kBuildCode);
}

void RealizeMainPalette() {}

// Draws through the main window's own device context, whichever port is current. The bitmap is
// loaded and deleted on every call, and a missing window or bitmap draws nothing.
void DrawBitmapWithPalette(const ShortRect& rect, int bitmapId) {
  if (g_mainWindow == nullptr) return;
  BitmapHandle bitmap = LoadProgramBitmap(bitmapId);
  if (bitmap == nullptr) return;
  DrawBitmapInRect(g_mainWindow->dc, bitmap, rect);
  DeleteGdiObject(bitmap);
}

int LoadMissionNotes(ScrollingList* list, const pf::PeModule* module) {
  std::vector<std::string> rows;
  if (!ReadMissionNotes(module != nullptr ? module : g_scenarioModule, g_language, &rows)) return 1;
  // A null list makes the call a mere test of whether there are notes in the current language.
  if (list == nullptr) return 0;
  int index = 0;
  for (const std::string& row : rows) SetListRow(row.c_str(), index++, list, nullptr, 0, 0);
  // After the loop index holds the number of rows, so the scroll range covers exactly the rows
  // just set.
  SetListScrollRange(list, index);
  return 0;
}

void ShowIntroScreen() {
  if (g_mainWindow == nullptr) return;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  // 1.
  const ShortRect& port = g_mainWindow->portRect;
  FillRectColor(port, g_black);
  // Centres the 800 by 600 picture: a port of 1024 by 768 gives left 112 and top 84. A smaller
  // port would give negative offsets, so the picture then starts at 0 and its right and lower
  // parts run over the edge.
  const int left = std::max(0, (port.right - port.left - 800) / 2);
  const int top = std::max(0, (port.bottom - port.top - 600) / 2);
  ShortRect picture;
  MakeRect(&picture, left, top, left + 800, top + 600);
  DrawBitmapWithPalette(picture, kIntroPicture);
  // 2.
  SetMessageLines(1, 10017, 0, 0, 0, nullptr, "");
  // 3. The picture goes to the screen first: making a long tune ready for the sound output
  // takes a noticeable moment, and the music may follow the picture, not hold it back.
  if (g_prefs.startupScreens != 0) {
    pf::PresentDesktop();
    const bool playing = StartMusic(kIntroMusic);
    // The flag is raised, and the sound stopped below, only when the tune really started. The wait
    // takes place either way.
    if (playing) g_asyncSoundPlaying = 1;
    WaitForClickKeyOrTime(kIntroWaitMs);
    if (playing) {
      pf::StopSound();
      g_asyncSoundPlaying = 0;
    }
  }
  // 4.
  SetMessageLines(1, 0, 0, 0, 0, "", "");
  SetCurrentPort(saved);
}

void ShowAboutWindow() {
  // 1.
  MenusHeldGreyed holdMenus;
  RedrawMapWindow();
  PortRecord* saved = g_currentPort;
  // 2.
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 400, 220, "", nullptr);
  if (d == nullptr) return;
  SetCurrentPort(d);
  d->defaultItem = AddOkButton(d, 340, 190, 390, 210);
  ShowWindowNoActivate(d);
  // No dialog step runs it, but it takes the program's input until it goes: modal, it comes up
  // in front of every window.
  pf::KeepModalInFront(d->window);
  DrawMockDialog(d, 0);
  // 3.
  ShortRect picture;
  MakeRect(&picture, 10, 26, 182, 130);
  if (BitmapHandle bitmap = LoadProgramBitmap(kTitlePicture)) {
    DrawBitmapInRect(d->dc, bitmap, picture);
    DeleteGdiObject(bitmap);
  }
  // 4, 5.
  DrawAboutTexts();
  // The picture and the texts are not dialog items. Marking the window as painted keeps a pending
  // paint from redrawing the dialog over them.
  ValidatePortRect(d, nullptr);
  // 6.
  pf::StopSound();
  if (StartMusic(kAboutMusic)) {
    WaitForUserOrTimeout(0, 0);
    pf::StopSound();
  } else {
    WaitForUserOrTimeout((g_gameMode & MODE_NETWORK) != 0 ? kNetworkWaitTicks : 0, 1);
  }
  // 7.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
}

void ShowAboutScenarioWindow() {
  PortRecord* saved = g_currentPort;
  ScrollingList* list = nullptr;
  MenusHeldGreyed holdMenus;
  PortRecord* d = NewNotesWindow(&list);
  if (d == nullptr) return;
  const bool french = French();
  ShortRect copy = french ? ShortRect{382, 180, 402, 346} : ShortRect{382, 259, 402, 373};
  AddDialogItem(d, 1, &copy, LoadTextString(15145).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON, kCopy, 0,
                10);
  ShortRect save = french ? ShortRect{382, 360, 402, 480} : ShortRect{382, 386, 402, 475};
  AddDialogItem(d, 1, &save, LoadTextString(15146).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON, kSave, 0,
                10);
  // The window is shown only once notes were found. Without any, it is disposed of below unseen.
  if (LoadMissionNotes(list) == 0) {
    ShowWindowNoActivate(d);
    DrawMockDialog(d, 0);
    for (;;) {
      int index = 0;
      std::int32_t id = 0;
      DialogEventStep(1, d, &index, &id, nullptr, 1);
      // A network message also ends the reading, so that it can be served outside this loop.
      if (index == HIT_NETWORK_MESSAGE || index == 1 || index == 2 || g_quitRequested != 0) break;
      if (id == kCopy) {
        CopyLinesToClipboard(list);
      } else if (id == kSave) {
        SaveLinesAsText("About Scenario.txt", list);
        // Saving may leave another port current, and the list is drawn in this window.
        SetCurrentPort(d);
      } else {
        ServeReadingListHit(d, list, index);
      }
    }
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  UpdateMenusForState();
}

void OpenHelpItem(int item) {
  // Units are deselected only for the items handled here; any other number does nothing at all.
  if (item == 1 || item == 2 || item == 3 || item == 803) DeselectAllUnits();
  if (item == 1 || item == 2) {
    const std::string guide = LoadTextString(item == 1 ? 15147 : 15148);
    OpenGuide(std::string(g_programFile.folder) + guide);
  } else if (item == 3 || item == 803) {
    ShowAboutWindow();
  }
}
