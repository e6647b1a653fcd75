/*
 * Decodes fixed layouts of 16-bit words from the program's resources into tables of unit types,
 * weapons and air-defence profiles, indexed by resource id minus 1000, and reads the colour
 * palette. A load function counts the resources and allocates a zeroed table, a parse function
 * finds one resource, and a build function decodes it into a local record that is copied out only
 * on success. Weapons point into the profile table, which is cleared and refilled in place.
 * Squared ranges use g_metersPerUnit as it stands at parsing, so the map scale must be set before
 * the weapon tables are loaded.
 */
#include "gamedata/unit_types.h"

#include <cmath>
#include <new>

#include "gamedata/le_bytes.h"
#include "gamedata/units.h"
#include "platform/pe_module.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "toolbox/resources.h"

int g_unitTypeCount = 0;
UnitTypeRecord* g_unitTypes = nullptr;
int g_weaponCount = 0;
WeaponRecord* g_weapons = nullptr;
AawpRecord g_aawpTable[AAWP_TABLE_SIZE + 1] = {};
std::vector<pf::ColorRef> g_gamePalette;

namespace {

// km/h to m/s, in single precision as the tables keep it.
constexpr float KMH_TO_MS = 0.278f;

// Indexes by word, not by byte, and checks no bounds: each build function compares the resource
// size with its full layout before it makes one.
struct Words {
  const uint8_t* p;
  int16_t operator()(int w) const { return GetI16(p + 2 * w); }
  uint16_t U(int w) const { return GetU16(p + 2 * w); }
  bool Set(int w) const { return GetI16(p + 2 * w) != 0; }
};

// The code packs two alphabet positions as first * 100 + second, with 1 for A: 2119 gives 64 + 21
// = 'U' and 64 + 19 = 'S'. No terminating zero is written.
void NationLetters(int16_t code, char out[2]) {
  out[0] = static_cast<char>(64 + code / 100);
  out[1] = static_cast<char>(64 + code % 100);
}

// A range word read unsigned: below 100 it counts kilometres.
int RangeMeters(uint16_t word) {
  // 45 becomes 45000 m while 100 stays 100 m. The unsigned reading lets a word give metres above
  // 32767.
  return word < 100 ? word * 1000 : word;
}

// The division drops the fraction before squaring: 120 m at 50 m per unit is 2 units, so 4. A
// scale of 0 counts as 1 to avoid a division by zero.
int32_t MinRangeSq(int meters) {
  int scale = g_metersPerUnit != 0 ? g_metersPerUnit : 1;
  int32_t units = meters / scale;
  return units * units;
}

// Keeps the fraction that MinRangeSq drops: 120 m at 50 m per unit is 2.4. The callers square it
// as a double, because 99 km at 1 m per unit squares to about 9.8 billion, beyond 32 bits.
double MaxRangeUnits(int meters) {
  int scale = g_metersPerUnit != 0 ? g_metersPerUnit : 1;
  return static_cast<double>(meters) / scale;
}

bool IdIn(int id, std::initializer_list<int> ids) {
  for (int x : ids) {
    if (x == id) return true;
  }
  return false;
}

// The lane-clearing types the rules name: blades, ploughs and rollers, fitted or of their own.
struct NamedLaneClearer {
  int typeId;
  LaneClearing values;
};
constexpr NamedLaneClearer kNamedLaneClearers[] = {
    {1246, {3.34f, 0.2f}},  {1256, {3.34f, 0.2f}},  {1277, {3.34f, 0.2f}},  {1333, {3.34f, 0.2f}},
    {1335, {3.34f, 0.2f}},  {1632, {3.34f, 0.2f}},  {1364, {3.34f, 0.1f}},  {1397, {3.34f, 0.1f}},
    {1486, {3.34f, 0.1f}},  {1524, {3.34f, 0.1f}},  {1257, {1.34f, 0.05f}}, {1280, {1.34f, 0.05f}},
    {1365, {1.34f, 0.05f}}, {1538, {1.34f, 0.05f}}, {1258, {1.67f, 1.0f}},  {1487, {1.67f, 1.0f}},
};
// The named tanks with a plough and with a roller of their own, whose values any other type with
// one of its own takes.
constexpr int kOwnPloughTypeId = 1333;
constexpr int kOwnRollerTypeId = 1365;
constexpr int kPloughClass = 2;
constexpr int kRollerClass = 3;

const LaneClearing* NamedLaneClearing(int typeId) {
  for (const NamedLaneClearer& n : kNamedLaneClearers)
    if (n.typeId == typeId) return &n.values;
  return nullptr;
}

// Slot-interlock words 80..99: the bit of `slotInterlock` each sets, or -1 for the words that
// go to `typeFlags5` (83, 87, 91, 95 set bits 1..4).
constexpr int INTERLOCK_BIT[20] = {8, 9,  10, -1, 11, 12, 13, -1, 14, 15,
                                   0, -1, 1,  2,  3,  -1, 4,  5,  6,  7};

}  // namespace

