// A tool for developers: every word of the catalogue that differs between two program resource
// modules, as the program loads them. Each unit type ('UNIT'), weapon ('WPNN') and air-defence
// profile ('AAWP') is decoded by the program's own loader and compared field by field; each
// field is named with the resource words that feed it, found by asking the loader itself which
// of its fields a word changes. The artillery weapons ('AWPN') and their tubes ('ATUB'), which
// the rules read word by word, are compared word by word.
//
// Usage: korvan_catalogue_diff <old module> <new module>
// Prints one line a differing field ("UNIT 1043 "ATGM Team AT5": reloadSeconds[0] [word 45]:
// 2 -> 30"), then a count. Exit status 0 when nothing differs, 1 when something does, 2 when a
// module cannot be read. tools/unitdata/catalogue_diff.sh builds the modules of two git
// revisions or data folders and runs this on them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gamedata/le_bytes.h"
#include "gamedata/map_scale.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "platform/pe_module.h"

namespace {

// One decoded field: its name and how to read it as text from a record.
template <typename Record>
struct Field {
  std::string name;
  // The text this returns is what gets compared: FindFeeds and Compare both treat a field as
  // changed when its two texts differ, so a value's formatting decides how small a change is
  // noticed.
  std::function<std::string(const Record&)> value;
};

// Taking long long lets integers of different widths share one formatter. A byte-sized value
// prints as a number and not as a character, and a bool prints as 0 or 1.
std::string Num(long long v) {
  return std::to_string(v);
}

// Nine significant digits are enough to tell any two different floats apart, and a whole value
// stays short: 2.5 gives "2.5" and 30 gives "30". Doubles that differ only beyond the ninth digit
// read as equal.
std::string Real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Pads to four digits, so the sixteen flag bits line up from 0x0001 to 0x8000.
std::string Hex(unsigned v) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

// The length is given because two letters carry no terminator; building the string from the
// pointer alone would read on past them.
std::string Letters(const char n[2]) {
  return std::string(n, 2);
}

// Pairs a mask with the text printed for it. AddBits matches masks by equality with one bit at a
// time, so an entry must have exactly one bit set to be found.
struct BitName {
  unsigned bit;
  const char* name;
};

// A flag word as one field a bit, named by the program's constant where it has one.
template <typename Record>
void AddBits(std::vector<Field<Record>>& out, const std::string& word,
             std::function<unsigned(const Record&)> get, std::initializer_list<BitName> names) {
  // Giving each bit its own field makes a changed flag word report just the flags that moved. A
  // word going from 0x0005 to 0x0006 yields two lines, 0x0001: 1 -> 0 and 0x0002: 0 -> 1, while
  // 0x0004 stays silent. Only the low sixteen bits are looked at.
  for (int b = 0; b < 16; ++b) {
    const unsigned bit = 1u << b;
    std::string name = word + " " + Hex(bit);
    for (const BitName& n : names) {
      // A bit without a constant keeps its hex value as its only name, so it is still compared and
      // can still be found in the word.
      if (n.bit == bit) name += std::string(" ") + n.name;
    }
    // The getter and the mask are captured by value because the field is used long after this call
    // has returned. The test against 0 turns the masked bit into 0 or 1, so 0x8000 prints as 1 and
    // not as 32768.
    out.push_back({name, [get, bit](const Record& r) { return Num((get(r) & bit) != 0); }});
  }
}

// The order of the pushes is the order in which differences are printed for a unit. A member of
// the record that is not pushed here is not compared, so a new member needs its own entry.
std::vector<Field<UnitTypeRecord>> UnitFields() {
  using R = UnitTypeRecord;
  std::vector<Field<R>> f;
  f.push_back({"provisional", [](const R& r) { return Num(r.provisional); }});
  f.push_back({"nation", [](const R& r) { return Letters(r.nation); }});
  f.push_back({"nameIndex", [](const R& r) { return Num(r.nameIndex); }});
  f.push_back({"valuePerElement", [](const R& r) { return Num(r.valuePerElement); }});
  f.push_back({"personnelPerElement", [](const R& r) { return Num(r.personnelPerElement); }});
  f.push_back({"troopCapacity", [](const R& r) { return Num(r.troopCapacity); }});
  // The record type is spelled out because a lambda is not itself a std::function, and the
  // compiler could not deduce the type from it.
  AddBits<R>(f, "classFlags", [](const R& r) { return unsigned(r.classFlags); },
             {{CLASS_RECON, "CLASS_RECON"},
              {CLASS_SUPPORT_VEHICLE, "CLASS_SUPPORT_VEHICLE"},
              {CLASS_CARRIER, "CLASS_CARRIER"},
              {CLASS_ATGM, "CLASS_ATGM"},
              {CLASS_WATERCRAFT, "CLASS_WATERCRAFT"},
              {CLASS_AIR_DEFENCE, "CLASS_AIR_DEFENCE"},
              {CLASS_AIRCRAFT, "CLASS_AIRCRAFT"},
              {CLASS_GROUND, "CLASS_GROUND"},
              {CLASS_UAV, "CLASS_UAV"},
              {CLASS_HELICOPTER, "CLASS_HELICOPTER"},
              {CLASS_ITEM, "CLASS_ITEM"},
              {CLASS_TANK, "CLASS_TANK"},
              {CLASS_INDIRECT_FIRE, "CLASS_INDIRECT_FIRE"},
              {CLASS_INFANTRY, "CLASS_INFANTRY"},
              {CLASS_WHEELED, "CLASS_WHEELED"},
              {CLASS_TRACKED, "CLASS_TRACKED"}});
  AddBits<R>(f, "classFlags2", [](const R& r) { return unsigned(r.classFlags2); },
             {{CLASS2_CLEARS_MINES, "CLASS2_CLEARS_MINES"},
              {CLASS2_DISARMS_BOMBS, "CLASS2_DISARMS_BOMBS"}});
  AddBits<R>(f, "typeFlags5", [](const R& r) { return unsigned(r.typeFlags5); },
             {{TYPE5_THERMAL_VS_AIR, "TYPE5_THERMAL_VS_AIR"},
              {TYPE5_NEAR_WATER, "TYPE5_NEAR_WATER"},
              {TYPE5_THERMAL_SIGHT, "TYPE5_THERMAL_SIGHT"},
              {TYPE5_AMPHIBIOUS, "TYPE5_AMPHIBIOUS"},
              {TYPE5_CARRIES_AIR_DEFENCE, "TYPE5_CARRIES_AIR_DEFENCE"},
              {TYPE5_OPFOR_EQUIPMENT, "TYPE5_OPFOR_EQUIPMENT"}});
  AddBits<R>(f, "typeFlags6", [](const R& r) { return unsigned(r.typeFlags6); },
             {{TYPE6_LASER_DESIGNATOR, "TYPE6_LASER_DESIGNATOR"},
              {TYPE6_ARTILLERY_DIRECTION, "TYPE6_ARTILLERY_DIRECTION"},
              {TYPE6_PREFERS_ARMOUR, "TYPE6_PREFERS_ARMOUR"},
              {TYPE6_MINE_CLEARING_VEHICLE, "TYPE6_MINE_CLEARING_VEHICLE"},
              {TYPE6_SMOKE, "TYPE6_SMOKE"},
              {TYPE6_NEEDS_TOWER, "TYPE6_NEEDS_TOWER"},
              {TYPE6_TRANSPORT_HELICOPTER, "TYPE6_TRANSPORT_HELICOPTER"}});
  AddBits<R>(f, "typeFlags7", [](const R& r) { return unsigned(r.typeFlags7); },
             {{TYPE7_AIR_DEFENCE_SYSTEM, "TYPE7_AIR_DEFENCE_SYSTEM"},
              {TYPE7_NOT_HOSTILE, "TYPE7_NOT_HOSTILE"},
              {TYPE7_FIRES_OR_OBSERVES, "TYPE7_FIRES_OR_OBSERVES"}});
  // With no names listed, the sixteen bits of this word are told apart by their hex values alone.
  AddBits<R>(f, "slotInterlock", [](const R& r) { return unsigned(r.slotInterlock); }, {});
  f.push_back({"personnelType", [](const R& r) { return Num(r.personnelType); }});
  // Fractional values go through Real; Num would cut 2.5 and 2.0 both down to 2 and hide the
  // difference.
  f.push_back({"waterSpeed", [](const R& r) { return Real(r.waterSpeed); }});
  f.push_back({"wreckKind", [](const R& r) { return Num(r.wreckKind); }});
  f.push_back({"airDefenceExposure", [](const R& r) { return Num(r.airDefenceExposure); }});
  f.push_back({"vehicleClass", [](const R& r) { return Num(r.vehicleClass); }});
  for (int i = 0; i < 2; ++i) {
    // The index is captured by value, as in the loops below, since the loop variable is gone by
    // the time the field is read.
    f.push_back({"symbolCodes[" + Num(i) + "]",
                 [i](const R& r) { return Num(r.symbolCodes[i]); }});
  }
  f.push_back({"haltedModifier", [](const R& r) { return Num(r.haltedModifier); }});
  f.push_back({"pinnedFireModifier", [](const R& r) { return Num(r.pinnedFireModifier); }});
  f.push_back({"speed", [](const R& r) { return Real(r.speed); }});
  // A slot's weapon, its rounds and its reload time are pushed together, so that changes to one
  // slot print next to each other although reloadSeconds is a separate array.
  for (int s = 0; s < 5; ++s) {
    const std::string n = "[" + Num(s) + "]";
    f.push_back({"slots" + n + ".weaponIndex",
                 [s](const R& r) { return Num(r.slots[s].weaponIndex); }});
    f.push_back({"slots" + n + ".roundsPerElement",
                 [s](const R& r) { return Num(r.slots[s].roundsPerElement); }});
    f.push_back({"reloadSeconds" + n, [s](const R& r) { return Num(r.reloadSeconds[s]); }});
  }
  for (int a = 0; a < 6; ++a) {
    f.push_back({"armour[" + Num(a) + "]", [a](const R& r) { return Num(r.armour[a]); }});
  }
  f.push_back({"sizeClass", [](const R& r) { return Num(r.sizeClass); }});
  f.push_back({"splitCode", [](const R& r) { return Num(r.splitCode); }});
  f.push_back({"photoNumber", [](const R& r) { return Num(r.photoNumber); }});
  f.push_back({"magazineSize", [](const R& r) { return Num(r.magazineSize); }});
  f.push_back({"artilleryWeaponKey", [](const R& r) { return Num(r.artilleryWeaponKey); }});
  f.push_back({"relatedTypeId", [](const R& r) { return Num(r.relatedTypeId); }});
  f.push_back({"towable", [](const R& r) { return Num(r.towable); }});
  f.push_back({"canTow", [](const R& r) { return Num(r.canTow); }});
  f.push_back({"lengthCm", [](const R& r) { return Num(r.lengthCm); }});
  f.push_back({"widthCm", [](const R& r) { return Num(r.widthCm); }});
  f.push_back({"weightKg", [](const R& r) { return Num(r.weightKg); }});
  f.push_back({"towCapacityKg", [](const R& r) { return Num(r.towCapacityKg); }});
  f.push_back({"vintageYear", [](const R& r) { return Num(r.vintageYear); }});
  f.push_back({"minefieldSpeed", [](const R& r) { return Real(r.minefieldSpeed); }});
  return f;
}

// The air-defence profile a weapon points at, by its number.
int ProfileNumber(const AawpRecord* a) {
  // Subtracting the table's start turns the pointer into an index, which means the same for both
  // modules' records and reads better than an address. The pointer must lie within g_aawpTable;
  // the entry three places in gives 3. Null gives 0, the same text as the first entry.
  return a == nullptr ? 0 : int(a - g_aawpTable);
}

// Works as UnitFields does: the push order is the print order, and only what is pushed is
// compared.
std::vector<Field<WeaponRecord>> WeaponFields() {
  using R = WeaponRecord;
  std::vector<Field<R>> f;
  f.push_back({"provisional", [](const R& r) { return Num(r.provisional); }});
  f.push_back({"nameIndex", [](const R& r) { return Num(r.nameIndex); }});
  // At one metre a map unit the squared ranges read as square metres.
  f.push_back({"minRangeSq", [](const R& r) { return Num(r.minRangeSq); }});
  f.push_back({"maxRangeSq", [](const R& r) { return Real(r.maxRangeSq); }});
  // Each row becomes three separate fields, so a change to one row's penetration does not also
  // report its range and hit chance.
  for (int row = 0; row < 6; ++row) {
    const std::string n = "rangeTable[" + Num(row) + "]";
    f.push_back({n + ".range", [row](const R& r) { return Num(r.rangeTable[row].range); }});
    f.push_back(
        {n + ".hitPercent", [row](const R& r) { return Num(r.rangeTable[row].hitPercent); }});
    f.push_back(
        {n + ".penetration", [row](const R& r) { return Num(r.rangeTable[row].penetration); }});
  }
  f.push_back({"word22", [](const R& r) { return Num(r.word22); }});
  f.push_back({"nation", [](const R& r) { return Letters(r.nation); }});
  f.push_back({"missileSpeed", [](const R& r) { return Num(r.missileSpeed); }});
  f.push_back({"maxCasualtiesPerHit", [](const R& r) { return Num(r.maxCasualtiesPerHit); }});
  AddBits<R>(f, "weaponFlags", [](const R& r) { return unsigned(r.weaponFlags); },
             {{WEAPON_SINGLE_SHOT, "WEAPON_SINGLE_SHOT"},
              {WEAPON_GUIDED_MISSILE, "WEAPON_GUIDED_MISSILE"},
              {WEAPON_AIR_DEFENCE, "WEAPON_AIR_DEFENCE"},
              {WEAPON_FIXED_FORWARD, "WEAPON_FIXED_FORWARD"},
              {WEAPON_NOT_WHILE_MOVING, "WEAPON_NOT_WHILE_MOVING"},
              {WEAPON_ARTILLERY_AREA, "WEAPON_ARTILLERY_AREA"}});
  f.push_back({"word39", [](const R& r) { return Num(r.word39); }});
  f.push_back({"noteNumber", [](const R& r) { return Num(r.noteNumber); }});
  // Only the number of the profile is compared here. A change inside the profile itself shows up
  // under its own AAWP record, not under every weapon that points at it.
  f.push_back({"aawp", [](const R& r) { return Num(ProfileNumber(r.aawp)); }});
  f.push_back({"chemicalEnergy", [](const R& r) { return Num(r.chemicalEnergy); }});
  f.push_back({"coverModifier", [](const R& r) { return Num(r.coverModifier); }});
  f.push_back({"townModifier", [](const R& r) { return Num(r.townModifier); }});
  f.push_back({"sameTargetBonus", [](const R& r) { return Num(r.sameTargetBonus); }});
  f.push_back({"firerMovingModifier", [](const R& r) { return Num(r.firerMovingModifier); }});
  f.push_back({"targetMovingModifier", [](const R& r) { return Num(r.targetMovingModifier); }});
  f.push_back({"photoNumber", [](const R& r) { return Num(r.photoNumber); }});
  f.push_back({"infantryModifier", [](const R& r) { return Num(r.infantryModifier); }});
  f.push_back({"roundsPerShot", [](const R& r) { return Num(r.roundsPerShot); }});
  f.push_back({"soundId", [](const R& r) { return Num(r.soundId); }});
  for (int i = 0; i < 9; ++i) {
    f.push_back({"casualtyThresholds[" + Num(i) + "]",
                 [i](const R& r) { return Num(r.casualtyThresholds[i]); }});
  }
  f.push_back({"vintageYear", [](const R& r) { return Num(r.vintageYear); }});
  f.push_back({"word64", [](const R& r) { return Num(r.word64); }});
  return f;
}

std::vector<Field<AawpRecord>> AawpFields() {
  using R = AawpRecord;
  std::vector<Field<R>> f;
  f.push_back({"id", [](const R& r) { return Num(r.id); }});
  f.push_back({"minRangeSq", [](const R& r) { return Num(r.minRangeSq); }});
  f.push_back({"maxRangeSq", [](const R& r) { return Real(r.maxRangeSq); }});
  for (int b = 0; b < 8; ++b) {
    f.push_back({"bandHitPercent[" + Num(b) + "]",
                 [b](const R& r) { return Num(r.bandHitPercent[b]); }});
  }
  for (int m = 0; m < 5; ++m) {
    f.push_back({"modifiers[" + Num(m) + "]", [m](const R& r) { return Num(r.modifiers[m]); }});
  }
  return f;
}

// One kind of record: its resource type, size in words, loader and fields, with the resource
// words that feed each field. The words are found by the loader: a record of zero words is
// decoded with each word in turn set to 1, and every field that changes names that word.
template <typename Record>
struct Table {
  const char* type;
  // The length of the buffer given to the loader, whatever the resource's own size; Module::Words
  // pads or cuts to it.
  size_t words;
  // Takes the resource id as it stands in the module and does any conversion itself. A false
  // result makes Compare treat the record as not loaded.
  std::function<bool(const std::vector<uint8_t>&, int id, Record*)> decode;
  std::vector<Field<Record>> fields;
  // Runs parallel to fields, with the same index. FindFeeds must have filled it before Compare
  // reads it.
  std::vector<std::string> feeds;  // per field: "word 21", "words 106, 107", or "id"

