// Hand-built scenario modules for the scenario tests: a minimal resource-only PE image made in
// memory from typed resources, and the words of a small valid scenario to start from.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/pe_module.h"

namespace scntest {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first and drops everything above bit 15, so 0x14C becomes 4C 01. Nothing
// grows here: b must already hold at + 2 bytes.
inline void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// Little-endian words as resource bytes.
inline Bytes Words(const std::vector<int>& words) {
  Bytes b(words.size() * 2);
  // The cast wraps negative words to two's complement, so -37 is stored as DB FF and reads back as
  // -37 through a signed 16-bit read.
  for (size_t i = 0; i < words.size(); ++i) Put16(b, 2 * i, static_cast<uint16_t>(words[i]));
  return b;
}

// A length-prefixed name padded to an even number of bytes.
inline Bytes PascalName(const std::string& name) {
  // The length takes one byte, so a name must stay within 255 characters. That byte counts towards
  // the padding: "Blue" makes 5 bytes and gets a zero, "Tanks" makes 6 and gets none.
  Bytes b{static_cast<uint8_t>(name.size())};
  b.insert(b.end(), name.begin(), name.end());
  if (b.size() % 2 != 0) b.push_back(0);
  return b;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Collects resources by type and id; nothing is encoded until Image(), which works from the
// current contents on each call. Strings are kept apart because they are stored in blocks of
// sixteen rather than one by one.
class ModuleBuilder {
 public:
  // A second Add with the same type and id replaces the first one's data, which lets a test swap
  // one resource of a ready-made scenario.
  ModuleBuilder& Add(const std::string& type, int id, Bytes data) {
    named_[type][id] = std::move(data);
    return *this;
  }
  ModuleBuilder& Remove(const std::string& type, int id) {
    named_[type].erase(id);
    return *this;
  }
  ModuleBuilder& String(int id, const std::string& text) {
    strings_[id] = text;
    return *this;
  }
  // The pointer leads into the builder's own map, so edits through it show up in the next Image().
  // It is null for an absent resource and dangles once that resource is removed.
  Bytes* Find(const std::string& type, int id) {
    auto t = named_.find(type);
    if (t == named_.end()) return nullptr;
    auto r = t->second.find(id);
    return r == t->second.end() ? nullptr : &r->second;
  }

  // The PE image: one section holding the resource directory, the names and the data.
  Bytes Image() const {
    std::map<int, Bytes> tables;
    for (const auto& [id, text] : strings_) {
      // Block n holds ids 16(n - 1) to 16n - 1: id 9951 goes to block 622 as slot 15, id 9952 to
      // block 623 as slot 0.
      Bytes& block = tables[id / 16 + 1];
      if (block.empty()) block = Bytes(32, 0);  // sixteen empty strings
    }
    for (auto& [block, bytes] : tables) {
      // All sixteen slots must be written, since a string is found by counting past the ones
      // before it. Each is a 16-bit length and then 16-bit characters: "42" gives 02 00 34 00 32
      // 00, an unused slot just 00 00.
      Bytes out;
      for (int i = 0; i < 16; ++i) {
        auto s = strings_.find((block - 1) * 16 + i);
        const std::string text = s == strings_.end() ? "" : s->second;
        out.push_back(static_cast<uint8_t>(text.size()));
        out.push_back(static_cast<uint8_t>(text.size() >> 8));
        for (char c : text) {
          out.push_back(static_cast<uint8_t>(c));
          out.push_back(0);
        }
      }
      bytes = out;
    }
    // Types: the string tables (number 6) and the named types.
    struct Type {
      bool named;
      std::string name;
      int number;
      // Points into named_ or the local tables map, so neither may change while the image is being
      // laid out.
      const std::map<int, Bytes>* entries;
    };
    std::vector<Type> types;
    for (const auto& [name, entries] : named_) {
      // Remove can leave a type with no ids; such a type gets no directory entry.
      if (!entries.empty()) types.push_back({true, name, 0, &entries});
    }
    if (!tables.empty()) types.push_back({false, "", 6, &tables});

    // First pass: fixes every offset, counted from the section start, before a byte is written.
    // The order is root directory, one id table per type, names, data entries, data. SmallScenario
    // has four types and five entries: the root takes 16 + 32 = 48 bytes, the id tables end at
    // 152, the names at 184, the data entries start at 192 and the data at 272.
    size_t at = 16 + 8 * types.size();
    std::vector<size_t> idTables;
    for (const Type& t : types) {
      idTables.push_back(at);
      at += 16 + 8 * t.entries->size();
    }
    std::vector<size_t> nameAt;
    for (const Type& t : types) {
      nameAt.push_back(at);
      at += 2 + 2 * t.name.size();
    }
    at = (at + 15) & ~size_t{15};
    size_t dataEntries = at;
    size_t entryCount = 0;
    for (const Type& t : types) entryCount += t.entries->size();
    at += 16 * entryCount;
    size_t dataAt = at;
    for (const Type& t : types) {
      // Each blob is rounded up to 8 bytes, so 142 bytes take 144. The writing loop must round the
      // same way and visit the entries in the same order, or blobs would overrun the section or
      // each other.
      for (const auto& [id, bytes] : *t.entries) dataAt += (bytes.size() + 7) & ~size_t{7};
    }
    const size_t sectionSize = dataAt;
    constexpr size_t kSectionFile = 0x200;
    constexpr uint32_t kSectionRva = 0x1000;

    // Zero-filled, so header fields not set below read as 0. The headers end at 64 + 24 + 224 + 40
    // = 352, short of the section at 512.
    Bytes img(kSectionFile + sectionSize, 0);
    img[0] = 'M';
    img[1] = 'Z';
    Put32(img, 0x3C, 64);
    const size_t pe = 64;
    img[pe] = 'P';
    img[pe + 1] = 'E';
    Put16(img, pe + 4, 0x14C);
    Put16(img, pe + 6, 1);
    Put16(img, pe + 20, 224);
    const size_t opt = pe + 24;
    Put16(img, opt, 0x10B);
    Put32(img, opt + 92, 16);
    // Data directory 2 is the resource one; at 8 bytes per directory it sits 16 bytes into the
    // array.
    Put32(img, opt + 96 + 16, kSectionRva);
    Put32(img, opt + 96 + 20, static_cast<uint32_t>(sectionSize));
    const size_t sec = opt + 224;
    std::memcpy(img.data() + sec, ".rsrc", 5);
    Put32(img, sec + 8, static_cast<uint32_t>(sectionSize));
    Put32(img, sec + 12, kSectionRva);
    Put32(img, sec + 16, static_cast<uint32_t>(sectionSize));
    Put32(img, sec + 20, kSectionFile);

    const size_t base = kSectionFile;
    Put16(img, base + 12, 0);
    Put16(img, base + 14, static_cast<uint32_t>(types.size()));
    size_t entry = dataEntries;
    size_t data = dataEntries + 16 * entryCount;
    for (size_t t = 0; t < types.size(); ++t) {
      const size_t te = base + 16 + 8 * t;
      if (types[t].named) {
        // The high bit marks the value as the offset of a name instead of a numeric type; in the
        // second word of an entry it marks a further table.
        Put32(img, te, 0x80000000u | static_cast<uint32_t>(nameAt[t]));
        Put16(img, base + nameAt[t], static_cast<uint32_t>(types[t].name.size()));
        for (size_t i = 0; i < types[t].name.size(); ++i) {
          Put16(img, base + nameAt[t] + 2 + 2 * i, static_cast<uint8_t>(types[t].name[i]));
        }
      } else {
        Put32(img, te, static_cast<uint32_t>(types[t].number));
      }
      Put32(img, te + 4, 0x80000000u | static_cast<uint32_t>(idTables[t]));
      Put16(img, base + idTables[t] + 14, static_cast<uint32_t>(types[t].entries->size()));
      size_t i = 0;
      for (const auto& [id, bytes] : *types[t].entries) {
        const size_t ie = base + idTables[t] + 16 + 8 * i++;
        Put32(img, ie, static_cast<uint32_t>(id));
        // With the high bit clear this is a data entry, so an id leads straight to its data with
        // no language table between.
        Put32(img, ie + 4, static_cast<uint32_t>(entry));
        // Unlike the directory offsets, this address is relative to the image, hence the added
        // section RVA. The size beside it is the true one, without padding.
        Put32(img, base + entry, kSectionRva + static_cast<uint32_t>(data));
        Put32(img, base + entry + 4, static_cast<uint32_t>(bytes.size()));
        if (!bytes.empty()) std::memcpy(img.data() + base + data, bytes.data(), bytes.size());
        entry += 16;
        data += (bytes.size() + 7) & ~size_t{7};
      }
    }
    return img;
  }

  // The error text is dropped, so callers have only the returned pointer to check.
  std::unique_ptr<pf::PeModule> Build() const {
    std::string error;
    return pf::PeModule::FromBytes(Image(), &error);
  }

 private:
  std::map<std::string, std::map<int, Bytes>> named_;
  std::map<int, std::string> strings_;
};

// 'SCN1' words of a small scenario on map `map`: format 300, solitaire allowed, Blue seizes and
// Red holds, the given deployment areas (left, top, right, bottom) for each side.
inline std::vector<int> Scn1Words(int map, const std::vector<std::vector<int>>& blueAreas,
                                  const std::vector<std::vector<int>>& redAreas,
                                  int missionBlue = 8, int missionRed = 4) {
  // These 31 words come before the areas and the tail's 30 after them, so tail positions move by
  // four words per area. One area a side gives 31 + 5 + 5 + 30 = 71 words.
  std::vector<int> w = {77, 90, 15, 2119, 300,         0,          0, 0, 0, 0, 0, 0, 0,  0,  1, 0,
                        1,  0,  1,  map,  missionBlue, missionRed, 1, 2, 5, 6, 7, 8, 30, 40, 6};
  for (const auto* areas : {&blueAreas, &redAreas}) {
    w.push_back(static_cast<int>(areas->size()));
    for (const auto& a : *areas) w.insert(w.end(), a.begin(), a.end());
  }
  const std::vector<int> tail = {1, 25, 3, 7, 80, 60, 0, 0, 0, 0, 8, 1, 6, 2, 0,
                                 0, 0,  0, 0, 0,  4,  1, 0, 0, 0, 0, 0, 0, 0, 0};
  w.insert(w.end(), tail.begin(), tail.end());
  return w;
}

// An order of battle: name, ten unused words, groups (name and ten words), units (eleven
// words each).
struct OobGroup {
  std::string name;
  // The first word is the group's key: a unit belongs to the group whose key equals the unit's
  // third word.
  std::vector<int> words;  // ten
};
// Both counts come from the lists, but row lengths are not checked: a row with a word too many or
// too few shifts everything after it.
inline Bytes Oob(const std::string& name, const std::vector<OobGroup>& groups,
                 const std::vector<std::vector<int>>& units) {
  Bytes b = Cat(
      {PascalName(name), Words(std::vector<int>(10, 0)), Words({static_cast<int>(groups.size())})});
  for (const OobGroup& g : groups) b = Cat({b, PascalName(g.name), Words(g.words)});
  b = Cat({b, Words({static_cast<int>(units.size())})});
  for (const auto& u : units) b = Cat({b, Words(u)});
  return b;
}

// An optional group: its name, the once-only flag 0 and nine unused words, one group record, the
// units (eleven words each).
inline Bytes OptionalGroupBytes(const std::string& name, const OobGroup& group,
                                const std::vector<std::vector<int>>& units) {
  // Byte for byte what Oob gives for a single group, with the group count fixed at 1.
  Bytes b = Cat({PascalName(name), Words(std::vector<int>(10, 0)), Words({1}),
                 PascalName(group.name), Words(group.words),
                 Words({static_cast<int>(units.size())})});
  for (const auto& u : units) b = Cat({b, Words(u)});
  return b;
}

// A small valid scenario on map `map`.
inline ModuleBuilder SmallScenario(int map) {
  ModuleBuilder m;
  m.String(9951, "Small Test").String(9952, "42");
  m.Add("SCN1", 1000, Words(Scn1Words(map, {{10, 20, 300, 400}}, {{1500, 20, 1900, 400}})));
  // Words eight and nine of a unit are its h and v, chosen to fall inside its side's deployment
  // area: Blue's first at (100, 200) in 10..300 by 20..400, Red's at (1600, 300) in 1500..1900.
  m.Add("OOBB", 1001,
        Oob("Blue", {{"Tanks", {1, 0, 2, 0, 0, 0, 0, 0, 900, 700}}},
            {{1001, 3, 1, 0, 2, 2400, 0, 100, 200, 4, 0},
             {1002, 3, 1, 805, 2, 0, 0, 120, 220, 4, 10230},
             {1004, 3, 1, 804, 2, 0, 0, 120, 220, 4, 0}}));
  m.Add("OOBR", 1001,
        Oob("Red", {{"Armor", {1, 1, 2, 0, 0, 0, 0, 0, 700, 700}}},
            {{1038, 2, 1, 0, 6, 2400, 0, 1600, 300, 3, 0}}));
  return m;
}

}  // namespace scntest
