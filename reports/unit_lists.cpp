/*
 * Turns the display-order tables into rows of unit types and weapons, keeping the records that
 * pass the current filters. A record's two nation letters become a number, the number a bit, and
 * the bit is tested against the nation word in g_listFilterPrefs; g_kindFilters holds the rest of
 * the filter state. ApplyFilterItem changes both, and FilterItemValue and the builders read them
 * afresh on each call, so a list already built goes stale after a click. The builders write to the
 * caller's arrays without a bound of their own, so the arrays must be sized beforehand.
 */
#include "reports/unit_lists.h"

#include <cstring>
#include <new>

#include "gamedata/preferences.h"
#include "gamedata/unit_types.h"
#include "setup/unit_type_filter.h"
#include "toolbox/texts.h"

// ApplyFilterItem leaves at most one entry on.
uint8_t g_kindFilters[KIND_FILTER_COUNT] = {};

namespace {

// The code is what NationCode makes of two letters: "AU" is 1 x 100 + 21 = 121. Two codes may
// share one bit, as 121 and 1426 do.
struct NationRow {
  int code;
  uint16_t bit;
};

// Codes with a box of their own; OPFOR and Civil are told apart by their letters.
constexpr NationRow kNations[] = {
    {121, NATION_AU_NZ},  {1426, NATION_AU_NZ}, {301, NATION_CA},   {618, NATION_FR},
    {713, NATION_GM},     {919, NATION_OTHER},  {920, NATION_IT},   {1016, NATION_JP},
    {1412, NATION_NL},    {1821, NATION_RU},    {2111, NATION_UK},  {2119, NATION_US},
    {2424, NATION_GENERIC},
};

// The boxes 207..222 and their bits (220 "All" and 221 "None" have none).
constexpr uint16_t kItemBits[16] = {
    NATION_AU_NZ, NATION_CA, NATION_FR,    NATION_GM, NATION_IT,      NATION_JP,
    NATION_NL,    NATION_RU, NATION_UK,    NATION_US, NATION_OPFOR,   NATION_CIVIL,
    NATION_GENERIC, 0,       0,            NATION_OTHER,
};

// These ids pass every nation filter and show "+ " in place of nation letters.
bool IsPseudoType(int typeId) {
  return typeId == 1256 || typeId == 1257 || typeId == 1258 || typeId == 1491;
}

// A code without a row gives 0, so its record fails the nation test even with all the bits set.
uint16_t TableBit(int code) {
  for (const NationRow& n : kNations) {
    if (n.code == code) return n.bit;
  }
  return 0;
}

// Overwrites out. Both codes of the shared AU/NZ box load one common text; other nations show
// their own two letters, which are copied singly because the pair need not be terminated.
void NationPrefix(const char letters[2], char* out) {
  const int code = NationCode(letters);
  if (code == 121 || code == 1426) {
    LoadText(out, 19053, 0);
  } else {
    out[0] = letters[0];
    out[1] = letters[1];
    out[2] = '\0';
  }
  AppendText(out, " ");
}

// Copies at most 63 characters into the line slot.
void PutLine(const char* text, char* out) {
  // strncpy writes no terminator when the text fills the whole count, hence the explicit zero in
  // the last byte.
  std::strncpy(out, text, LIST_LINE_SIZE - 1);
  out[LIST_LINE_SIZE - 1] = '\0';
}

// Year 0 and years from 1946 on add nothing; 1944 adds " [1944]".
void AppendYear(char* text, int year) {
  if (year == 0 || year >= 1946) return;
  AppendText(text, " [");
  AppendNumber(text, year);
  AppendText(text, "]");
}

}  // namespace

// "US" gives 21 x 100 + 19 = 2119. The second capital adds at most 26, so two different pairs of
// capitals cannot share a code.
int NationCode(const char letters[2]) {
  return (static_cast<unsigned char>(letters[0]) - 64) * 100 +
         (static_cast<unsigned char>(letters[1]) - 64);
}

// The range check keeps the index inside the sixteen entries: item 209 reads entry 2, NATION_FR.
uint16_t NationBitOfItem(int item) {
  if (item < ITEM_NATION_FIRST || item > ITEM_NATION_OTHER) return 0;
  return kItemBits[item - ITEM_NATION_FIRST];
}