  // Call once for each table, before Compare: the texts are appended, so a second call would add a
  // second set. The probe id stays the same for the base record and for every trial, which leaves
  // the one changed word as the only difference between them.
  void FindFeeds(int probeId) {
    std::vector<uint8_t> zero(words * 2, 0);
    Record base{};
    decode(zero, probeId, &base);
    std::vector<std::vector<int>> byField(fields.size());
    for (size_t w = 0; w < words; ++w) {
      // Each trial starts from a fresh copy of the zero words, so just one word is set at a time.
      // Word 45, for example, is the two bytes from offset 90.
      std::vector<uint8_t> one = zero;
      PutI16(one.data() + 2 * w, 1);
      // Zeroed just as the base record is, so a member the loader leaves alone has the same text
      // in both and is not credited to this word.
      Record r{};
      decode(one, probeId, &r);
      for (size_t i = 0; i < fields.size(); ++i) {
        // One word may feed several fields and one field several words. As words are tried in
        // rising order, each field's list comes out sorted.
        if (fields[i].value(r) != fields[i].value(base)) byField[i].push_back(int(w));
      }
    }
    for (const std::vector<int>& ws : byField) {
      std::string s = ws.size() == 1 ? "word" : "words";
      for (size_t k = 0; k < ws.size(); ++k) s += (k ? ", " : " ") + Num(ws[k]);
      // A list holding only 45 becomes "word 45", and 106 with 107 becomes "words 106, 107". A
      // field that changed in no trial gets "set by id" in place of a word list.
      feeds.push_back(ws.empty() ? "set by id" : s);
    }
  }
};

struct Module {
  std::string path;
  std::unique_ptr<pf::PeModule> pe;

