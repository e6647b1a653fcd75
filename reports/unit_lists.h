// The unit-type and weapon lists of the reference windows and the unit choice windows: the
// display order, the nation of a record, the nation filter word with its era toggles, the kind
// filters, the two list builders and the rules by which a click on a filter box changes them.
#pragma once
#include <cstdint>

// The display-order tables (generated from resources/data/display_order.txt). Entry 0 of the
// unit table is the marker kind of a target reference point (the registration row).
constexpr int UNIT_DISPLAY_ORDER_SIZE = 1029;
constexpr int WEAPON_DISPLAY_ORDER_SIZE = 310;
extern const int16_t UNIT_DISPLAY_ORDER[UNIT_DISPLAY_ORDER_SIZE];
extern const int16_t WEAPON_DISPLAY_ORDER[WEAPON_DISPLAY_ORDER_SIZE];

// Bits of the nation filter word (`g_listFilterPrefs.nationFilter`).
enum : uint16_t {
  NATION_AU_NZ = 0x0001,
  NATION_CA = 0x0002,
  NATION_GM = 0x0004,
  NATION_US = 0x0008,
  NATION_OPFOR = 0x0010,
  NATION_CIVIL = 0x0020,
  NATION_UK = 0x0040,
  NATION_NL = 0x0080,
  NATION_RU = 0x0100,
  NATION_FR = 0x0200,
  NATION_IT = 0x0400,
  NATION_JP = 0x0800,
  NATION_GENERIC = 0x1000,
  ERA_WWII = 0x2000,
  ERA_POST_WWII = 0x4000,
  NATION_OTHER = 0x8000,
};
constexpr uint16_t ALL_NATIONS = 0x9fff;
constexpr uint16_t ERA_BITS = 0x6000;

// The fourteen "List Only:" kind filters (boxes 300..313), 0 or 1 each; for the run, never saved.
constexpr int KIND_FILTER_COUNT = 14;
enum : int {
  KIND_AAA_GUN,
  KIND_AIRCRAFT,
  KIND_AMPHIBIOUS,
  KIND_APCS,
  KIND_ARTILLERY,
  KIND_ATGM,
  KIND_BOAT_SHIP,
  KIND_ENGINEER,
  KIND_INFANTRY,
  KIND_SAM,
  KIND_TANKS,
  KIND_TRACKED,
  KIND_WHEELED,
  KIND_FSC_BONUS,
};
extern uint8_t g_kindFilters[KIND_FILTER_COUNT];

// Filter items of the panels: nation boxes 207..219 and 222, "All" 220, "None" 221, the kind
// boxes 300..313, the era toggles 314 and 315.
constexpr int ITEM_NATION_FIRST = 207;
constexpr int ITEM_NATION_ALL = 220;
constexpr int ITEM_NATION_NONE = 221;
constexpr int ITEM_NATION_OTHER = 222;
constexpr int ITEM_KIND_FIRST = 300;
constexpr int ITEM_ERA_WWII = 314;
constexpr int ITEM_ERA_POST_WWII = 315;

// Each list line is a C string in a slot of this size.
constexpr int LIST_LINE_SIZE = 64;
using ListLine = char[LIST_LINE_SIZE];

// (first letter - 64) x 100 + (second letter - 64).
int NationCode(const char letters[2]);
// The nation bit of a filter box (207..219, 222), else 0.
uint16_t NationBitOfItem(int item);
// Whether a unit type (by id) or a weapon passes the nation word.
bool UnitTypePassesNation(int typeId, uint16_t nationFilter);
bool WeaponPassesNation(int weaponId, uint16_t nationFilter);

// The line of a unit type or a weapon (at most 63 characters and the terminator).
void UnitTypeLine(int typeId, char* out);
void WeaponLine(int weaponId, char* out);

// Fills ids and lines with the unit types that pass the filters, in display order; with
// withRegistration and no kind filter on but "Artillery", row 0 is the registration row (id 3).
// The arrays hold at least g_unitTypeCount + 1 rows.
void BuildUnitTypeList(int withRegistration, int* count, int32_t* ids, ListLine* lines);
// Fills ids and lines with the weapons that pass the nation filter, in display order; the arrays
// hold at least CountFilteredWeapons rows.
void BuildWeaponList(int ignored, int32_t* ids, ListLine* lines);
void CountFilteredWeapons(int* count);

// A click on a filter item: changes g_listFilterPrefs.nationFilter and g_kindFilters by the
// panels' rules. False when the item is no filter item.
bool ApplyFilterItem(int item);
// The value a filter box shows for the current filters (0 or 1; "All" and "None" show 0).
int FilterItemValue(int item);
