// A scenario's mission notes ('MSNT'): English at 1000, French at 2000.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf {
class PeModule;
}

inline constexpr int kMissionNotesEnglish = 1000;
inline constexpr int kMissionNotesFrench = 2000;
// A row is cut at the end of the word that reaches this many characters.
inline constexpr std::size_t kNotesRowLength = 69;
// No row holds more characters than this.
inline constexpr std::size_t kNotesRowMax = 255;

// The notes text as list rows: a row ends at CR LF (both consumed), or once it holds 69
// characters at the next space, '/' or LF (kept at its end) or CR LF. A row is cut at 255.
std::vector<std::string> WrapMissionNotes(const std::uint8_t* data, std::size_t size);
// The rows of the module's notes in the language (1 English, else French); false when the module
// has none in that language.
bool ReadMissionNotes(const pf::PeModule* module, int language, std::vector<std::string>* rows);