  // The result is exactly `words` words long: a shorter resource is filled up with zeros and a
  // longer one is cut. For 65 words, a resource of 100 bytes gives 130 bytes, the last 30 of them
  // zero. An absent resource gives all zeros too, so callers must look at `found` to tell the two
  // apart.
  std::vector<uint8_t> Words(const char* type, int id, size_t words, bool* found) const {
    pf::ResourceData d = pe->Find(type, id);
    *found = bool(d);
    std::vector<uint8_t> out(words * 2, 0);
    if (d) std::memcpy(out.data(), d.data, std::min(d.size, out.size()));
    return out;
  }
  // A sorted set lets callers merge the ids of both modules without duplicates and report them in
  // rising order, whatever order the module stores them in.
  std::set<int> Ids(const char* type) const {
    std::set<int> ids;
    for (int i = 0, id = 0; i < pe->Count(type); ++i) {
      pe->Nth(type, i, &id);
      ids.insert(id);
    }
    return ids;
  }
  // The string starts out empty, and an empty name makes Title leave out the quoted part.
  std::string Text(int id) const {
    std::string s;
    pe->LoadString(id, &s);
    return s;
  }
};

// Lines and records are counted apart: a unit with three changed fields adds three to lines but
// one to records.
struct Report {
  int lines = 0;
  std::set<std::string> records;

