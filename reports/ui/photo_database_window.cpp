/*
 * Shows captioned photos picked from a list and gives other windows the means to load and draw
 * one. PhotoDataBaseWindow reads and parses the list file, opens the window only when that
 * succeeds, then runs its own event loop until closed. List rows and entries share one index, so a
 * selected row leads straight to its caption and photo number. DrawPhoto loads the bitmap from
 * disk on every call and deletes it again, so no picture is kept between draws. Every outcome, a
 * refused list included, passes through the same closing steps at the end.
 */
#include "reports/ui/photo_database_window.h"

#include <optional>
#include <string>
#include <vector>

#include "gamedata/preferences.h"
#include "platform/files.h"
#include "platform/ui/bmp.h"
#include "shell/alerts.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/dialog_utilities.h"
#include "toolbox/colors.h"
#include "toolbox/files.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/scrolling_list.h"

namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 475;
constexpr int kListItem = 203;
// The list file is small; more than this is no photo list.
constexpr std::int64_t kMaxListBytes = 1 << 20;

// The name is joined on as it is, so the folder must already end in a separator.
std::string ProgramFilePath(const char* name) {
  char folder[kFileSpecFieldSize] = {};
  GetProgramFolder(nullptr, folder, sizeof folder);
  return std::string(folder) + name;
}

// reason: why a list that is there did not open (empty when it is not there).
void MissingListAlert(const std::string& reason) {
  char message[256] = {};
  CopyText(PHOTO_LIST_FILE, message);
  AppendText(message, ".  ");
  AppendTextById(message, 15118, 0);
  std::string text = message;
  if (!reason.empty()) text += "  The file cannot be opened: " + reason + ".";
  ShowAlert(0, 1, 0, 0, 13071, 0, 0, text.c_str());
}

}  // namespace

BitmapHandle LoadPhotoBitmap(int photoNumber, std::string* why) {
  // Number 0 means an entry without a photo: `why` stays untouched, and DrawPhoto tells this case
  // from a failed load by the number.
  if (photoNumber == 0) return nullptr;
  char name[64] = {};
  PhotoFileName(photoNumber, name, sizeof name);
  const std::string path = ProgramFilePath(name);
  if (!pf::FileExists(path)) {
    if (why != nullptr) {
      *why = pf::PathExists(path) ? std::string(name) + " is not a regular file."
                                  : std::string(name) + " was not found.";
    }
    return nullptr;
  }
  pf::BmpImage image;
  std::string error;
  if (!pf::LoadBmpFile(pf::HostPath(path), &image, &error)) {
    if (why != nullptr) *why = error;
    return nullptr;
  }
  // The decoded surface moves into a heap object that outlives the local image; the caller has to
  // delete it.
  return new pf::Surface(std::move(image.surface));
}

void BitmapSize(BitmapHandle bitmap, int* width, int* height) {
  *width = bitmap != nullptr ? bitmap->width : 0;
  *height = bitmap != nullptr ? bitmap->height : 0;
}

// Saves the current port and the dialog's font and puts both back, so it can be called at any
// point of an event loop. Number 0 leaves just the erased area, without a caption.
void DrawPhoto(PortRecord* dialog, int photoNumber, const ShortRect& area, const PhotoEntry& entry) {
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  int font = 0, size = 0, style = 0;
  GetPortFont(&font, &size, &style);
  EraseRect(area);
  std::string why;
  BitmapHandle photo = LoadPhotoBitmap(photoNumber, &why);
  if (photo == nullptr && photoNumber != 0) {
    // The caption, and why its photo is not there, instead of a blank area.
    ShortRect box;
    MakeRect(&box, area.left + 5, area.top + 5, area.right - 5, area.top + 120);
    SetPortFont(0, 12, 0);
    SetTextForeColor(g_lightYellow);
    const std::string text = std::string(entry.caption) + ": the photo cannot be shown. " + why;
    DrawTextBox(text.c_str(), box, 0);
  }
  if (photo != nullptr) {
    int width = 0, height = 0;
    BitmapSize(photo, &width, &height);
    ShortRect picture;
    // The rectangle takes the bitmap's own size, which is what keeps the drawing unscaled: a 300 x
    // 200 photo in an area starting at (272, 25) fills 272..572 by 25..225.
    MakeRect(&picture, area.left, area.top, area.left + width, area.top + height);
    DrawBitmapInRect(dialog->dc, photo, picture);
    const ShortRect box = PhotoCaptionBox(picture, area);
    SetPortFont(0, 12, 0);
    // The caption box can lie over the lower edge of the photo, so it is erased after the photo is
    // drawn and before the text.
    EraseRect(box);
    SetTextForeColor(g_lightYellow);
    DrawTextBox(entry.caption, box, 0);
    DeleteGdiObject(photo);
  }
  SetPortFont(font, size, style);
  SetCurrentPort(saved);
}

