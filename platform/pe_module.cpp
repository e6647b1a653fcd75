#include "platform/pe_module.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/cp1252.h"

namespace pf {

namespace {

// A hostile directory can point many entries at the same subdirectory; no real module comes
// near this many entries, so parsing stops here instead of multiplying work.
constexpr std::size_t kMaxEntriesVisited = 1 << 20;
constexpr std::size_t kMaxNameLength = 256;
// The programs' own resource module is a few MB; scenarios are far smaller.
constexpr std::uint64_t kMaxModuleBytes = std::uint64_t(64) << 20;

std::uint16_t Le16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | p[1] << 8);
}
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

struct Section {
  std::uint32_t rva = 0;
  std::uint32_t rawSize = 0;  // bytes of the section present in the file
  std::size_t fileOffset = 0;
};

// Reads the parts of an image the resource walk needs, checking every range against the file.
class ImageReader {
 public:
  explicit ImageReader(const std::vector<std::uint8_t>& bytes) : b_(bytes) {}

  bool Has(std::size_t offset, std::size_t length) const {
    return offset <= b_.size() && length <= b_.size() - offset;
  }
  std::uint16_t U16(std::size_t o) const { return Le16(b_.data() + o); }
  std::uint32_t U32(std::size_t o) const { return Le32(b_.data() + o); }

  // File offset of `length` bytes at `rva`, when the whole range lies in one section's file data;
  // `rest`, when given, receives that section's bytes from the offset on.
  bool RvaToOffset(std::uint64_t rva, std::uint64_t length, std::size_t* offset,
                   std::size_t* rest = nullptr) const {
    for (const Section& s : sections) {
      if (rva < s.rva || rva - s.rva > s.rawSize) continue;
      std::uint64_t into = rva - s.rva;
      if (length > s.rawSize - into) continue;
      *offset = s.fileOffset + std::size_t(into);
      if (rest) *rest = s.rawSize - std::size_t(into);
      return true;
    }
    return false;
  }

  std::vector<Section> sections;

 private:
  const std::vector<std::uint8_t>& b_;
};

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

ResourceType::ResourceType(const char* name) : name_(UpperAscii(name ? name : "")) {}
ResourceType::ResourceType(std::string_view name) : name_(UpperAscii(name)) {}

std::unique_ptr<PeModule> PeModule::FromBytes(std::vector<std::uint8_t> bytes, std::string* error) {
  std::unique_ptr<PeModule> m(new PeModule);
  m->bytes_ = std::move(bytes);
  if (!m->Parse(error)) return nullptr;
  return m;
}