  void Line(const std::string& record, const std::string& what) {
    std::printf("%s: %s\n", record.c_str(), what.c_str());
    ++lines;
    // The title serves as the record's key, so all the lines of one record must be given the same
    // title to be counted once.
    records.insert(record);
  }
};

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The record's title: type, id and its name in the new module (or the old one).
std::string Title(const char* type, int id, const std::string& name) {
  // With a name this gives UNIT 1043 "ATGM Team AT5"; without one, just the type and id.
  return std::string(type) + " " + Num(id) + (name.empty() ? "" : " " + Quoted(name));
}

template <typename Record>
void Compare(Table<Record>& table, const Module& a, const Module& b, int nameTextBase,
             std::function<int(const Record&)> nameIndex, Report* out) {
  // The union of both modules' ids is walked, so a record that was added or removed is visited as
  // well as one that both have.
  std::set<int> ids = a.Ids(table.type);
  for (int id : b.Ids(table.type)) ids.insert(id);
  for (int id : ids) {
    bool inA = false, inB = false;
    const std::vector<uint8_t> wa = a.Words(table.type, id, table.words, &inA);
    const std::vector<uint8_t> wb = b.Words(table.type, id, table.words, &inB);
    Record ra{}, rb{};
    // The loader runs only when the resource is there. Without that test, the zero words standing
    // in for an absent record could be decoded as if it were real.
    const bool okA = inA && table.decode(wa, id, &ra);
    const bool okB = inB && table.decode(wb, id, &rb);
    std::string nameA, nameB;
    // The text lookup needs both a name getter, which a table may do without, and a loaded record,
    // since the index comes out of the decoded fields.
    if (nameIndex && okA) nameA = a.Text(nameTextBase + nameIndex(ra));
    if (nameIndex && okB) nameB = b.Text(nameTextBase + nameIndex(rb));
    const std::string title = Title(table.type, id, okB ? nameB : nameA);
    // A record that loads on one side only gets this single line; listing every field against an
    // empty record would bury it. It covers both a missing resource and one the loader turns down.
    if (okA != okB) {
      out->Line(title, std::string("loads only in the ") + (okA ? "old" : "new") + " module");
      continue;
    }
    // Both results are equal by now, so testing one is enough. A record that loads in neither
    // module has nothing to compare and prints nothing.
    if (!okA) continue;
    // The name's text is compared separately from nameIndex, because a string can be reworded
    // while its index stays the same.
    if (nameA != nameB) out->Line(title, "name [text]: " + Quoted(nameA) + " -> " + Quoted(nameB));
    for (size_t i = 0; i < table.fields.size(); ++i) {
      const std::string va = table.fields[i].value(ra), vb = table.fields[i].value(rb);
      if (va == vb) continue;
      // Puts the field, the words that feed it and both texts in one line, such as
      // reloadSeconds[0] [word 45]: 2 -> 30.
      out->Line(title, table.fields[i].name + " [" + table.feeds[i] + "]: " + va + " -> " + vb);
    }
  }
}

// Tables the rules read word by word: each word that differs.
void CompareWords(const char* type, const Module& a, const Module& b, Report* out) {
  std::set<int> ids = a.Ids(type);
  for (int id : b.Ids(type)) ids.insert(id);
  for (int id : ids) {
    const pf::ResourceData da = a.pe->Find(type, id), db = b.pe->Find(type, id);
    const std::string title = std::string(type) + " " + Num(id);
    // A table present on one side only is reported once, not word by word.
    if (bool(da) != bool(db)) {
      out->Line(title, std::string("only in the ") + (da ? "old" : "new") + " module");
      continue;
    }
    // The longer table sets the count, so words added at the end are seen. Sizes are in bytes, and
    // an odd last byte is left out by the division.
    const size_t n = std::max(da.size, db.size) / 2;
    for (size_t w = 0; w < n; ++w) {
      // Both bytes of the word must lie inside the resource. In one of 6 bytes, word 2 passes (5 <
      // 6) and word 3 does not (7 < 6 fails).
      const bool hasA = 2 * w + 1 < da.size, hasB = 2 * w + 1 < db.size;
      const int va = hasA ? GetI16(da.data + 2 * w) : 0, vb = hasB ? GetI16(db.data + 2 * w) : 0;
      // Presence is compared as well as value. A missing word is held as 0, so without the first
      // test a real 0 beyond the other table's end would pass as equal; it is reported as none ->
      // 0.
      if (hasA == hasB && va == vb) continue;
      out->Line(title, "word " + Num(long(w)) + ": " + (hasA ? Num(va) : "none") + " -> " +
                           (hasB ? Num(vb) : "none"));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvan_catalogue_diff <old module> <new module>\n");
    return 2;
  }
  // The first entry is the old module and the second the new one; this order sets the direction of
  // every "old -> new" line.
  Module modules[2];
  for (int i = 0; i < 2; ++i) {
    std::string error;
    modules[i].path = argv[1 + i];
    modules[i].pe = pf::PeModule::FromFile(argv[1 + i], &error);
    // Either module failing ends the run with status 2 before anything is compared, so a read
    // failure cannot be mistaken for a difference, which gives 1.
    if (modules[i].pe == nullptr) {
      std::fprintf(stderr, "korvan_catalogue_diff: %s: %s\n", argv[1 + i], error.c_str());
      return 2;
    }
  }
  // One metre a map unit, so that ranges read as metres (squared).
  g_metersPerUnit = 1;

  // The list of feeds starts empty in each table and is filled by FindFeeds below.
  Table<UnitTypeRecord> units{"UNIT", UNIT_RESOURCE_WORDS,
                              [](const std::vector<uint8_t>& w, int id, UnitTypeRecord* r) {
                                // Resource ids start at 1000 while the loader takes an index from
                                // 0, so UNIT 1043 is passed as 43 and the probe id 1002 as 2.
                                return BuildUnitType(w.data(), w.size(), id - 1000, r);
                              },
                              UnitFields(), {}};
  Table<WeaponRecord> weapons{"WPNN", WPNN_RESOURCE_WORDS,
                              [](const std::vector<uint8_t>& w, int id, WeaponRecord* r) {
                                // Weapons are numbered the same way: resource 1012 is passed as
                                // 12.
                                return BuildWeapon(w.data(), w.size(), id - 1000, r);
                              },
                              WeaponFields(), {}};
  Table<AawpRecord> profiles{"AAWP", AAWP_RESOURCE_WORDS,
                             [](const std::vector<uint8_t>& w, int, AawpRecord* r) {
                               // The profile loader takes no id, so neither the resource id nor
                               // the probe id affects the decoded record.
                               return BuildAawp(w.data(), w.size(), r);
                             },
                             AawpFields(), {}};
  // A type id the loader treats as no other, so the words alone show what they feed.
  units.FindFeeds(1002);
  weapons.FindFeeds(1002);
  profiles.FindFeeds(1002);

  Report report;
  const Module& a = modules[0];
  const Module& b = modules[1];
  // Unit names are strings numbered from 1000 up: a nameIndex of 43 is looked up as string 1043.
  Compare<UnitTypeRecord>(units, a, b, 1000, [](const UnitTypeRecord& r) { return r.nameIndex; },
                          &report);
  // Weapon names start at string 4000, so a nameIndex of 12 is looked up as string 4012.
  Compare<WeaponRecord>(weapons, a, b, 4000, [](const WeaponRecord& r) { return r.nameIndex; },
                        &report);
  // The null getter becomes an empty function, which turns off the name lookup in Compare.
  // Profiles are therefore titled by type and id alone, and the text base of 0 goes unused.
  Compare<AawpRecord>(profiles, a, b, 0, nullptr, &report);
  CompareWords("AWPN", a, b, &report);
  CompareWords("ATUB", a, b, &report);
  // The endings follow the number of lines and of records: "1 field differs in 1 record", but "3
  // fields differ in 2 records". The line is printed even when both counts are 0.
  std::printf("%d field%s differ%s in %zu record%s\n", report.lines, report.lines == 1 ? "" : "s",
              report.lines == 1 ? "s" : "", report.records.size(),
              report.records.size() == 1 ? "" : "s");
  return report.lines == 0 ? 0 : 1;
}
