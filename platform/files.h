// Files: game paths and the files the program holds open.
//
// Game code writes paths the way the game always has: folders separated by backslashes, any
// letter case, Windows-1252 characters. Here a backslash maps to '/', every component is matched
// case-insensitively against what is on disk, and names are converted to UTF-8 for the system.
// An open file is held without sharing: while the program has it open, opening it again fails.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pf {

// The host path of a game path. Existing components are found whatever their letter case; a
// missing one keeps its spelling (so a file can be created under it).
std::string HostPath(std::string_view gamePath);

// A game path (backslashes, Windows-1252) for a host path.
std::string GamePath(std::string_view hostPath);

// Reduces a name that came from data or from another computer to a plain file name: everything
// up to the last '\', '/' or ':' goes, and "." and ".." become empty. An empty result means the
// name is unusable.
std::string PlainFileName(std::string_view name);

struct OpenFile;
using FileHandle = OpenFile*;  // null is no file

enum FileAccess { kFileRead = 1, kFileWrite = 2, kFileReadWrite = 3 };
enum class FileCreation {
  kExisting,  // the file must exist
  kCreate,    // created, or emptied when it exists
};

// Opens a file. access is kFileRead, kFileWrite or kFileReadWrite; any other value is taken as
// read and write. Fails (null, *error set when given) when the file cannot be opened or the
// program already holds it open.
FileHandle OpenGameFile(std::string_view gamePath, int access, FileCreation creation,
                        std::string* error = nullptr);
// False for a null handle or a failed close; the handle is gone either way.
bool CloseGameFile(FileHandle file);

// Bytes read or written (short only at the end of the file or on an error); -1 on an error.
long ReadFile(FileHandle file, void* buffer, std::size_t size);
long WriteFile(FileHandle file, const void* data, std::size_t size);
bool SeekFile(FileHandle file, std::int64_t offset);  // from the start
std::int64_t FilePosition(FileHandle file);           // -1 on an error
std::int64_t FileSize(FileHandle file);               // -1 on an error
bool FlushFile(FileHandle file);

// True for a regular file (a link is followed).
bool FileExists(std::string_view gamePath);
// True when anything is there under the name: a file, a folder, a named pipe, a device.
bool PathExists(std::string_view gamePath);
// Fails for a file the program holds open.
bool DeleteGameFile(std::string_view gamePath);
// Replaces `to` by `from` in one step (writers write a temporary file and rename it).
bool RenameGameFile(std::string_view from, std::string_view to);

// The executable's full path as a game path (from /proc/self/exe), unless a test set another.
std::string ProgramPath();
// Overrides the program path for this process (a game path); empty restores the real one.
void SetProgramPath(std::string_view gamePath);

}  // namespace pf