std::unique_ptr<PeModule> PeModule::FromFile(const std::string& path, std::string* error) {
  // Only a regular file: reading a named pipe or a device would block or never end.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    Fail(error, path + " is not a regular file");
    return nullptr;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    Fail(error, "cannot open " + path + ": " + std::strerror(errno));
    return nullptr;
  }
  // A module is read whole: a size past any real one (the programs' own is a few MB) is refused
  // before anything is read, so a padded file costs neither time nor memory.
  struct stat opened;
  if (::fstat(::fileno(f), &opened) == 0 && std::uint64_t(opened.st_size) > kMaxModuleBytes) {
    std::fclose(f);
    Fail(error, path + " is larger than 64 MB, more than any resource module holds");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(std::size_t(opened.st_size > 0 ? opened.st_size : 0));
  std::uint8_t buffer[65536];
  std::size_t n;
  bool tooLarge = false;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    if (bytes.size() + n > kMaxModuleBytes) {
      tooLarge = true;  // it grew while being read
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (tooLarge) {
    Fail(error, path + " is larger than 64 MB, more than any resource module holds");
    return nullptr;
  }
  if (readError) {
    Fail(error, "cannot read " + path);
    return nullptr;
  }
  return FromBytes(std::move(bytes), error);
}

bool PeModule::Parse(std::string* error) {
  ImageReader r(bytes_);
  if (!r.Has(0, 64) || bytes_[0] != 'M' || bytes_[1] != 'Z') return Fail(error, "not a PE module");
  std::size_t pe = r.U32(0x3C);
  if (!r.Has(pe, 24) || std::memcmp(bytes_.data() + pe, "PE\0\0", 4) != 0)
    return Fail(error, "not a PE module");
  std::size_t sectionCount = r.U16(pe + 6);
  std::size_t optSize = r.U16(pe + 20);
  std::size_t opt = pe + 24;
  if (!r.Has(opt, optSize) || optSize < 2) return Fail(error, "PE optional header truncated");
  std::uint16_t magic = r.U16(opt);
  std::size_t countField, dirs;
  if (magic == 0x10B) {
    countField = 92;
    dirs = 96;
  } else if (magic == 0x20B) {
    countField = 108;
    dirs = 112;
  } else {
    return Fail(error, "unknown PE optional header");
  }
  if (optSize < dirs) return Fail(error, "PE optional header truncated");
  std::size_t dirCount = r.U32(opt + countField);
  std::size_t sectionTable = opt + optSize;
  if (!r.Has(sectionTable, sectionCount * 40)) return Fail(error, "PE section table truncated");
  for (std::size_t i = 0; i < sectionCount; ++i) {
    std::size_t h = sectionTable + i * 40;
    Section s;
    s.rva = r.U32(h + 12);
    std::size_t raw = r.U32(h + 16);
    s.fileOffset = r.U32(h + 20);
    std::size_t virt = r.U32(h + 8);
    if (virt != 0 && virt < raw) raw = virt;  // file padding past the section's end is not data
    if (s.fileOffset > bytes_.size()) raw = 0;
    s.rawSize = std::uint32_t(std::min(raw, bytes_.size() - std::min(s.fileOffset, bytes_.size())));
    r.sections.push_back(s);
  }
  // No resource directory entry: a valid module without resources.
  if (dirCount <= 2 || optSize < dirs + 3 * 8) return true;
  std::uint32_t resRva = r.U32(opt + dirs + 16);
  std::uint32_t resSize = r.U32(opt + dirs + 20);
  if (resRva == 0 && resSize == 0) return true;

  // The resource directory and everything its offsets reach lie in the section holding it.
  // `limit` is the bytes of that section from the directory on: hostile images may give sections
  // overlapping RVAs, so it comes from the same section as the offset, and never passes the
  // file's end.
  std::size_t base = 0;
  std::size_t limit = 0;
  if (!r.RvaToOffset(resRva, 16, &base, &limit)) {
    return Fail(error, "resource directory outside the file");
  }
  limit = std::min(limit, bytes_.size() - base);

  std::size_t visited = 0;
  std::string why;
  // A directory table at a relative offset: its entry count, or false when it does not fit.
  auto table = [&](std::size_t rel, std::size_t* count) {
    if (rel > limit || limit - rel < 16) return false;
    std::size_t n = std::size_t(r.U16(base + rel + 12)) + r.U16(base + rel + 14);
    if ((limit - rel - 16) / 8 < n) return false;
    *count = n;
    return true;
  };
  auto readName = [&](std::size_t rel, std::string* out) {
    if (rel > limit || limit - rel < 2) return false;
    std::size_t len = r.U16(base + rel);
    if (len > kMaxNameLength || (limit - rel - 2) / 2 < len) return false;
    out->clear();
    for (std::size_t i = 0; i < len; ++i) {
      std::uint16_t c = r.U16(base + rel + 2 + 2 * i);
      out->push_back(c < 128 ? char(c) : '?');
    }
    *out = UpperAscii(*out);
    return true;
  };
  // A data entry at a relative offset: its bytes in the file.
  auto dataEntry = [&](std::size_t rel, Entry* e) {
    if (rel > limit || limit - rel < 16) return false;
    std::uint32_t rva = r.U32(base + rel);
    std::uint32_t size = r.U32(base + rel + 4);
    if (!r.RvaToOffset(rva, size, &e->offset)) return false;
    e->size = size;
    return true;
  };

  std::size_t typeCount;
  if (!table(0, &typeCount)) return Fail(error, "resource directory truncated");
  for (std::size_t t = 0; t < typeCount; ++t) {
    std::size_t te = base + 16 + t * 8;
    std::uint32_t typeName = r.U32(te), typeTarget = r.U32(te + 4);
    if (++visited > kMaxEntriesVisited) return Fail(error, "resource directory too large");
    if (!(typeTarget & 0x80000000u)) continue;  // a type must be a directory
    ResourceType type(0);
    if (typeName & 0x80000000u) {
      std::string name;
      if (!readName(typeName & 0x7FFFFFFFu, &name)) return Fail(error, "bad resource type name");
      type = ResourceType(std::string_view(name));
    } else {
      type = ResourceType(int(typeName & 0xFFFF));
    }
    std::size_t idTable = typeTarget & 0x7FFFFFFFu, idCount;
    if (!table(idTable, &idCount)) return Fail(error, "resource directory truncated");
    std::vector<Entry>& entries = types_[type];
    for (std::size_t i = 0; i < idCount; ++i) {
      std::size_t ie = base + idTable + 16 + i * 8;
      std::uint32_t idName = r.U32(ie), idTarget = r.U32(ie + 4);
      if (++visited > kMaxEntriesVisited) return Fail(error, "resource directory too large");
      Entry e;
      std::string name;
      if (idName & 0x80000000u) {
        if (!readName(idName & 0x7FFFFFFFu, &name)) return Fail(error, "bad resource name");
      } else {
        e.id = int(idName & 0xFFFF);
      }
      std::size_t target = idTarget & 0x7FFFFFFFu;
      if (idTarget & 0x80000000u) {
        // The language level: the first language stands for the resource.
        std::size_t langCount;
        if (!table(target, &langCount)) return Fail(error, "resource directory truncated");
        if (langCount == 0) continue;
        std::uint32_t langTarget = r.U32(base + target + 16 + 4);
        if (langTarget & 0x80000000u) return Fail(error, "resource directory nested too deep");
        target = langTarget;
      }
      if (!dataEntry(target, &e)) return Fail(error, "resource data outside the file");
      if (name.empty()) {
        entries.push_back(e);
      } else {
        named_.emplace(std::make_pair(type, name), e);  // the first of a repeated name stands
      }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.id < b.id; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) { return a.id == b.id; }),
                  entries.end());
  }
  return true;
}

