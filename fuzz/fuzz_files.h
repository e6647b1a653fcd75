// A fuzz input as a file: a private folder under /tmp made for the run, the input written into
// it under a name the reader wants, and everything in the folder removed again after each input
// and at the end of the run, so that a long run leaves no files behind.
#pragma once
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class FuzzFolder {
 public:
  FuzzFolder() {
    char pattern[] = "/tmp/korvan_fuzz_XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~FuzzFolder() {
    Empty();
    if (!path_.empty()) ::rmdir(path_.c_str());
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  bool Ready() const { return !path_.empty(); }
  // The folder (host path, no trailing slash).
  const std::string& Path() const { return path_; }

  // Writes the bytes as `name` in the folder; the host path, or empty when it failed.
  std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
    if (path_.empty()) return {};
    const std::string file = path_ + "/" + name;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return {};
    const bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) return {};
    return file;
  }

  // Removes every file the input and the reader left in the folder.
  void Empty() {
    if (path_.empty()) return;
    DIR* dir = ::opendir(path_.c_str());
    if (dir == nullptr) return;
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") ::unlink((path_ + "/" + name).c_str());
    }
    ::closedir(dir);
  }

 private:
  std::string path_;
};

// The run's folder; made on first use, removed at exit.
inline FuzzFolder& TheFuzzFolder() {
  static FuzzFolder folder;
  return folder;
}
