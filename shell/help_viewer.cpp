// The help-text viewer for the numbered text files in the program's "zHelp" folder.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/files.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/texts.h"

namespace {

constexpr int kAlertSound = 13071;
// Bytes past this count are not read, so a longer help file is shown cut off without a notice.
constexpr std::size_t kHelpMaxBytes = 20000;
constexpr int kRowWidth = 70;

bool IsBreak(char c) {
  return c == ' ' || c == '/' || c == '\r' || c == '\n';
}

}  // namespace

// The number gets leading zeros up to three digits, and one zero in front when it has four: 7
// gives 007.txt, 1234 gives 01234.txt and 12345 gives 12345.txt.
void HelpFileName(int number, char* out, int size) {
  if (number < 1000) {
    std::snprintf(out, std::size_t(size), "%03d.txt", number);
  } else if (number < 10000) {
    std::snprintf(out, std::size_t(size), "0%d.txt", number);
  } else {
    std::snprintf(out, std::size_t(size), "%d.txt", number);
  }
}

// Rows are measured in characters, not in drawn width. A carriage return, with a line feed right
// after it, ends a row and is dropped, so an empty line becomes an empty row; one at the very end
// of the text adds no further row.
std::vector<std::string> WrapHelpRows(const char* text, int length) {
  std::vector<std::string> rows;
  int pos = 0;
  while (pos < length) {
    const int start = pos;
    std::string row;
    bool ended = false;
    while (pos < length && int(row.size()) < kRowWidth) {
      const char c = text[pos];
      if (c == '\r') {
        ++pos;
        if (pos < length && text[pos] == '\n') ++pos;
        ended = true;
        break;
      }
      row += c;
      ++pos;
    }
    if (!ended && int(row.size()) == kRowWidth && pos < length) {
      // Back from the next character over the breaks, then over the word, to the last blank or
      // slash of the row: the word that would cross the column moves whole to the next row.
      int k = pos;
      while (k > start && IsBreak(text[k])) --k;
      while (k >= start && !IsBreak(text[k])) --k;
      // The blank or slash stays at the end of its row: with the last one at offset 64, the row
      // keeps 65 characters and the next begins at offset 65. As k is at least start, pos ends up
      // past start and the outer loop advances.
      if (k >= start) {
        row.assign(text + start, std::size_t(k - start + 1));
        pos = k + 1;
      }
      // A run without any break is cut at the row width.
    }
    rows.push_back(row);
  }
  return rows;
}

void WrapHelpText(int length, const char* text, ScrollingList* list) {
  if (list == nullptr || text == nullptr) return;
  int index = 0;
  for (const std::string& row : WrapHelpRows(text, length)) {
    SetListRow(row.c_str(), index++, list, nullptr, 0, 0);
  }
  SetListScrollRange(list, index);
}

bool ReadHelpText(int number, std::string* text) {
  char name[32] = {};
  HelpFileName(number, name, sizeof name);
  char folder[kFileSpecFieldSize] = {};
  GetProgramFolder(nullptr, folder, sizeof folder);
  const std::string path = std::string(folder) + "zHelp\\" + name;
  pf::FileHandle file = pf::OpenGameFile(path, pf::kFileRead, pf::FileCreation::kExisting);
  if (!file) {
    char message[256] = {};
    CopyText(name, message);
    AppendText(message, ".   ");
    AppendTextById(message, 15118, 0);
    ShowAlert(1, 1, 0, 0, kAlertSound, 0, 0, message);
    return false;
  }
  const std::int64_t size = pf::FileSize(file);
  // A negative size counts as 0, which gives an empty text and still succeeds.
  const std::size_t wanted = size < 0 ? 0 : std::min<std::size_t>(std::size_t(size), kHelpMaxBytes);
  text->assign(wanted, '\0');
  const long got = wanted != 0 ? pf::ReadFile(file, text->data(), wanted) : 0;
  pf::CloseGameFile(file);
  if (got < 0 || std::size_t(got) != wanted) return false;  // a short read ends quietly
  // The wrapping ends rows at carriage returns only; a line feed left elsewhere would take up a
  // column of its row.
  text->erase(std::remove(text->begin(), text->end(), '\n'), text->end());
  return true;
}

// Runs the window until it is closed and returns 0, or -999 when a network message ended it. The
// text is read first, so a missing file brings its alert and no empty window.
int ShowHelpText(int number, const PackedPoint* topLeft) {
  std::string text;
  if (!ReadHelpText(number, &text)) return 0;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 420, 320, "", topLeft);
  if (d == nullptr) return 0;
  // Lives to the end of the function, so it is released after the UpdateMenusForState call below.
  MenusHeldGreyed holdMenus;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(d);
  SetPortFont(3, 10, 0);
  ShortRect r;
  MakeRect(&r, 1, 1, 16, 16);
  d->defaultItem = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  MakeRect(&r, 404, 1, 419, 16);
  AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  MakeRect(&r, 0, 0, 420, 18);
  AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  MakeRect(&r, 10, 25, 410, 305);
  DialogItem* item = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_LIST, 201, 0, 10);
  ScrollingList* list = item != nullptr ? item->list : nullptr;
  // Without a list the window still opens and can be closed; ScrollListOneRow accepts a null list.
  if (list != nullptr) {
    list->clickEnabled = 0;
    WrapHelpText(int(text.size()), text.data(), list);
  }
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);
  int result = 0;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 1);
    if (index == 1 || index == 2) break;
    if (index == HIT_NETWORK_MESSAGE) {
      result = -999;
      break;
    }
    ServeReadingListHit(d, list, index);
  }
  DisposeProgramWindow(d);
  // The saved port was read after d was made, so it can be d itself, which is gone by now.
  SetCurrentPort(saved == d ? nullptr : saved);
  UpdateMenusForState();
  return result;
}
