// File names in folders as the file dialogs list them: any name the system holds (UTF-8 or not)
// is listed as Windows-1252, and a name the set can hold is found again from what the list shows,
// in any letter case; any Windows-1252 text survives the trip to UTF-8 and back.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "toolbox/ui/file_dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (pf::Utf8ToCp1252(pf::Cp1252ToUtf8(bytes)) != bytes) __builtin_trap();

  // The bytes as a file name: the system takes any bytes but the slash and NUL, up to 255.
  if (size == 0 || size > 255 || bytes == "." || bytes == "..") return 0;
  if (bytes.find('/') != std::string::npos || bytes.find('\0') != std::string::npos) return 0;
  FuzzFolder& folder = TheFuzzFolder();
  const std::string host = folder.Write(bytes, data, 0);
  if (host.empty()) return 0;
  const std::string gameFolder = pf::GamePath(folder.Path()) + "\\";
  const std::vector<pf::FolderEntry> entries = pf::ListFolder(gameFolder);
  if (entries.size() != 1 || entries[0].isFolder) __builtin_trap();
  const std::string& shown = entries[0].name;
  if (shown != pf::Utf8ToCp1252(bytes)) __builtin_trap();
  (void)NameMatchesPatterns(shown, "*.sce;*.sav;Map???c.dat");
  if (!NameMatchesPatterns(shown, "*")) __builtin_trap();

  // A name the set can hold, and that holds no folder separator of a game path, is found from
  // what the list shows, and from it with its ASCII letters in upper case.
  if (pf::Cp1252ToUtf8(shown) == bytes && shown.find('\\') == std::string::npos) {
    if (pf::HostPath(gameFolder + shown) != host) __builtin_trap();
    std::string upper = shown;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (pf::HostPath(gameFolder + upper) != host) __builtin_trap();
    if (!pf::FileExists(gameFolder + upper)) __builtin_trap();
  }
  folder.Empty();
  return 0;
}
