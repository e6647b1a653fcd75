/*
 * Lists folders and keeps a current folder for the program. The current folder is just a stored
 * string: changing it does not change the process's working folder, from which relative paths are
 * still resolved. Stored paths end with a backslash, so a name can be appended directly.
 */
#include "platform/folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/files.h"

namespace pf {
namespace {

std::string& Current() {
  static std::string folder = [] {
    char buffer[4096];
    // If the working folder cannot be read, the root stands in for it.
    std::string path = ::getcwd(buffer, sizeof buffer) ? GamePath(buffer) : std::string("\\");
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
  }();
  return folder;
}

bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts matter: bytes from 0x80 up could be negative as char, which tolower does not
    // accept.
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::vector<FolderEntry> ListFolder(std::string_view gamePath) {
  std::vector<FolderEntry> entries;
  std::string host = HostPath(gamePath);
  // HostPath turns an empty path into an empty string, which opendir would reject.
  if (host.empty()) host = ".";
  DIR* dir = ::opendir(host.c_str());
  if (dir == nullptr) return entries;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    std::string full = host + (host.back() == '/' ? "" : "/") + name;
    // stat follows links, so a link to a folder is listed as a folder, and a link without a target
    // is skipped.
    if (::stat(full.c_str(), &st) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    entries.push_back({GamePath(name), S_ISDIR(st.st_mode)});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    if (a.isFolder != b.isFolder) return a.isFolder;
    return LessNoCase(a.name, b.name);
  });
  return entries;
}

bool FolderExists(std::string_view gamePath) {
  struct stat st;
  return ::stat(HostPath(gamePath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CurrentFolder() {
  return Current();
}

bool SetCurrentFolder(std::string_view gamePath) {
  if (gamePath.empty() || !FolderExists(gamePath)) return false;
  std::string path(gamePath);
  if (path.back() != '\\') path += '\\';
  Current() = path;
  return true;
}

}  // namespace pf
