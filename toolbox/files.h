// The file layer under the game's files: the FileSpec file reference, opening with a
// permission, closing and deleting, and the program's own folder and file name.
#pragma once
#include <cstdint>
#include <string>

#include "platform/files.h"

inline constexpr int kFileSpecFieldSize = 260;
inline constexpr int kMaxPathLength = 255;

struct FileSpec {
  std::int32_t volume = 0;               // kept for the caller; not used to open files
  char folder[kFileSpecFieldSize] = {};  // ends with a backslash
  char name[kFileSpecFieldSize] = {};    // file name with its extension
};

using FileHandle = pf::FileHandle;

// Permission 1 read, 2 write, 3 read and write, anything else all access. The file must exist
// and is held without sharing. 0 when opened; 1 otherwise (handle null), also when folder and
// name together exceed 255 characters (such a path is refused, never cut). error, when given,
// gets the file and the reason on failure.
int OpenFileSpec(const FileSpec& spec, int permission, FileHandle* handle,
                 std::string* error = nullptr);
// Why a file that is there could not be opened, in a player's words ("permission denied", "not a
// regular file"), taken from the error of the open; empty when nothing is there at the path.
std::string OpenRefusalReason(const std::string& gamePath, const std::string& error);
// 0 when closed; 1 for a null handle or a failed close.
int CloseFile(FileHandle handle);
// 0 when deleted; 1 when the folder or the name is empty or the delete fails.
int DeleteFileSpec(const FileSpec& spec);
int FlushVolumeStub(int ignored, int volume);
void FileCloseErrorHook(int error);

// The folder (ending with a backslash) and the file name of the program's executable, cut to
// size - 1 characters; both return the length of the executable's full path. The module is the
// program's own (null).
int GetProgramFolder(const void* module, char* out, int size);
int GetProgramFileName(const void* module, char* out, int size);

// The full path of a FileSpec; false when a field is unterminated or the path is too long.
bool FileSpecPath(const FileSpec& spec, char (&path)[kMaxPathLength + 1]);
