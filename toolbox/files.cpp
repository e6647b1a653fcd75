/*
 * Joins a FileSpec into one path for the platform layer to open or delete, and splits the
 * executable's path into folder and file name. Both file routes pass through FileSpecPath, so an
 * unterminated or overlong spec is refused before the platform call.
 */
#include "toolbox/files.h"

#include <cstring>
#include <string>

namespace {

// Always terminates what it writes: "abcdef" with size 4 gives "abc". A null out or a size below 1
// writes nothing.
void CopyCut(const std::string& s, char* out, int size) {
  if (!out || size <= 0) return;
  std::size_t n = std::min<std::size_t>(s.size(), std::size_t(size - 1));
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

}  // namespace

bool FileSpecPath(const FileSpec& spec, char (&path)[kMaxPathLength + 1]) {
  std::size_t folder = strnlen(spec.folder, kFileSpecFieldSize);
  std::size_t name = strnlen(spec.name, kFileSpecFieldSize);
  // strnlen returns the full field size when it finds no terminator.
  if (folder == kFileSpecFieldSize || name == kFileSpecFieldSize) return false;
  if (folder + name > std::size_t(kMaxPathLength)) return false;
  std::memcpy(path, spec.folder, folder);
  std::memcpy(path + folder, spec.name, name);
  path[folder + name] = '\0';
  return true;
}

std::string OpenRefusalReason(const std::string& gamePath, const std::string& error) {
  if (!pf::PathExists(gamePath)) return "";
  // The error names the file first: "path: reason".
  const std::size_t cut = error.rfind(": ");
  std::string reason = cut == std::string::npos ? error : error.substr(cut + 2);
  if (reason.empty()) return "it cannot be opened";
  // Lowers a leading capital only when a lowercase letter follows: "Permission denied" becomes
  // "permission denied", while "I/O error" keeps its capital.
  if (reason[0] >= 'A' && reason[0] <= 'Z' && (reason.size() < 2 || reason[1] >= 'a'))
    reason[0] = char(reason[0] - 'A' + 'a');
  return reason;
}

int OpenFileSpec(const FileSpec& spec, int permission, FileHandle* handle, std::string* error) {
  *handle = nullptr;
  char path[kMaxPathLength + 1];
  // An empty name is refused because the path would then be the folder alone.
  if (!FileSpecPath(spec, path) || spec.name[0] == '\0') {
    if (error) *error = "no file name";
    return 1;
  }
  *handle = pf::OpenGameFile(path, permission, pf::FileCreation::kExisting, error);
  return *handle ? 0 : 1;
}

int CloseFile(FileHandle handle) {
  return pf::CloseGameFile(handle) ? 0 : 1;
}

int DeleteFileSpec(const FileSpec& spec) {
  // Unlike opening, deleting also demands a folder, so a bare file name is never passed on.
  if (spec.folder[0] == '\0' || spec.name[0] == '\0') return 1;
  char path[kMaxPathLength + 1];
  if (!FileSpecPath(spec, path)) return 1;
  return pf::DeleteGameFile(path) ? 0 : 1;
}

int FlushVolumeStub(int, int) {
  return 0;
}

void FileCloseErrorHook(int) {}

int GetProgramFolder(const void*, char* out, int size) {
  std::string path = pf::ProgramPath();
  std::size_t cut = path.find_last_of('\\');
  // cut + 1 keeps the trailing backslash; a path without one gives an empty folder.
  CopyCut(cut == std::string::npos ? std::string() : path.substr(0, cut + 1), out, size);
  return int(path.size());
}

int GetProgramFileName(const void*, char* out, int size) {
  std::string path = pf::ProgramPath();
  std::size_t cut = path.find_last_of('\\');
  CopyCut(cut == std::string::npos ? path : path.substr(cut + 1), out, size);
  return int(path.size());
}
