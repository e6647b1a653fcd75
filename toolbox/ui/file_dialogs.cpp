/*
 * Runs a modal file dialog and turns what the user types or clicks into one checked full path.
 * RunFileDialog builds a FileDialog, whose Run makes the window, fills the list and stays in Loop
 * until a file is accepted or the dialog is cancelled. Typed names and opened files both end in
 * Accept, which alone writes the caller's buffer; folders go through Enter, which moves folder_
 * and calls Refill. Paths are held with backslashes inside and shown with slashes. The list
 * control and rows_ are filled together, so a row number means the same entry in both.
 */
#include "toolbox/ui/file_dialogs.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_routing.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/standard_dialogs.h"
#include "toolbox/ui/window_drags.h"
#include "toolbox/texts.h"

namespace {

// Item ids of the dialog (OK 1 and Cancel 2 come with the dialog kind).
constexpr int kIdFolder = 10;
constexpr int kIdList = 20;
constexpr int kIdName = 30;
constexpr int kIdFilter = 40;
constexpr int kIdUp = 50;

constexpr int kWidth = 440;
constexpr int kHeight = 320;
// Character codes, compared in Loop with the low byte of the key event's message.
constexpr int kKeyReturn = 13;
constexpr int kKeyEnter = 3;

// The cast matters: tolower is undefined for negative values, which accented letters have where
// char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Matches the whole name, not a part of it, and compares letters exactly, so NameMatchesPatterns
// lowers both sides first. For "*.dat" and "map.dat" the star tries "map.dat", "ap.dat", "p.dat"
// and then ".dat", where the rest of the pattern fits.
bool WildMatch(const char* p, const char* s) {
  for (; *p != '\0'; ++p, ++s) {
    if (*p == '*') {
      // The empty tail is tried as well before giving up, so "a*" matches "a".
      for (const char* t = s;; ++t) {
        if (WildMatch(p + 1, t)) return true;
        if (*t == '\0') return false;
      }
    }
    if (*s == '\0' || (*p != '?' && *p != *s)) return false;
  }
  return *s == '\0';
}

std::string WithBackslashes(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A path as a Linux user writes it, for showing: the game's own names keep their backslashes
// inside, and typed names may use either.
std::string WithSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// A path with its "." and ".." steps taken out, as the player expects to read it: the folder
// shown and the folder a typed name is looked in are the same. Steps are taken by name, the way
// the player typed them; ".." at the root stays at the root.
std::string TidyPath(const std::string& path) {
  // "\maps\old\..\x" collects maps and old, drops old at "..", adds x and comes out as "\maps\x".
  // Empty steps are skipped, so doubled backslashes shrink to one.
  std::vector<std::string> steps;
  std::size_t pos = 0;
  // Once the last step is taken, pos is one past the size, which ends the loop; an empty path
  // makes one harmless pass.
  while (pos <= path.size()) {
    std::size_t cut = path.find('\\', pos);
    if (cut == std::string::npos) cut = path.size();
    std::string step = path.substr(pos, cut - pos);
    if (step == "..") {
      // A ".." that was kept cannot be cancelled by the next one, so the relative "..\..\a" stays
      // as it is.
      if (!steps.empty() && steps.back() != "..") {
        steps.pop_back();
      } else if (path.empty() || path[0] != '\\') {
        steps.push_back(step);  // a relative path keeps what it cannot resolve
      }
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    pos = cut + 1;
  }
  std::string tidy = !path.empty() && path[0] == '\\' ? "\\" : "";
  for (std::size_t i = 0; i < steps.size(); ++i) tidy += (i ? "\\" : "") + steps[i];
  // With no steps left the root's own backslash is already there, and adding another would double
  // it.
  if (!path.empty() && path.back() == '\\' && !steps.empty()) tidy += '\\';
  return tidy;
}

// Expects a folder that ends in a backslash and starts the search before it: "\maps\old\" gives
// "\maps\". The root returns itself, which Refill uses to tell that there is no parent to list.
std::string ParentFolder(const std::string& folder) {
  if (folder.size() <= 1) return folder;
  std::size_t cut = folder.find_last_of('\\', folder.size() - 2);
  return cut == std::string::npos ? folder : folder.substr(0, cut + 1);
}

// A leading dot does not count, so ".sce" has no extension while "a.sce" has one.
bool HasExtension(const std::string& name) {
  std::size_t dot = name.find_last_of('.');
  return dot != std::string::npos && dot != 0 && dot + 1 < name.size();
}

// One open or save dialog while it runs.
class FileDialog {
 public:
  FileDialog(const FileDialogSpec& spec, const char* proposed) : spec_(spec) {
    folder_ =
        spec.initialFolder.empty() ? pf::CurrentFolder() : WithBackslashes(spec.initialFolder);
    if (folder_.empty() || folder_.back() != '\\') folder_ += '\\';
    // Tidied before the existence test, so the folder tested is the very one that will be shown
    // and listed.
    folder_ = TidyPath(folder_);
    if (!pf::FolderExists(folder_)) folder_ = pf::CurrentFolder();
    filter_ = spec.filterIndex;
    // An index outside the list falls back to the first filter. With no filters it is 1 as well,
    // so code that indexes with it must test for an empty list first.
    if (filter_ < 1 || filter_ > int(spec.filters.size())) filter_ = 1;
    std::snprintf(proposed_, sizeof proposed_, "%s", proposed ? proposed : "");
  }

  // Returns 1 with the path in name, or 0 with name untouched, also when the window cannot be
  // made. The port in use before is put back at the end, since the dialog makes itself the current
  // port.
  int Run(char* name) {
    PortRecord* saved = g_currentPort;
    dialog_ = NewMockDialog(DIALOG_OK_CANCEL, kWidth, kHeight, spec_.title.c_str(), nullptr);
    if (dialog_ == nullptr) return 0;
    SetCurrentPort(dialog_);
    g_dialogRouting->GreyMenusForDialog();
    Build();
    DialogShowHook(0);
    ShowWindowNoActivate(dialog_);
    DialogShowHook(-1);
    Refill();
    DrawMockDialog(dialog_, 0);
    int result = Loop(name);
    DisposeProgramWindow(dialog_);
    g_dialogRouting->RestoreMenusAfterDialog();
    SetCurrentPort(saved);
    return result;
  }

 private:
  static ShortRect R(int left, int top, int right, int bottom) {
    ShortRect r;
    MakeRect(&r, left, top, right, bottom);
    return r;
  }

  DialogItem* Text(ShortRect r, const char* text, int id = 0) {
    return AddDialogItem(dialog_, 1, &r, text, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, id, 0, 10);
  }

  void Build() {
    Text(R(10, 26, 360, 42), "", kIdFolder);
    ShortRect up[3] = {R(370, 24, 430, 42), {}, {}};
    AddDialogItem(dialog_, 3, up, "Up", 0, 0, 1, 0, ITEM_PUSH_BUTTON, kIdUp, 0, 10);
    ShortRect box = R(10, 46, 430, 226);
    list_ = AddDialogItem(dialog_, 1, &box, "", 0, 0, 1, 0, ITEM_LIST, kIdList, 0, 10);
    Text(R(10, 236, 100, 252), "File name:");
    ShortRect field = R(104, 234, 430, 252);
    DialogItem* edit = AddDialogItem(dialog_, 1, &field, proposed_, 0, 0, 1, g_black,
                                     ITEM_EDIT_TEXT, kIdName, 0, 10);
    if (edit) edit->backColor = g_white;
    Text(R(10, 262, 100, 278), "Files of type:");
    ShortRect type[3] = {R(104, 260, 330, 278), {}, {}};
    AddDialogItem(dialog_, 3, type, "", 0, 0, 1, 0, ITEM_PUSH_BUTTON, kIdFilter, 0, 10);
    // The name field has the focus from the start, so the user can type at once.
    FocusDialogItem(dialog_, kIdName, 0);
  }

  // Null when the list item could not be made; Refill and SelectedRow test for that.
  ScrollingList* List() { return list_ ? list_->list : nullptr; }

  const std::string& Patterns() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return spec_.filters.empty() ? none : spec_.filters[std::size_t(filter_ - 1)].patterns;
  }

  // Lists the current folder again: the parent first, then its folders, then the files the
  // filter lets through.
  void Refill() {
    ScrollingList* list = List();
    if (list == nullptr) return;
    EmptyScrollingList(list);
    // Cleared along with the control's rows; SelectedRow and OpenRow rely on both having the same
    // order.
    rows_.clear();
    // At the root the parent equals the folder itself, so no ".." row is added.
    if (ParentFolder(folder_) != folder_) rows_.push_back({"..", true});
    for (pf::FolderEntry& e : pf::ListFolder(folder_)) {
      // Folders pass whatever the filter says; otherwise "*.dat" would hide the way into them.
      if (e.isFolder || NameMatchesPatterns(e.name, Patterns())) rows_.push_back(std::move(e));
    }
    for (const pf::FolderEntry& e : rows_) {
      auto* row = new (std::nothrow) ListRow;
      // When memory runs out the list is just shorter; the rows already added still match the
      // first entries of rows_.
      if (row == nullptr) break;
      std::string shown = e.isFolder ? e.name + "/" : e.name;
      std::snprintf(row->text, sizeof row->text, "%s", shown.c_str());
      row->color = e.isFolder ? g_blue : g_black;
      row->value = e.isFolder ? 1 : 0;
      // Walks to the null link at the end, so the same code appends to an empty list and to a
      // filled one.
      ListRow** tail = &list->firstRow;
      ListRow* previous = nullptr;
      while (*tail != nullptr) {
        previous = *tail;
        tail = &(*tail)->next;
      }
      row->previous = previous;
      *tail = row;
      ++list->dataBounds.bottom;
    }
    SetListScrollRange(list, ListRowCount(list));
    SetItemText(dialog_, kIdFolder, 0, WithSlashes(folder_).c_str());
    const char* description =
        spec_.filters.empty() ? "" : spec_.filters[std::size_t(filter_ - 1)].description.c_str();
    SetItemText(dialog_, kIdFilter, 0, description);
    DrawMockDialog(dialog_, 0);
  }

  void Enter(const std::string& folder) {
    // The folder must not be empty, since back() is read next.
    folder_ = folder;
    if (folder_.back() != '\\') folder_ += '\\';
    folder_ = TidyPath(folder_);
    Refill();
    // Typing goes on into the name field of the new folder.
    FocusDialogItem(dialog_, kIdName, 0);
  }

  // Gives -1 when nothing is selected or the row lies outside rows_, so callers need only test for
  // 0 or more.
  int SelectedRow() {
    ScrollingList* list = List();
    int row = 0;
    if (list == nullptr || !GetListSelection(1, &row, list)) return -1;
    return row < int(rows_.size()) ? row : -1;
  }

  // A row was opened (double click, or OK with a folder selected and no name typed).
  // 1 when it chose a file.
  int OpenRow(int row, char* name) {
    // The row must come from SelectedRow, as it is not checked here. This reference dies when
    // Refill clears rows_, so Enter gets a newly built string and Accept takes the name by value.
    const pf::FolderEntry& e = rows_[std::size_t(row)];
    if (e.isFolder) {
      Enter(e.name == ".." ? ParentFolder(folder_) : folder_ + e.name);
      return 0;
    }
    return Accept(e.name, name);
  }

  // The typed or picked name: a folder is entered; a file is checked and returned. 1 when a
  // file was chosen.
  int Accept(std::string typed, char* name) {
    typed = WithBackslashes(typed);
    // With no name typed, OK opens the selected row; with no selection either, the dialog simply
    // stays open.
    if (typed.empty()) {
      int row = SelectedRow();
      return row >= 0 ? OpenRow(row, name) : 0;
    }
    if (typed.find_first_of("*?") != std::string::npos) {
      // A pattern lists the folder through it instead of the chosen filter.
      spec_.filters.insert(spec_.filters.begin() + filter_, FileFilter{typed, typed});
      ++filter_;
      Refill();
      return 0;
    }
    // A leading backslash makes the name absolute; anything else starts from folder_. In "\games\"
    // the name "..\maps\a.dat" becomes "\maps\a.dat".
    std::string path = TidyPath(typed[0] == '\\' ? typed : folder_ + typed);
    if (typed == "..") {
      Enter(ParentFolder(folder_));
      return 0;
    }
    if (pf::FolderExists(path)) {
      // Emptied so that the next OK does not look for the same folder name inside the folder just
      // entered.
      SetItemText(dialog_, kIdName, 0, "");
      Enter(path);
      return 0;
    }
    std::size_t cut = path.find_last_of('\\');
    std::string folder = path.substr(0, cut + 1);
    std::string file = path.substr(cut + 1);
    // The file part is empty when the name ends in a backslash, as TidyPath keeps that, and no
    // such folder was found above.
    if (file.empty() || !pf::FolderExists(folder)) {
      Message("The folder " + WithSlashes(folder) + " does not exist.");
      return 0;
    }
    if (spec_.save) {
      // Added before the checks below, so they and the overwrite question concern the final name:
      // "plan" with extension "sce" is tested as "plan.sce".
      if (!HasExtension(file) && !spec_.defaultExtension.empty()) {
        file += "." + spec_.defaultExtension;
      }
      // Asked again because the extension may have turned the name into that of an existing
      // folder.
      if (pf::FolderExists(folder + file)) {
        Message(file + " is a folder.");
        return 0;
      }
      if (spec_.promptOverwrite && pf::FileExists(folder + file)) {
        std::string question = file + " already exists. Do you want to replace it?";
        if (AskYesNo(0, 0, 0, 0, 0, question.c_str()) != 1) return 0;
      }
    } else if (!pf::FileExists(folder + file)) {
      // A named pipe, a device or a link to one is there, but it is not a file to read.
      Message(pf::PathExists(folder + file)
                  ? file + " is not a regular file and cannot be opened."
                  : "The file " + file + " was not found. Check the name and try again.");
      return 0;
    }
    std::string full = folder + file;
    // Refused while name is still untouched; the dialog stays open for a shorter one.
    if (full.size() > std::size_t(kMaxPathLength)) {
      Message("The name is too long.");
      return 0;
    }
    std::snprintf(name, kFileSpecFieldSize, "%s", full.c_str());
    // Only an accepted file can change the current folder; browsing moves folder_ alone.
    if (!spec_.keepFolder) pf::SetCurrentFolder(folder);
    return 1;
  }

  // The message is a dialog of its own, so this one is made the current port again and redrawn
  // afterwards.
  void Message(const std::string& text) {
    ShowMessageDialog(0, 0, 0, text.c_str());
    SetCurrentPort(dialog_);
    DrawMockDialog(dialog_, 0);
  }

  int Loop(char* name) {
    for (;;) {
      int index = 0;
      std::int32_t id = 0;
      DialogEventStep(1, dialog_, &index, &id, nullptr, 0);
      // A network message or Escape ends the dialog just as Cancel does, before any name is looked
      // at.
      if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE || id == 2) return 0;
      if (ServeDialogTitleDrag(dialog_, index)) continue;
      char typed[256] = {};
      const int key = int(g_event.message & 0xFF);
      // Return in the name field counts as OK. The event kind is tested too, because the low byte
      // of another event's message could happen to be 13 or 3.
      const bool returnInName = id == kIdName && g_event.what == EVENT_KEY_DOWN &&
                                (key == kKeyReturn || key == kKeyEnter);
      if (id == 1 || returnInName) {
        GetItemText(dialog_, kIdName, 0, typed);
        if (Accept(typed, name)) return 1;
        // Reached when nothing was chosen, so the user can go on typing.
        FocusDialogItem(dialog_, kIdName, 0);
      } else if (ListDoubleClicked(id, kIdList)) {
        int row = SelectedRow();
        if (row >= 0 && OpenRow(row, name)) return 1;
      } else if (id == kIdList) {
        int row = SelectedRow();
        // Only a file is copied into the name field. A folder leaves it alone, and with an empty
        // field OK then opens that folder.
        if (row >= 0 && !rows_[std::size_t(row)].isFolder) {
          SetItemText(dialog_, kIdName, 0, rows_[std::size_t(row)].name.c_str());
          DrawMockDialog(dialog_, 0);
        }
      } else if (index == HIT_UP_ARROW || index == HIT_DOWN_ARROW) {
        ListArrowKey(index == HIT_UP_ARROW ? KEY_UP_ARROW : KEY_DOWN_ARROW, List());
      } else if (id == kIdUp) {
        Enter(ParentFolder(folder_));
      } else if (id == kIdFilter && spec_.filters.size() > 1) {
        // Steps to the next filter and wraps round: with three filters 2 gives 3, and 3 gives 3 %
        // 3 + 1 = 1.
        filter_ = filter_ % int(spec_.filters.size()) + 1;
        Refill();
      }
    }
  }

  // A copy, because Accept adds typed patterns to its filters and the caller's spec is const.
  FileDialogSpec spec_;
  PortRecord* dialog_ = nullptr;
  DialogItem* list_ = nullptr;
  // Names are appended to it directly, so it has to end in a backslash.
  std::string folder_;
  // Counts from 1; take one off to index spec_.filters.
  int filter_ = 1;
  char proposed_[kFileSpecFieldSize] = {};
  std::vector<pf::FolderEntry> rows_;
};

}  // namespace