const std::vector<PeModule::Entry>* PeModule::Entries(const ResourceType& type) const {
  auto it = types_.find(type);
  return it == types_.end() ? nullptr : &it->second;
}

ResourceData PeModule::Find(const ResourceType& type, int id) const {
  const std::vector<Entry>* entries = Entries(type);
  if (!entries) return {};
  auto it = std::lower_bound(entries->begin(), entries->end(), id,
                             [](const Entry& e, int v) { return e.id < v; });
  if (it == entries->end() || it->id != id) return {};
  return {bytes_.data() + it->offset, it->size};
}

ResourceData PeModule::FindNamed(const ResourceType& type, std::string_view name) const {
  auto it = named_.find(std::make_pair(type, UpperAscii(name)));
  if (it == named_.end()) return {};
  return {bytes_.data() + it->second.offset, it->second.size};
}

int PeModule::Count(const ResourceType& type) const {
  const std::vector<Entry>* entries = Entries(type);
  return entries ? int(entries->size()) : 0;
}

ResourceData PeModule::Nth(const ResourceType& type, int index, int* id) const {
  if (id) *id = 0;
  const std::vector<Entry>* entries = Entries(type);
  if (!entries || index < 0 || std::size_t(index) >= entries->size()) return {};
  const Entry& e = (*entries)[std::size_t(index)];
  if (id) *id = e.id;
  return {bytes_.data() + e.offset, e.size};
}

bool PeModule::LoadString(int id, std::string* out) const {
  if (id < 0 || id > 0xFFFF) return false;
  if (const auto kept = strings_.find(id); kept != strings_.end()) {
    *out = kept->second;
    return true;
  }
  ResourceData block = Find(kResourceStringTable, id / 16 + 1);
  if (!block) return false;
  // A block holds 16 counted UTF-16 strings; walk to ours.
  std::size_t pos = 0;
  for (int i = 0; i < id % 16; ++i) {
    if (block.size - pos < 2) return false;
    std::size_t len = Le16(block.data + pos);
    if ((block.size - pos - 2) / 2 < len) return false;
    pos += 2 + 2 * len;
  }
  if (block.size - pos < 2) return false;
  std::size_t len = Le16(block.data + pos);
  if (len == 0 || (block.size - pos - 2) / 2 < len) return false;
  const std::uint8_t* p = block.data + pos + 2;
  std::string text;
  for (std::size_t i = 0; i < len; ++i) {
    char32_t c = Le16(p + 2 * i);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < len) {
      char32_t low = Le16(p + 2 * (i + 1));
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    unsigned char b;
    text.push_back(UnicodeToCp1252(c, &b) ? char(b) : '?');
  }
  strings_.emplace(id, text);
  *out = std::move(text);
  return true;
}

}  // namespace pf