void PhotoDataBaseWindow() {
  PortRecord* saved = g_currentPort;
  const std::string listPath = ProgramFilePath(PHOTO_LIST_FILE);
  std::string openError;
  // The open is tried only for a path that exists, so openError stays empty when the list is
  // simply absent.
  pf::FileHandle file =
      pf::PathExists(listPath)
          ? pf::OpenGameFile(listPath, pf::kFileRead, pf::FileCreation::kExisting, &openError)
          : nullptr;
  std::vector<PhotoEntry> entries;
  PortRecord* d = nullptr;
  ShortRect area;
  // The photo area is 404 wide and 440 high, just right of the list, which ends at 267.
  MakeRect(&area, 272, 25, kWidth - 4, kHeight - 10);
  if (file == nullptr) {
    MissingListAlert(OpenRefusalReason(listPath, openError));
  } else {
    const std::int64_t size = pf::FileSize(file);
    std::string bytes;
    std::string why;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory. An
    // empty file goes to the parser as an empty string.
    if (size > kMaxListBytes) {
      why = "it is larger than 1 MB, far more than a photo list holds";
    } else if (size > 0) {
      bytes.assign(std::size_t(size), '\0');
      // A short read counts as a failure; a list cut off in the middle is not parsed.
      if (pf::ReadFile(file, bytes.data(), bytes.size()) != long(bytes.size())) {
        why = "it cannot be read";
        bytes.clear();
      }
    }
    // The window starts on entry 0, so a successful parse has to give at least one entry.
    if (why.empty() && ParsePhotoList(bytes, &entries, &why)) {
      d = NewMockDialog(DIALOG_TITLED, kWidth, kHeight, "", &g_prefs.infoWindowPos);
    } else {
      const std::string text =
          std::string(PHOTO_LIST_FILE) + ".  The photo list cannot be used: " + why + ".";
      ShowAlert(0, 1, 0, 0, 13071, 0, 0, text.c_str());
    }
  }
  // Filled only once there is a window; declared out here so that the menus stay held through the
  // closing steps.
  std::optional<MenusHeldGreyed> holdMenus;
  if (d != nullptr) {
    SetCurrentPort(d);
    holdMenus.emplace();
    SetPortFont(3, 10, 0);
    ShortRect r;
    MakeRect(&r, 1, 1, 16, 16);
    d->defaultItem = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
    MakeRect(&r, kWidth - 16, 1, kWidth - 1, 16);
    AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
    char title[256] = {};
    LoadText(title, 15004, 0);
    MakeRect(&r, 0, 0, kWidth, 18);
    AddDialogItem(d, 1, &r, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
    MakeRect(&r, 10, 25, 267, 465);
    DialogItem* listItem = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_LIST, kListItem, 0, 10);
    ScrollingList* list = listItem != nullptr ? listItem->list : nullptr;
    const int count = int(entries.size());
    // Row i holds entry i; the loop below relies on this when it uses the selected row as an index
    // into entries.
    for (int i = 0; list != nullptr && i < count; ++i) SetListRow(entries[i].caption, i, list, nullptr, 0, 0);
    SetListScrollRange(list, count);
    ShowWindowNoActivate(d);
    DrawMockDialog(d, 0);
    SetListSelection(1, 0, list);
    int shown = 0;
    DrawPhoto(d, entries[0].photoNumber, area, entries[0]);
    for (;;) {
      int index = 0;
      std::int32_t id = 0;
      DialogEventStep(1, d, &index, &id, nullptr, 1);
      // The two close boxes and the title bar are items 1 to 3 and are known by index. The list is
      // added fourth, so a hit on it becomes its id, 203.
      const int hit = index > 3 && id != 0 ? id : index;
      int row = 0;
      const bool selected = list != nullptr && GetListSelection(1, &row, list) != 0;
      if (hit == HIT_UPDATE_DIALOG) {
        DrawPhoto(d, entries[shown].photoNumber, area, entries[shown]);
      } else if (hit == 1 || hit == HIT_NETWORK_MESSAGE) {
        break;
      } else if (hit == kListItem || ListDoubleClicked(id, kListItem)) {
        // Choosing the row already shown does nothing, which saves loading the same file again.
        if (selected && row != shown && row < count) {
          SetCurrentPort(d);
          EraseRect(area);
          DrawPhoto(d, entries[row].photoNumber, area, entries[row]);
          shown = row;
        }
      } else if (hit == HIT_UP_ARROW || hit == HIT_DOWN_ARROW || hit == HIT_WHEEL_UP ||
                 hit == HIT_WHEEL_DOWN ||
                 (hit == HIT_UNHANDLED_KEY &&
                  (g_event.message == KEY_UP_ARROW || g_event.message == KEY_DOWN_ARROW))) {
        // An arrow key can arrive as its own hit code or as an unhandled key whose code is in
        // g_event.message; both forms and the wheel move the selection alike.
        const bool up = hit == HIT_UP_ARROW || hit == HIT_WHEEL_UP ||
                        (hit == HIT_UNHANDLED_KEY && g_event.message == KEY_UP_ARROW);
        ListArrowKey(up ? KEY_UP_ARROW : KEY_DOWN_ARROW, list);
        row = 0;
        // The selection is read again because the earlier reading dates from before ListArrowKey.
        // At either end of the list the row is unchanged and nothing is redrawn.
        if (list != nullptr && GetListSelection(1, &row, list) != 0 && row != shown && row < count) {
          DrawPhoto(d, entries[row].photoNumber, area, entries[row]);
          shown = row;
        }
      } else if (hit == HIT_TITLE_DRAG) {
        HandleWindowDrag(d);
        DrawMockDialog(d, 0);
        DrawPhoto(d, entries[shown].photoNumber, area, entries[shown]);
        // The new position goes into the preferences, from which the next window is placed.
        GetWindowTopLeft(d, &g_prefs.infoWindowPos);
      }
    }
  }
  entries.clear();
  if (file != nullptr) pf::CloseGameFile(file);
  if (d != nullptr) {
    SetCurrentPort(d);
    EraseRect(area);
  }
  // When the saved port is this very window, null is set instead, so that no disposed port stays
  // current.
  SetCurrentPort(saved == d ? nullptr : saved);
  if (d != nullptr) DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
}