// The id is tried first, so a named type keeps its own values whatever its class; the class is
// asked only when the id is not in the table.
std::optional<LaneClearing> LaneClearingOf(int typeId, int attachmentClass) {
  const LaneClearing* named = NamedLaneClearing(typeId);
  if (named == nullptr && attachmentClass == kPloughClass)
    named = NamedLaneClearing(kOwnPloughTypeId);
  if (named == nullptr && attachmentClass == kRollerClass)
    named = NamedLaneClearing(kOwnRollerTypeId);
  if (named == nullptr) return std::nullopt;
  return *named;
}

// The mask keeps bits 11 to 13, so the result is 0 to 7: flags holding 0x1000 give 2.
int AttachmentClassOf(const UnitTypeRecord& type) {
  return (type.typeFlags6 & TYPE6_ATTACHMENT_CLASS) >> 11;
}

bool BuildUnitType(const uint8_t* data, size_t size, int index, UnitTypeRecord* out) {
  // This one test covers words 0 to 113, so the reads below need no checks of their own. On
  // failure the caller's record is left untouched.
  if (data == nullptr || size < UNIT_RESOURCE_WORDS * 2) return false;
  Words w{data};
  UnitTypeRecord t{};
  const int typeId = 1000 + index;
  t.typeId = static_cast<int16_t>(typeId);
  t.provisional = static_cast<uint8_t>(w(0));
  NationLetters(w(1), t.nation);
  t.nameIndex = w(2);
  t.valuePerElement = w(3);
  t.personnelPerElement = w(4);
  t.troopCapacity = w(5);

  // The three loops are one run of bits, 0x8000 >> (i - 6), with words 11, 16 and 17 left out
  // because they go to other flag words below. Word 6 sets 0x8000, word 12 sets 0x0200 and word 21
  // sets 0x0001.
  for (int i = 6; i <= 10; ++i) {
    if (w.Set(i)) t.classFlags |= static_cast<uint16_t>(0x8000 >> (i - 6));
  }
  for (int i = 12; i <= 15; ++i) {
    if (w.Set(i)) t.classFlags |= static_cast<uint16_t>(0x0200 >> (i - 12));
  }
  for (int i = 18; i <= 21; ++i) {
    if (w.Set(i)) t.classFlags |= static_cast<uint16_t>(0x0008 >> (i - 18));
  }
  if (w.Set(11)) t.typeFlags6 |= TYPE6_SMOKE;
  if (w.Set(16)) t.typeFlags6 |= TYPE6_PREFERS_ARMOUR;
  if (w.Set(17)) t.typeFlags7 |= TYPE7_FIRES_OR_OBSERVES;
  t.personnelType = static_cast<uint8_t>(w(22));
  if (w.Set(24)) t.typeFlags6 |= TYPE6_ARTILLERY_DIRECTION;
  if (w.Set(25)) t.typeFlags6 |= TYPE6_LASER_DESIGNATOR;
  if (w.Set(26)) t.typeFlags5 |= TYPE5_OPFOR_EQUIPMENT;
  if (w.Set(27)) t.typeFlags5 |= TYPE5_CARRIES_AIR_DEFENCE;
  if (w.Set(28)) t.typeFlags5 |= TYPE5_AMPHIBIOUS;
  if (w.Set(30)) t.typeFlags5 |= TYPE5_NEAR_WATER;
  t.waterSpeed = static_cast<float>(w(31)) * KMH_TO_MS;
  t.wreckKind = w(32);
  t.airDefenceExposure = w(33);
  t.vehicleClass = w(34);
  t.symbolCodes[0] = w(35);
  t.symbolCodes[1] = w(36);
  t.haltedModifier = w(37);
  t.pinnedFireModifier = w(38);
  t.speed = static_cast<float>(w(39)) * KMH_TO_MS;
  if (w.Set(40)) t.typeFlags5 |= TYPE5_THERMAL_SIGHT;
  if (w.Set(41)) t.typeFlags5 |= TYPE5_THERMAL_VS_AIR;
  // Each slot takes five words from 42 + 5 * s: weapon id, rounds, a flag, reload time, a flag.
  // Slots 0 to 4 use bits 11 down to 7 of typeFlags5 and bits 7 down to 3 of typeFlags6, clear of
  // the named flags. The last slot ends at word 66, just before the armour.
  for (int s = 0; s < 5; ++s) {
    const int base = 42 + 5 * s;
    t.slots[s].weaponIndex = w(base);
    t.slots[s].roundsPerElement = w(base + 1);
    if (w.Set(base + 2)) t.typeFlags5 |= static_cast<uint16_t>(1u << (11 - s));
    t.reloadSeconds[s] = w(base + 3);
    if (w.Set(base + 4)) t.typeFlags6 |= static_cast<uint16_t>(1u << (7 - s));
  }
  for (int a = 0; a < 6; ++a) t.armour[a] = w(67 + a);
  // Without the test a word of -1 would be stored as 255, and TypeHasSeveralElements would say yes
  // for the type.
  t.sizeClass = w(73) < 0 ? 0 : static_cast<uint8_t>(w(73));
  t.splitCode = static_cast<uint8_t>(w(74));
  // A zero word means that the photo has the type's own number.
  t.photoNumber = w(75) != 0 ? w(75) : static_cast<int16_t>(typeId);
  t.magazineSize = w(76);
  t.artilleryWeaponKey = w(77);
  t.relatedTypeId = w(78);
  if (w.Set(79)) t.typeFlags7 |= TYPE7_AIR_DEFENCE_SYSTEM;
  for (int i = 0; i < 20; ++i) {
    if (!w.Set(80 + i)) continue;
    // The table names each of the sixteen bits once. Word 90 is i = 10, whose entry is 0, so it
    // sets 0x0001.
    if (INTERLOCK_BIT[i] >= 0) {
      t.slotInterlock |= static_cast<uint16_t>(1u << INTERLOCK_BIT[i]);
    } else {
      // Word 87 is i = 7, and 1 + 7 / 4 = 2, so it sets 0x0004.
      t.typeFlags5 |= static_cast<uint16_t>(1u << (1 + i / 4));
    }
  }
  t.towable = static_cast<uint8_t>(w(100));
  if (w.Set(101)) t.typeFlags6 |= TYPE6_NEEDS_TOWER;
  t.canTow = static_cast<uint8_t>(w(102));
  if (w.Set(103)) t.typeFlags6 |= TYPE6_TRANSPORT_HELICOPTER;
  t.lengthCm = w(104);
  t.widthCm = w(105);
  // The low word comes first, and both are read unsigned so that a large low word does not spread
  // its sign over the high one: 62000 with a high word of 0 stays 62000, where a signed read would
  // give -3536.
  t.weightKg = static_cast<int32_t>(w.U(106) | (static_cast<uint32_t>(w.U(107)) << 16));
  t.towCapacityKg = static_cast<int32_t>(w.U(108) | (static_cast<uint32_t>(w.U(109)) << 16));
  // The mask keeps a larger word from spilling into TYPE6_NEEDS_TOWER at bit 14. A word of 2 sets
  // 0x1000, which AttachmentClassOf turns back into 2.
  t.typeFlags6 |= static_cast<uint16_t>((w(110) & 7) << 11);
  if (w.Set(111)) t.typeFlags6 |= TYPE6_MINE_CLEARING_VEHICLE;
  if (w.Set(112)) t.typeFlags7 |= TYPE7_NOT_HOSTILE;
  t.vintageYear = w(113);

  // Post-processing.
  for (WeaponSlotData& slot : t.slots) {
    // The resource gives a weapon id and the record keeps a table index: 1042 becomes 42. Zero is
    // skipped, so that an empty slot stays 0 and not -1000.
    if (slot.weaponIndex != 0) slot.weaponIndex = static_cast<int16_t>(slot.weaponIndex - 1000);
  }
  if (IdIn(typeId, {1455, 1456, 1548})) t.classFlags |= CLASS_ITEM;
  // Engineers: a built-in attachment, the five ids the rules name, and every type our catalogue
  // marks in word 23 (its engineer squads are far more than five ids could hold).
  if ((t.typeFlags6 & TYPE6_ATTACHMENT_CLASS) != 0 ||
      IdIn(typeId, {1153, 1154, 1233, 1529, 1533}) || w.Set(23)) {
    t.classFlags2 |= CLASS2_CLEARS_MINES;
  }
  if (IdIn(typeId, {1507, 1508})) t.classFlags2 |= CLASS2_DISARMS_BOMBS;
  if (w.Set(27)) t.classFlags |= CLASS_AIR_DEFENCE;
  if (w.Set(29)) t.classFlags |= CLASS_WATERCRAFT;
  // The rules below run from general to special and the last that applies wins: the default, zero
  // for aircraft, watercraft and items, the lane-clearing speed, then infantry that clears mines.
  // They read classFlags, classFlags2 and typeFlags6, so those must be complete by here.
  t.minefieldSpeed = 0.055f;
  if ((t.classFlags & (CLASS_AIRCRAFT | CLASS_WATERCRAFT | CLASS_ITEM)) != 0)
    t.minefieldSpeed = 0.0f;
  if (const std::optional<LaneClearing> lane = LaneClearingOf(typeId, AttachmentClassOf(t)))
    t.minefieldSpeed = lane->speed;
  if ((t.classFlags & CLASS_INFANTRY) != 0 && (t.classFlags2 & CLASS2_CLEARS_MINES) != 0) {
    t.minefieldSpeed = 0.11f;
  }
  *out = t;
  return true;
}

