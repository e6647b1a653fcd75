/*
 * Turns a list's rows into text and sends it to a file or the clipboard. Both routes go through
 * ListRowsAsText, so a saved file and a copy of the same rows hold the same text. A save asks for
 * the name first, then writes a temporary file, then renames it; a failure after the dialog raises
 * an alert that names the chosen file.
 */
#include "reports/ui/text_lines_export.h"

#include <cstring>

#include "gamedata/ui/save_file_dialog.h"
#include "platform/files.h"
#include "platform/ui/clipboard.h"
#include "shell/alerts.h"
#include "shell/message_lines.h"
#include "toolbox/texts.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kRefusalSound = 13071;
constexpr int kCopiedSound = 22057;
constexpr int kWriteError = 94;

void ReportFailure(const std::string& path) {
  const std::string text = "The file \"" + pf::PlainFileName(path) + "\" could not be written.";
  ShowAlert(0, 0, 0, 0, kRefusalSound, 0, 0, text.c_str());
}

}  // namespace

std::string ListRowsAsText(const ScrollingList* list) {
  std::string text;
  if (list == nullptr) return text;
  for (const ListRow* row = list->firstRow; row != nullptr; row = row->next) {
    // The length is bounded by the buffer, so a row that fills it without a closing zero is not
    // read past its end.
    text.append(row->text, strnlen(row->text, sizeof row->text));
    text += "\r\n";
  }
  return text;
}

int SaveLinesAsText(const char* suggestedName, const ScrollingList* list) {
  if (list == nullptr) return 1;
  SetMessageLines(1, 6171, 0, 0, 0, nullptr, nullptr);
  FileSpec spec{};
  if (ChooseFileToSave(SAVE_REPORT, 0, &spec, suggestedName) != 0) {
    ClearMessageLines();
    return 1;
  }
  ClearMessageLines();
  std::string path(spec.folder, strnlen(spec.folder, sizeof spec.folder));
  path.append(spec.name, strnlen(spec.name, sizeof spec.name));
  // Written beside the chosen file and renamed over it only once complete, so a failed write
  // keeps what was there.
  const std::string temporary = path + ".tmp";
  pf::FileHandle file = pf::OpenGameFile(temporary, pf::kFileWrite, pf::FileCreation::kCreate);
  if (file == nullptr) {
    ReportFailure(path);
    return 1;
  }
  const std::string text = ListRowsAsText(list);
  bool written = text.empty() || pf::WriteFile(file, text.data(), text.size()) == long(text.size());
  // The close stands first in the condition so that it runs even after a failed write; a failing
  // close also counts as a failed save.
  written = pf::CloseGameFile(file) && written;
  if (written && pf::RenameGameFile(temporary, path)) return 0;
  pf::DeleteGameFile(temporary);
  ReportFailure(path);
  return kWriteError;
}

void CopyLinesToClipboard(const ScrollingList* list) {
  if (list == nullptr) return;
  pf::SetClipboardText(ListRowsAsText(list));
  if (g_asyncSoundPlaying == 0) PlayResourceSound(kCopiedSound);
}