// Tries the patterns one by one until one fits: "Old.BMS" fails "*.kvn" and passes "*.bms". Empty
// pieces between semicolons are skipped, so a text of semicolons alone matches nothing.
bool NameMatchesPatterns(const std::string& name, const std::string& patterns) {
  if (patterns.empty()) return true;
  const std::string lowered = Lower(name);
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string one = Lower(patterns.substr(start, end - start));
    if (!one.empty() && WildMatch(one.c_str(), lowered.c_str())) return true;
    start = end + 1;
  }
  return false;
}

int RunFileDialog(const FileDialogSpec& spec, char* name) {
  // The dialog copies the proposed name here, so Run can later write its result into the same
  // buffer.
  FileDialog dialog(spec, name);
  return dialog.Run(name);
}

int ChooseOpenFile(void* /*owner*/, const char* title, const std::vector<FileFilter>& filter,
                   int filterIndex, char* name, const char* initialFolder, int keepFolder) {
  FileDialogSpec spec;
  spec.title = title ? title : "";
  spec.filters = filter;
  spec.filterIndex = filterIndex;
  // Left empty for null, which makes the dialog start in the current folder.
  if (initialFolder) spec.initialFolder = initialFolder;
  // keep-folder 0 asks the dialog to leave the current folder as it was.
  spec.keepFolder = keepFolder == 0;
  return RunFileDialog(spec, name);
}

// Accepts either kind of slash and writes backslashes. A path without any gives an empty folder,
// and FileNameOfPath then returns the whole text. Both need a buffer of kFileSpecFieldSize
// characters.
void FolderOfPath(const char* path, char* folder) {
  std::string p = WithBackslashes(path ? path : "");
  std::size_t cut = p.find_last_of('\\');
  std::string f = cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
  std::snprintf(folder, kFileSpecFieldSize, "%s", f.c_str());
}

void FileNameOfPath(const char* path, char* name) {
  std::string p = WithBackslashes(path ? path : "");
  std::size_t cut = p.find_last_of('\\');
  std::string n = cut == std::string::npos ? p : p.substr(cut + 1);
  std::snprintf(name, kFileSpecFieldSize, "%s", n.c_str());
}