bool BuildAawp(const uint8_t* data, size_t size, AawpRecord* out) {
  if (data == nullptr || size < AAWP_RESOURCE_WORDS * 2) return false;
  Words w{data};
  AawpRecord a{};
  a.id = w(0);
  a.minRangeSq = MinRangeSq(w(1));
  double maxUnits = MaxRangeUnits(RangeMeters(w.U(2)));
  // The fraction is kept here, while BuildWeapon cuts it off: 5 km at 300 m per unit squares to
  // about 277.78 here and to 277 there.
  a.maxRangeSq = maxUnits * maxUnits;
  for (int b = 0; b < 8; ++b) a.bandHitPercent[b] = static_cast<uint8_t>(w(3 + b));
  for (int m = 0; m < 5; ++m) a.modifiers[m] = w(11 + m);
  *out = a;
  return true;
}

int32_t MinimumRangeSq(int meters) {
  return MinRangeSq(meters);
}

// Repeats the steps of BuildWeapon, truncation included, so that the same word gives the same
// limit while the scale is unchanged. It uses the scale at the time of the call, whereas table
// entries keep the one they were parsed with.
double MaximumRangeSq(uint16_t word) {
  const double units = MaxRangeUnits(RangeMeters(word));
  return std::trunc(units * units);
}