bool UnitTypePassesNation(int typeId, uint16_t nationFilter) {
  // Comes before the lookup, so these ids pass even when no record is loaded for them;
  // BuildUnitTypeList makes its own record check for that reason.
  if (IsPseudoType(typeId)) return true;
  const UnitTypeRecord* t = UnitTypeOf(typeId);
  if (t == nullptr) return false;
  // Unit types are OPFOR or Civil by their first letter alone.
  if (t->nation[0] == 'O') return (nationFilter & NATION_OPFOR) != 0;
  if (t->nation[0] == 'Z') return (nationFilter & NATION_CIVIL) != 0;
  return (nationFilter & TableBit(NationCode(t->nation))) != 0;
}

// Weapon ids start at 1001, and the index runs up to and including g_weaponCount. Unlike unit
// types, a weapon needs both letters to match: 1516 is "OP" and 2626 is "ZZ".
bool WeaponPassesNation(int weaponId, uint16_t nationFilter) {
  const int index = weaponId - 1000;
  if (g_weapons == nullptr || index < 1 || index > g_weaponCount) return false;
  const int code = NationCode(g_weapons[index].nation);
  if (code == 1516) return (nationFilter & NATION_OPFOR) != 0;
  if (code == 2626) return (nationFilter & NATION_CIVIL) != 0;
  return (nationFilter & TableBit(code)) != 0;
}

// An unknown id leaves an empty line. The text is put together in a larger buffer and cut to the
// slot only at the end.
void UnitTypeLine(int typeId, char* out) {
  out[0] = '\0';
  const UnitTypeRecord* t = UnitTypeOf(typeId);
  if (t == nullptr) return;
  char text[512] = {};
  if (IsPseudoType(typeId)) {
    CopyText("+ ", text);
  } else {
    NationPrefix(t->nation, text);
  }
  AppendTextById(text, 1000, t->nameIndex);
  // Personnel type 1 adds the men per element, so 10 men show as " P10".
  if (t->personnelType == 1) {
    AppendText(text, " P");
    AppendNumber(text, t->personnelPerElement);
  }
  AppendYear(text, t->vintageYear);
  PutLine(text, out);
}

// Built like UnitTypeLine, with the nation letters always in front and no personnel figure.
void WeaponLine(int weaponId, char* out) {
  out[0] = '\0';
  const int index = weaponId - 1000;
  if (g_weapons == nullptr || index < 1 || index > g_weaponCount) return;
  const WeaponRecord& w = g_weapons[index];
  char text[512] = {};
  NationPrefix(w.nation, text);
  AppendTextById(text, 4000, w.nameIndex);
  AppendYear(text, w.vintageYear);
  PutLine(text, out);
}

// Writes the optional registration row first, then walks the display order. The count is zeroed at
// the start, so a failed allocation leaves an empty list.
void BuildUnitTypeList(int withRegistration, int* count, int32_t* ids, ListLine* lines) {
  *count = 0;
  // The work table is a copy of the display order, as the builders have always used one.
  int32_t* table = new (std::nothrow) int32_t[UNIT_DISPLAY_ORDER_SIZE];
  if (table == nullptr) return;
  for (int j = 0; j < UNIT_DISPLAY_ORDER_SIZE; ++j) table[j] = UNIT_DISPLAY_ORDER[j];
  const uint16_t nations = g_listFilterPrefs.nationFilter;
  // Counts the era and kind filters that are on. Nation bits stay out of it, because the nation
  // test is made separately for each type.
  int active = ((nations & ERA_WWII) != 0) + ((nations & ERA_POST_WWII) != 0);
  int otherThanArtillery = 0;
  for (int k = 0; k < KIND_FILTER_COUNT; ++k) {
    active += g_kindFilters[k] != 0;
    if (k != KIND_ARTILLERY) otherThanArtillery += g_kindFilters[k] != 0;
  }
  // The registration row belongs with artillery, so any other kind filter hides it; the nation
  // word has no say.
  if (withRegistration != 0 && otherThanArtillery == 0) {
    ids[0] = 3;
    LoadText(lines[0], 6108, 0);
    *count = 1;
  }
  // Never past the table, and never an id without a loaded record.
  const int last = g_unitTypeCount < UNIT_DISPLAY_ORDER_SIZE - 1 ? g_unitTypeCount
                                                                 : UNIT_DISPLAY_ORDER_SIZE - 1;
  // Entry 0 is the registration marker, handled above, so the loop starts at 1 and includes last.
  for (int j = 1; j <= last; ++j) {
    const int typeId = table[j];
    if (UnitTypeOf(typeId) == nullptr) continue;
    if (!UnitTypePassesNation(typeId, nations)) continue;
    // With no era or kind filter on, the second test is skipped. It takes the type's index, not
    // its id: 1005 is passed as 5.
    if (active != 0 && UnitTypeFilteredOut(typeId - 1000) != 0) continue;
    ids[*count] = typeId;
    UnitTypeLine(typeId, lines[*count]);
    ++*count;
  }
  delete[] table;
}

