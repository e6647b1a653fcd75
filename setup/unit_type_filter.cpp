/*
 * Tests a unit type against the active kind filters and then the era toggles, and reports whether
 * the lists should leave it out. The tests are phrased as failures: a type must satisfy every
 * active filter, and the first one it fails settles the answer. A few type ids take a separate
 * branch before the general tests. Filters and toggles are read from globals on each call, so a
 * change takes effect at the next call.
 */
#include "setup/unit_type_filter.h"

#include "gamedata/preferences.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "reports/unit_lists.h"

namespace {

bool IsEngineerType(const UnitTypeRecord& t) {
  if ((t.classFlags2 & (CLASS2_CLEARS_MINES | CLASS2_DISARMS_BOMBS)) != 0) return true;
  if ((t.typeFlags6 & (TYPE6_MINE_CLEARING_VEHICLE | TYPE6_ATTACHMENT_CLASS)) != 0) return true;
  // Bridge layers, mine dispensers and the smoke generator.
  static constexpr int kIds[] = {1363, 1366, 1396, 1724, 1993, 2000, 1371,
                                 1372, 1485, 1489, 1490, 1398, 1369};
  // Reached only when neither flag word marks the type, so these ids are additions to the flags.
  for (int id : kIds) {
    if (t.typeId == id) return true;
  }
  return false;
}

// Whether the type fails the kind filter k.
bool FailsKind(const UnitTypeRecord& t, int k) {
  const uint16_t c = t.classFlags;
  const bool nearWater = (t.typeFlags5 & TYPE5_NEAR_WATER) != 0;
  switch (k) {
    case KIND_AAA_GUN: return (t.typeFlags7 & TYPE7_AIR_DEFENCE_SYSTEM) == 0;
    case KIND_AIRCRAFT: return (c & CLASS_AIRCRAFT) == 0;
    case KIND_AMPHIBIOUS: return (t.typeFlags5 & TYPE5_AMPHIBIOUS) == 0 || nearWater;
    case KIND_APCS:
      // A carrier passes only with a non-zero first armour value, and never as a watercraft or
      // near-water type.
      return (c & CLASS_CARRIER) == 0 || t.armour[0] == 0 || (c & CLASS_WATERCRAFT) != 0 ||
             nearWater;
    case KIND_ARTILLERY: return (c & CLASS_INDIRECT_FIRE) == 0;
    case KIND_ATGM: return (c & CLASS_ATGM) == 0;
    case KIND_BOAT_SHIP: return (c & CLASS_WATERCRAFT) == 0;
    case KIND_ENGINEER: return !IsEngineerType(t);
    case KIND_INFANTRY: return (c & CLASS_INFANTRY) == 0;
    case KIND_SAM: return (c & CLASS_AIR_DEFENCE) == 0 || (c & CLASS_AIRCRAFT) != 0;
    case KIND_TANKS: return (c & CLASS_TANK) == 0;
    case KIND_TRACKED: return (c & CLASS_TRACKED) == 0;
    case KIND_WHEELED: return (c & CLASS_WHEELED) == 0;
    case KIND_FSC_BONUS: return (t.typeFlags6 & TYPE6_ARTILLERY_DIRECTION) == 0;
    // A kind without a case rejects nothing.
    default: return false;
  }
}

}  // namespace

int UnitTypeFilteredOut(int typeIndex) {
  const UnitTypeRecord* t = UnitTypeOf(1000 + typeIndex);
  if (t == nullptr) return 1;
  const int id = t->typeId;
  // The attachments and the logistics package answer only to kind filters other than Engineer.
  if (id == 1256 || id == 1257 || id == 1258 || id == 1491) {
    // With Engineer alone active these ids stay listed. Both returns come before the era tests, so
    // the toggles never hide them.
    for (int k = 0; k < KIND_FILTER_COUNT; ++k) {
      if (k != KIND_ENGINEER && g_kindFilters[k] != 0) return 1;
    }
    return 0;
  }
  for (int k = 0; k < KIND_FILTER_COUNT; ++k) {
    if (g_kindFilters[k] != 0 && FailsKind(*t, k)) return 1;
  }
  const uint16_t nations = g_listFilterPrefs.nationFilter;
  const int year = t->vintageYear;
  // 1945 passes the first toggle and fails the second, and 1946 does the reverse. A year of 0
  // fails the first and passes the second.
  if ((nations & ERA_WWII) != 0 && (year <= 0 || year > 1945)) return 1;
  if ((nations & ERA_POST_WWII) != 0 && year >= 1 && year <= 1945) return 1;
  return 0;
}