bool BuildWeapon(const uint8_t* data, size_t size, int index, WeaponRecord* out) {
  if (data == nullptr || size < WPNN_RESOURCE_WORDS * 2) return false;
  Words w{data};
  WeaponRecord r{};
  r.id = static_cast<int16_t>(1000 + index);
  r.index = static_cast<int16_t>(index);
  r.provisional = static_cast<uint8_t>(w(0));
  r.nameIndex = w(1);
  r.minRangeSq = MinRangeSq(w(2));
  double maxUnits = MaxRangeUnits(RangeMeters(w.U(3)));
  r.maxRangeSq = std::trunc(maxUnits * maxUnits);
  for (int row = 0; row < 6; ++row) {
    int16_t range = w(4 + 3 * row);
    // Table ranges stay in metres and are read signed, so a word of 40000 arrives as -25536 and is
    // stored as 32500, as is any other negative word.
    r.rangeTable[row].range = range < 0 ? int16_t{32500} : range;
    r.rangeTable[row].hitPercent = w(5 + 3 * row);
    r.rangeTable[row].penetration = w(6 + 3 * row);
  }
  r.word22 = w(22);
  NationLetters(w(23), r.nation);
  r.missileSpeed = w(24);
  r.maxCasualtiesPerHit = w(25);
  // Words 26 to 30 set bits 4 down to 0, and words 31 to 38 set bits 15 down to 8; bits 5 to 7
  // stay clear. Word 33 gives 46 - 33 = 13, which is WEAPON_ARTILLERY_AREA.
  for (int i = 26; i <= 30; ++i) {
    if (w.Set(i)) r.weaponFlags |= static_cast<uint16_t>(1u << (30 - i));
  }
  for (int i = 31; i <= 38; ++i) {
    if (w.Set(i)) r.weaponFlags |= static_cast<uint16_t>(1u << (46 - i));
  }
  r.word39 = w(39);
  r.noteNumber = w(41);
  int aawp = w(43);
  // A number outside 1 to 36 means no profile. The pointer is borrowed from the static table, so
  // it must not be deleted.
  r.aawp = aawp >= 1 && aawp <= AAWP_TABLE_SIZE ? &g_aawpTable[aawp] : nullptr;
  r.chemicalEnergy = w(44);
  r.coverModifier = w(45);
  r.townModifier = w(46);
  r.sameTargetBonus = w(47);
  r.firerMovingModifier = static_cast<int8_t>(w(48));
  r.targetMovingModifier = static_cast<int8_t>(w(49));
  r.photoNumber = w(50);
  r.infantryModifier = w(51);
  r.roundsPerShot = w(52);
  r.soundId = w(53);
  for (int i = 0; i < 9; ++i) r.casualtyThresholds[i] = static_cast<uint8_t>(w(54 + i));
  r.vintageYear = w(63);
  r.word64 = w(64);
  *out = r;
  return true;
}

