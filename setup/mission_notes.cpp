#include "setup/mission_notes.h"

#include "toolbox/resources.h"

std::vector<std::string> WrapMissionNotes(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> rows;
  std::string row;
  std::size_t i = 0;
  auto endRow = [&] {
    rows.push_back(row);
    row.clear();
  };
  while (i < size) {
    const char c = char(data[i]);
    if (c == '\r') {
      // A CR is taken to be followed by LF: both end the row.
      i += (i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
      endRow();
      continue;
    }
    ++i;
    row.push_back(c);
    const bool wordEnd = c == ' ' || c == '/' || c == '\n';
    if ((row.size() > kNotesRowLength && wordEnd) ||
        (row.size() == kNotesRowLength && wordEnd)) {
      endRow();
    } else if (row.size() >= kNotesRowMax) {
      // A word too long for any row is cut where the row is full.
      endRow();
    }
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

bool ReadMissionNotes(const pf::PeModule* module, int language, std::vector<std::string>* rows) {
  const int id = language == 1 ? kMissionNotesEnglish : kMissionNotesFrench;
  const ResourceData notes = LoadModuleResource(module, "MSNT", id);
  if (!notes) return false;
  *rows = WrapMissionNotes(notes.data, notes.size);
  return true;
}
