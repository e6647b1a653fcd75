/*
 * Resolves game paths to host paths and does file input and output on handles. Opening resolves
 * the path, checks the file and records its device and inode in one process-wide set; closing
 * removes that record. Opening and deleting consult the set, so a file is recognised as held under
 * whatever path or link it is reached. The set has no lock, so calls must not run concurrently.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "platform/cp1252.h"

namespace pf {

// The identity is kept from opening, so that closing can erase the matching HeldFiles entry even
// if the file has been renamed or unlinked since.
struct OpenFile {
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
};

namespace {

// The files the program holds open, by identity on disk.
std::set<std::pair<dev_t, ino_t>>& HeldFiles() {
  static std::set<std::pair<dev_t, ino_t>> held;
  return held;
}

// Empty means no override, which is how ProgramPath tells whether to ask the system.
std::string& ProgramPathOverride() {
  static std::string path;
  return path;
}

// Letter case folding over Windows-1252, the set game texts are written in.
unsigned char FoldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  // 0xD7 is the multiplication sign, not a letter. The capitals here lie 0x20 below their small
  // forms, so 0xC4 folds to 0xE4.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;
  if (c == 0x9F) return 0xFF;
  return c;
}

// Whether two UTF-8 names are the same but for letter case. Names with characters outside
// Windows-1252 only match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  std::string x = Utf8ToCp1252(a), y = Utf8ToCp1252(b);
  // Unmappable characters become '?', so converting back and comparing detects the loss. Without
  // it, two names differing only in such characters would match.
  if (x.size() != y.size() || Cp1252ToUtf8(x) != a || Cp1252ToUtf8(y) != b) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (FoldCase(static_cast<unsigned char>(x[i])) != FoldCase(static_cast<unsigned char>(y[i])))
      return false;
  return true;
}

// Joins a folder ("" for the current one) and a name.
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The entry of `folder` named `name` in any letter case; the name itself when there is none.
std::string MatchEntry(const std::string& folder, const std::string& name) {
  struct stat st;
  // An exact spelling wins over a scan of the folder. lstat also counts a link whose target is
  // missing as an existing entry.
  if (name == "." || name == ".." || ::lstat(Join(folder, name).c_str(), &st) == 0) return name;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return name;
  std::string found = name;
  while (dirent* e = ::readdir(dir)) {
    // When several entries differ only in case, the first one the system lists is taken.
    if (SameIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

// Resolves components from left to right, because each is looked up in the folder already resolved
// before it. With "data/Maps" on disk, "DATA\maps\new.dat" becomes "data/Maps/new.dat". Empty
// components are dropped, so doubled separators collapse.
std::string HostPath(std::string_view gamePath) {
  std::string path = Cp1252ToUtf8(gamePath);
  for (char& c : path)
    if (c == '\\') c = '/';
  std::string result = !path.empty() && path[0] == '/' ? "/" : "";
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(pos, slash - pos);
    if (!part.empty()) result = Join(result, MatchEntry(result, part));
    pos = slash + 1;
  }
  // Splitting loses a trailing separator, so it is put back here. result cannot be empty at this
  // point: a path longer than one character that ends in '/' either starts with '/' or has a
  // non-empty component.
  if (path.size() > 1 && path.back() == '/' && result.back() != '/') result += '/';
  return result;
}

std::string GamePath(std::string_view hostPath) {
  std::string path = Utf8ToCp1252(hostPath);
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string PlainFileName(std::string_view name) {
  // "C:\a/b.txt" gives "b.txt"; a name ending in a separator gives an empty result.
  std::size_t cut = name.find_last_of("\\/:");
  std::string_view plain = cut == std::string_view::npos ? name : name.substr(cut + 1);
  if (plain == "." || plain == "..") return {};
  return std::string(plain);
}

FileHandle OpenGameFile(std::string_view gamePath, int access, FileCreation creation,
                        std::string* error) {
  std::string host = HostPath(gamePath);
  int flags = access == kFileRead ? O_RDONLY : access == kFileWrite ? O_WRONLY : O_RDWR;
  if (creation == FileCreation::kCreate) {
    // Emptying the file with ftruncate below needs a writable descriptor, so read access is
    // widened when creating.
    if (flags == O_RDONLY) flags = O_RDWR;
    flags |= O_CREAT;
  }
  // Keeps the descriptor from being inherited by programs this process starts.
  flags |= O_CLOEXEC;
  // Check whether the program holds the file before touching it (creation would empty it).
  struct stat st;
  // A failing stat is not an error yet: the file may be about to be created, and otherwise open
  // reports the reason.
  if (::stat(host.c_str(), &st) == 0) {
    if (HeldFiles().count({st.st_dev, st.st_ino})) {
      SetError(error, host + ": the file is in use");
      return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
      SetError(error, host + ": not a regular file");
      return nullptr;
    }
  }
  // Opened without blocking: a named pipe or device put in place of the file since the check
  // above must not hang the program in open; it is refused below.
  int fd = ::open(host.c_str(), flags | O_NONBLOCK, 0644);
  if (fd < 0) {
    SetError(error, host + ": " + std::strerror(errno));
    return nullptr;
  }
  // Repeats the checks on the descriptor itself, since the path may have come to mean another file
  // after stat. It also refills st with the identity that is recorded below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || HeldFiles().count({st.st_dev, st.st_ino})) {
    ::close(fd);
    SetError(error, host + ": not a regular file");
    return nullptr;
  }
  // Non-blocking mode was wanted just for the open; reads and writes go back to ordinary blocking
  // behaviour.
  const int fileFlags = ::fcntl(fd, F_GETFL);
  if (fileFlags != -1) ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK);
  // Emptying waits until the file has passed the checks. O_TRUNC in open would have wiped a file
  // that is then refused.
  if (creation == FileCreation::kCreate && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    SetError(error, host + ": " + std::strerror(errno));
    return nullptr;
  }
  HeldFiles().insert({st.st_dev, st.st_ino});
  return new OpenFile{fd, st.st_dev, st.st_ino};
}

bool CloseGameFile(FileHandle file) {
  if (!file) return false;
  HeldFiles().erase({file->device, file->inode});
  bool ok = ::close(file->fd) == 0;
  delete file;
  return ok;
}

// Loops because one read may return less than asked. An error part way returns -1, although the
// buffer and file position may already have changed.
long ReadFile(FileHandle file, void* buffer, std::size_t size) {
  if (!file) return -1;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += std::size_t(n);
  }
  return long(done);
}

long WriteFile(FileHandle file, const void* data, std::size_t size) {
  if (!file) return -1;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(file->fd, static_cast<const char*>(data) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure too, otherwise the loop could spin without progress.
    if (n <= 0) return -1;
    done += std::size_t(n);
  }
  return long(done);
}

bool SeekFile(FileHandle file, std::int64_t offset) {
  return file && offset >= 0 && ::lseek(file->fd, off_t(offset), SEEK_SET) == off_t(offset);
}

std::int64_t FilePosition(FileHandle file) {
  return file ? std::int64_t(::lseek(file->fd, 0, SEEK_CUR)) : -1;
}

std::int64_t FileSize(FileHandle file) {
  struct stat st;
  if (!file || ::fstat(file->fd, &st) != 0) return -1;
  return std::int64_t(st.st_size);
}

bool FlushFile(FileHandle file) {
  return file && ::fsync(file->fd) == 0;
}

bool FileExists(std::string_view gamePath) {
  struct stat st;
  return ::stat(HostPath(gamePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(std::string_view gamePath) {
  struct stat st;
  return ::stat(HostPath(gamePath).c_str(), &st) == 0;
}

bool DeleteGameFile(std::string_view gamePath) {
  std::string host = HostPath(gamePath);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // stat follows links, so a link to a held file is refused as well.
  if (HeldFiles().count({st.st_dev, st.st_ino})) return false;
  return ::unlink(host.c_str()) == 0;
}

// Both names go through HostPath, so an existing target is replaced under its spelling on disk:
// renaming to "SAVE.DAT" replaces "save.dat".
bool RenameGameFile(std::string_view from, std::string_view to) {
  return ::rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0;
}

std::string ProgramPath() {
  if (!ProgramPathOverride().empty()) return ProgramPathOverride();
  char buffer[4096];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  // readlink does not terminate the string, so the length it returned bounds the text.
  return GamePath(std::string_view(buffer, std::size_t(n)));
}

void SetProgramPath(std::string_view gamePath) {
  ProgramPathOverride() = std::string(gamePath);
}

}  // namespace pf