void ParseUnitType(int index) {
  if (g_unitTypes == nullptr || index < 1 || index > g_unitTypeCount) return;
  pf::ResourceData res;
  if (g_programModule != nullptr) res = g_programModule->Find("UNIT", 1000 + index);
  // A type that cannot be built leaves a zero entry and asks the program to quit, while a failed
  // weapon or profile only leaves its entry zero.
  if (!BuildUnitType(res.data, res.size, index, &g_unitTypes[index])) {
    g_unitTypes[index] = UnitTypeRecord{};
    RequestQuit();
  }
}

// Ids must run from 1001 without gaps, because the loop looks up 1000 + i as far as the count:
// with 1001, 1002 and 1004 present, the third lookup asks for 1003. The old table is deleted
// first, so pointers got from UnitTypeOf do not outlive a reload.
void LoadUnitTypes() {
  delete[] g_unitTypes;
  g_unitTypeCount = g_programModule != nullptr ? g_programModule->Count("UNIT") : 0;
  g_unitTypes = new UnitTypeRecord[g_unitTypeCount + 2]();
  for (int i = 1; i <= g_unitTypeCount && !g_quitRequested; ++i) ParseUnitType(i);
}

void ParseAawp(int index) {
  if (index < 1 || index > AAWP_TABLE_SIZE) return;
  pf::ResourceData res;
  if (g_programModule != nullptr) res = g_programModule->Find("AAWP", 1000 + index);
  // The entry is overwritten in place, so weapons that already point at it see the new values.
  if (!BuildAawp(res.data, res.size, &g_aawpTable[index])) g_aawpTable[index] = AawpRecord{};
}