// Hands back no row count. CountFilteredWeapons applies the same nation test, so the filter word
// must not change between the two calls.
void BuildWeaponList(int, int32_t* ids, ListLine* lines) {
  // This table has no marker entry, so the loop runs from 0 and stops before last.
  const int last = g_weaponCount < WEAPON_DISPLAY_ORDER_SIZE ? g_weaponCount
                                                             : WEAPON_DISPLAY_ORDER_SIZE;
  int row = 0;
  for (int j = 0; j < last; ++j) {
    const int weaponId = WEAPON_DISPLAY_ORDER[j];
    if (!WeaponPassesNation(weaponId, g_listFilterPrefs.nationFilter)) continue;
    ids[row] = weaponId;
    WeaponLine(weaponId, lines[row]);
    ++row;
  }
}

void CountFilteredWeapons(int* count) {
  *count = 0;
  for (int i = 1; i <= g_weaponCount; ++i) {
    if (WeaponPassesNation(1000 + i, g_listFilterPrefs.nationFilter)) ++*count;
  }
}

bool ApplyFilterItem(int item) {
  uint16_t& nations = g_listFilterPrefs.nationFilter;
  if (item == ITEM_NATION_ALL) {
    // Sets the nation bits and leaves the era toggles as they were; "None" below likewise keeps
    // the era bits.
    nations |= ALL_NATIONS;
  } else if (item == ITEM_NATION_NONE) {
    nations &= ERA_BITS;
  } else if (uint16_t bit = NationBitOfItem(item); bit != 0) {
    nations ^= bit;
  } else if (item >= ITEM_KIND_FIRST && item < ITEM_KIND_FIRST + KIND_FILTER_COUNT) {
    const int k = item - ITEM_KIND_FIRST;
    // The new state is worked out before the array is cleared, which would lose the old one. A
    // click on a box that is off makes it the only one on; a click on the one that is on leaves
    // none.
    const uint8_t on = g_kindFilters[k] == 0 ? 1 : 0;
    std::memset(g_kindFilters, 0, sizeof g_kindFilters);
    g_kindFilters[k] = on;
  } else if (item == ITEM_ERA_WWII || item == ITEM_ERA_POST_WWII) {
    const uint16_t bit = item == ITEM_ERA_WWII ? ERA_WWII : ERA_POST_WWII;
    const uint16_t other = item == ITEM_ERA_WWII ? ERA_POST_WWII : ERA_WWII;
    // The eras exclude each other, yet both may be off. With post-WWII on (0x4000), a WWII click
    // gives 0x6000, and clearing the other bit leaves 0x2000.
    nations ^= bit;
    if ((nations & bit) != 0) nations &= static_cast<uint16_t>(~other);
  } else {
    return false;
  }
  return true;
}

// "All" and "None" have no bit and match no later test, so they fall through to 0.
int FilterItemValue(int item) {
  const uint16_t nations = g_listFilterPrefs.nationFilter;
  if (uint16_t bit = NationBitOfItem(item); bit != 0) return (nations & bit) != 0;
  if (item >= ITEM_KIND_FIRST && item < ITEM_KIND_FIRST + KIND_FILTER_COUNT)
    return g_kindFilters[item - ITEM_KIND_FIRST] != 0;
  if (item == ITEM_ERA_WWII) return (nations & ERA_WWII) != 0;
  if (item == ITEM_ERA_POST_WWII) return (nations & ERA_POST_WWII) != 0;
  return 0;
}
