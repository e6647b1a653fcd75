// A read-only view of the resources of a PE module (a resource-only DLL: the program's own
// resource module or a scenario file). The whole file is read into memory and its resource
// directory parsed once; nothing in the module is ever mapped or run as code. Every lookup gives
// the data and its size, and every offset of the file is checked before it is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pf {

// Numeric resource types the program uses.
inline constexpr int kResourceBitmap = 2;
inline constexpr int kResourceStringTable = 6;

// A resource type: a number or a name. Names are compared ignoring letter case, as resource
// compilers store them in upper case ('UNIT', 'WAVE', 'SCN1').
class ResourceType {
 public:
  ResourceType(int number) : number_(number) {}  // NOLINT: numbers and names convert freely
  ResourceType(const char* name);                // NOLINT
  ResourceType(std::string_view name);           // NOLINT
  bool IsNamed() const { return number_ < 0; }
  int Number() const { return number_; }
  const std::string& Name() const { return name_; }  // upper case; empty for numbered types
  friend bool operator<(const ResourceType& a, const ResourceType& b) {
    return a.number_ != b.number_ ? a.number_ < b.number_ : a.name_ < b.name_;
  }

 private:
  int number_ = -1;
  std::string name_;
};

// Bytes of one resource inside the module's image; null data when missing.
struct ResourceData {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  explicit operator bool() const { return data != nullptr; }
};

class PeModule {
 public:
  // Parses a module image. Returns null and sets *error (when given) for anything that is not a
  // well-formed PE32 or PE32+ image with a readable resource directory. A module without
  // resources is valid and empty.
  static std::unique_ptr<PeModule> FromBytes(std::vector<std::uint8_t> bytes, std::string* error);
  // Reads the file whole and parses it; the path is a host path. A file over 64 MB is refused
  // before it is read.
  static std::unique_ptr<PeModule> FromFile(const std::string& path, std::string* error);

  // The resource of that type and numeric id (its first language).
  ResourceData Find(const ResourceType& type, int id) const;
  // The resource of that type named by text (as resource scripts name menus), ignoring case.
  ResourceData FindNamed(const ResourceType& type, std::string_view name) const;
  // How many resources with numeric ids the type has.
  int Count(const ResourceType& type) const;
  // The index-th resource of the type (0-based) in ascending id order, and its id; null data and
  // id 0 when the index is out of range.
  ResourceData Nth(const ResourceType& type, int index, int* id) const;
  // String-table text `id`, converted to Windows-1252 (characters the set lacks become '?').
  // False when the table has no such string or it is empty.
  bool LoadString(int id, std::string* out) const;
  // A bitmap resource: the header and pixels as stored (no file header).
  ResourceData Bitmap(int id) const { return Find(kResourceBitmap, id); }

 private:
  struct Entry {
    int id = 0;
    std::size_t offset = 0;  // into bytes_
    std::size_t size = 0;
  };
  PeModule() = default;
  bool Parse(std::string* error);
  const std::vector<Entry>* Entries(const ResourceType& type) const;

  std::vector<std::uint8_t> bytes_;
  std::map<ResourceType, std::vector<Entry>> types_;             // entries sorted by id
  std::map<std::pair<ResourceType, std::string>, Entry> named_;  // names in upper case
  // The strings decoded so far: the combat reports ask for the same few again and again.
  mutable std::unordered_map<int, std::string> strings_;
};

}  // namespace pf