void ParseWeapon(int index) {
  if (g_weapons == nullptr || index < 1 || index > g_weaponCount) return;
  pf::ResourceData res;
  if (g_programModule != nullptr) res = g_programModule->Find("WPNN", 1000 + index);
  if (!BuildWeapon(res.data, res.size, index, &g_weapons[index])) g_weapons[index] = WeaponRecord{};
}

void LoadWeaponTables() {
  // Profiles first, so that weapons can point at them.
  for (AawpRecord& a : g_aawpTable) a = AawpRecord{};
  int aawpCount = g_programModule != nullptr ? g_programModule->Count("AAWP") : 0;
  // Profiles beyond AAWP_TABLE_SIZE are left unread, since the table has a fixed size.
  for (int i = 1; i <= aawpCount && i <= AAWP_TABLE_SIZE; ++i) ParseAawp(i);
  delete[] g_weapons;
  g_weaponCount = g_programModule != nullptr ? g_programModule->Count("WPNN") : 0;
  g_weapons = new WeaponRecord[g_weaponCount + 2]();
  for (int i = 1; i <= g_weaponCount; ++i) ParseWeapon(i);
}

// Null pointers and zero counts make UnitTypeOf return null afterwards, and a second call does no
// harm.
void FreeUnitTypeTables() {
  delete[] g_unitTypes;
  g_unitTypes = nullptr;
  g_unitTypeCount = 0;
  delete[] g_weapons;
  g_weapons = nullptr;
  g_weaponCount = 0;
  for (AawpRecord& a : g_aawpTable) a = AawpRecord{};
}

// Marker kinds are valid even with no table loaded. Ids from there up to 1000 are refused, 1000
// itself because entry 0 is empty; with 500 types loaded, 1500 passes and 1501 does not.
bool IsValidUnitTypeId(int typeId) {
  return (typeId >= 0 && typeId <= LAST_MARKER_KIND) ||
         (g_unitTypes != nullptr && typeId >= 1001 && typeId <= 1000 + g_unitTypeCount);
}

const UnitTypeRecord* UnitTypeOf(int typeId) {
  // Marker kinds have to be turned away first: they pass IsValidUnitTypeId, yet kind 5 would index
  // entry -995.
  if (typeId <= LAST_MARKER_KIND || !IsValidUnitTypeId(typeId)) return nullptr;
  return &g_unitTypes[typeId - 1000];
}

bool TypeHasSeveralElements(int typeId) {
  const UnitTypeRecord* t = UnitTypeOf(typeId);
  return t != nullptr && t->sizeClass != 0;
}

// Expects a bitmap that starts at its 40-byte information header, with the bit depth at byte 14
// and the colour table right behind. Depths other than 1 and 4 need the full 256 entries, 40 + 4 *
// 256 = 1064 bytes. The output is cleared only once the size has been checked, so a failure leaves
// the old colours.
bool BuildPaletteFromBitmap(const uint8_t* data, size_t size, std::vector<pf::ColorRef>* out) {
  constexpr size_t HEADER = 40;
  if (data == nullptr || size < HEADER) return false;
  int bits = GetU16(data + 14);
  size_t entries = bits == 4 ? 16 : bits == 1 ? 2 : 256;
  if (size < HEADER + 4 * entries) return false;
  out->clear();
  for (size_t k = 0; k < entries; ++k) {
    const uint8_t* q = data + HEADER + 4 * k;  // blue, green, red, unused
    out->push_back(pf::MakeColorRef(q[2], q[1], q[0]));
  }
  return true;
}

void LoadGamePalette() {
  if (g_programModule == nullptr) return;
  pf::ResourceData res = g_programModule->Bitmap(GAME_PALETTE_BITMAP);
  BuildPaletteFromBitmap(res.data, res.size, &g_gamePalette);
}
