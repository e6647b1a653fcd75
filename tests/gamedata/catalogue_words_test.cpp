// Our catalogue as the rules read it: every word of a unit type or a weapon that a rule reads
// holds, for each kind of type, the value that kind needs. A rule never works round the data, so
// a word that a whole kind leaves at 0 (or fills with what another kind needs) silently switches
// a rule off for every unit of that kind; this table finds it.
//
// One row a word and a kind: which records it is about, what each must hold, and why. A failing
// row lists the ids (and names) that break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "reports/unit_data_lines.h"
#include "reports/unit_lists.h"
#include "setup/unit_type_change.h"

namespace {

using CatalogueWords = GameFixture;

struct TypeRow {
  const char* word;  // the field a rule reads
  const char* kind;  // the types the row is about, and what they must hold
  std::function<bool(const UnitTypeRecord&)> applies;
  std::function<bool(const UnitTypeRecord&)> holds;
};

struct WeaponRow {
  const char* word;
  const char* kind;
  std::function<bool(const WeaponRecord&)> applies;
  std::function<bool(const WeaponRecord&)> holds;
};

std::string TypeName(const UnitTypeRecord& t) {
  std::string name;
  g_programModule->LoadString(1000 + t.nameIndex, &name);
  return name;
}

std::string WeaponName(const WeaponRecord& w) {
  std::string name;
  g_programModule->LoadString(4000 + w.nameIndex, &name);
  return name;
}

// ---- Rows ----------------------------------------------------------------------------------
// Each group of words has its own list, so that the rows of one topic stay together.

// Size class and split code: who may split, join and be imported with several elements.
//
// Add Unit fields a type of the ground or a helicopter with up to 15 elements, as a scenario
// may; an import gives a type of size class 0 one element, and a unit of class 0 may neither
// split nor join. Items and the attachment and package types are one thing a unit. Classes 1
// and 2 act alike; 3 also marks a unit of seven elements or more (five for indirect fire) with
// the bar of a company or battery, which only the batteries mean.
void AddSizeRows(std::vector<TypeRow>& rows) {
  const auto oneThing = [](const UnitTypeRecord& t) {
    return (t.classFlags & CLASS_ITEM) != 0 || IsAttachmentOrPackage(t.typeId);
  };
  const auto several = [=](const UnitTypeRecord& t) {
    return TypeHasSeveralElements(t.typeId) && !oneThing(t);
  };
  const auto classless = [](const UnitTypeRecord& t) { return t.sizeClass == 0; };
  rows.push_back({"sizeClass", "a type fielded with several elements: class 1, 2 or 3", several,
                  [](const UnitTypeRecord& t) { return t.sizeClass >= 1 && t.sizeClass <= 3; }});
  rows.push_back(
      {"sizeClass", "items, attachments and the logistics package: class 0", oneThing, classless});
  rows.push_back({"sizeClass",
                  "a type Add Unit fields as one element (aircraft, UAVs that are not "
                  "helicopters): class 0, so that an import gives it one element too",
                  [](const UnitTypeRecord& t) { return !TypeHasSeveralElements(t.typeId); },
                  classless});
  rows.push_back({"sizeClass", "class 3, the battery's mark: the indirect-fire types and no other",
                  [=](const UnitTypeRecord& t) {
                    return t.sizeClass == 3 ||
                           (several(t) && (t.classFlags & CLASS_INDIRECT_FIRE) != 0);
                  },
                  [](const UnitTypeRecord& t) {
                    return t.sizeClass == 3 && (t.classFlags & CLASS_INDIRECT_FIRE) != 0;
                  }});
  rows.push_back({"splitCode", "every type: a part size code 0..3 (1, 2, 3 or 5 elements)",
                  [](const UnitTypeRecord&) { return true; },
                  [](const UnitTypeRecord& t) { return t.splitCode <= 3; }});
  rows.push_back({"splitCode",
                  "a type divided in parts of two or more: a size class, and no landing craft "
                  "(which never join again)",
                  [](const UnitTypeRecord& t) { return t.splitCode != 0; },
                  [](const UnitTypeRecord& t) {
                    return t.sizeClass != 0 && (t.classFlags & CLASS_WATERCRAFT) == 0;
                  }});
}

// Indirect fire: an on-map battery's tube, its rounds and its artillery weapon key.
void AddTubeRows(std::vector<TypeRow>&) {}
void AddTubeWeaponRows(std::vector<WeaponRow>&) {}

// Towing, carrying and lifting: towable, tow and lift capacity, holds and the carrier bits.
void AddTowAndLiftRows(std::vector<TypeRow>&) {}

// Engineers: who clears mines and works obstacles.
void AddEngineerRows(std::vector<TypeRow>&) {}

// Weapons' ranges and the sounds of their shots.
void AddRangeAndSoundRows(std::vector<WeaponRow>&) {}

// Every other word a rule reads.

const WeaponRecord* SlotWeapon(const UnitTypeRecord& t, int slot) {
  const int index = t.slots[slot].weaponIndex;
  return index >= 1 && index <= g_weaponCount ? &g_weapons[index] : nullptr;
}

bool CarriesWeapon(const UnitTypeRecord& t, uint16_t flags) {
  for (int s = 0; s < 5; ++s) {
    const WeaponRecord* w = SlotWeapon(t, s);
    if (w != nullptr && (w->weaponFlags & flags) != 0) return true;
  }
  return false;
}

bool Armed(const UnitTypeRecord& t) {
  for (const WeaponSlotData& slot : t.slots) {
    if (slot.weaponIndex != 0) return true;
  }
  return false;
}

bool Has(uint16_t word, uint16_t bits) {
  return (word & bits) != 0;
}

void AddOtherTypeRows(std::vector<TypeRow>& rows) {
  const auto every = [](const UnitTypeRecord&) { return true; };
  // The lists, reports, titles and exchange files show the name; a type whose nation no box of
  // the lists knows is never listed (Add Unit, the Data Base).
  rows.push_back({"nameIndex", "every type: a name", every,
                  [](const UnitTypeRecord& t) { return !TypeName(t).empty(); }});
  rows.push_back(
      {"nation", "every type: a nation the lists' boxes show", every,
       [](const UnitTypeRecord& t) { return UnitTypePassesNation(t.typeId, ALL_NATIONS); }});
  // Victory: a unit lost or gone counts its elements' value; wrecks, casualties, items and
  // other things that are not hostile count nothing.
  rows.push_back({"valuePerElement", "a hostile type: a value; a thing that is not hostile: none",
                  every, [](const UnitTypeRecord& t) {
                    return Has(t.typeFlags7, TYPE7_NOT_HOSTILE) ? t.valuePerElement == 0
                                                                : t.valuePerElement > 0;
                  }});
  // Dismounted troops lose persons, and their elements follow the persons left.
  rows.push_back({"personnelType",
                  "dismounted troops (class 0x2000) and they alone: losses by persons", every,
                  [](const UnitTypeRecord& t) {
                    return Has(t.classFlags, CLASS_INFANTRY) == (t.personnelType == 1);
                  }});
  rows.push_back({"personnelPerElement", "dismounted troops: persons in each element",
                  [](const UnitTypeRecord& t) { return t.personnelType == 1; },
                  [](const UnitTypeRecord& t) { return t.personnelPerElement >= 1; }});
  rows.push_back({"troopCapacity", "a personnel carrier (class 0x0004): room for troops",
                  [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_CARRIER); },
                  [](const UnitTypeRecord& t) { return t.troopCapacity > 0; }});
  rows.push_back({"classFlags", "every type: of the ground or an aircraft, not both", every,
                  [](const UnitTypeRecord& t) {
                    return Has(t.classFlags, CLASS_GROUND) != Has(t.classFlags, CLASS_AIRCRAFT);
                  }});
  rows.push_back(
      {"classFlags", "a helicopter or UAV: an aircraft",
       [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_HELICOPTER | CLASS_UAV); },
       [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_AIRCRAFT); }});
  // The OPFOR warhead swap and the computer's missile teams read slot 0 of a missile unit (the
  // launcher of two missiles keeps its air-defence one there and shares its rounds).
  rows.push_back({"classFlags", "an anti-tank missile unit (0x0008): a guided missile in slot 0",
                  [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_ATGM); },
                  [](const UnitTypeRecord& t) {
                    const WeaponRecord* w = SlotWeapon(t, 0);
                    return w != nullptr && Has(w->weaponFlags, WEAPON_GUIDED_MISSILE);
                  }});
  // A single-shot weapon fires by the sniper's rules, which the recon class's spotting and
  // concealment go with.
  rows.push_back({"classFlags", "a type with a single-shot weapon: recon (0x0001)",
                  [](const UnitTypeRecord& t) { return CarriesWeapon(t, WEAPON_SINGLE_SHOT); },
                  [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_RECON); }});
  // A type without the bit neither fires in the direct-fire segment nor observes for artillery.
  rows.push_back(
      {"typeFlags7 (fires or observes)",
       "an armed type, and an observer (artillery direction, laser, UAV)",
       [](const UnitTypeRecord& t) {
         return Armed(t) || Has(t.typeFlags6, TYPE6_ARTILLERY_DIRECTION | TYPE6_LASER_DESIGNATOR) ||
                Has(t.classFlags, CLASS_UAV);
       },
       [](const UnitTypeRecord& t) { return Has(t.typeFlags7, TYPE7_FIRES_OR_OBSERVES); }});
  rows.push_back({"typeFlags5 (OPFOR equipment)",
                  "the OPFOR nation's types and no other: what the OPFOR preferences change",
                  [](const UnitTypeRecord& t) {
                    return t.nation[0] == 'O' || Has(t.typeFlags5, TYPE5_OPFOR_EQUIPMENT);
                  },
                  [](const UnitTypeRecord& t) {
                    return t.nation[0] == 'O' && t.nation[1] == 'P' &&
                           Has(t.typeFlags5, TYPE5_OPFOR_EQUIPMENT);
                  }});
  // The bit lets a unit fire its air-defence weapons at strike aircraft and a team fire them
  // from its carrier; on a type without such a weapon it claims what the unit cannot do.
  rows.push_back({"typeFlags5 (carries air-defence weapons)",
                  "a type with an air-defence weapon and no other",
                  [](const UnitTypeRecord& t) {
                    return CarriesWeapon(t, WEAPON_AIR_DEFENCE) ||
                           Has(t.typeFlags5, TYPE5_CARRIES_AIR_DEFENCE);
                  },
                  [](const UnitTypeRecord& t) {
                    return CarriesWeapon(t, WEAPON_AIR_DEFENCE) &&
                           Has(t.typeFlags5, TYPE5_CARRIES_AIR_DEFENCE) &&
                           Has(t.classFlags, CLASS_AIR_DEFENCE);
                  }});
  rows.push_back({"waterSpeed", "an amphibious type or a watercraft: a speed in water",
                  [](const UnitTypeRecord& t) {
                    return Has(t.typeFlags5, TYPE5_AMPHIBIOUS) ||
                           Has(t.classFlags, CLASS_WATERCRAFT);
                  },
                  [](const UnitTypeRecord& t) { return t.waterSpeed > 0; }});
  rows.push_back({"wreckKind", "a vehicle that moves under its own power: a wreck",
                  [](const UnitTypeRecord& t) {
                    return Has(t.classFlags, CLASS_TRACKED | CLASS_WHEELED) && t.speed > 0;
                  },
                  [](const UnitTypeRecord& t) { return t.wreckKind != 0; }});
  rows.push_back(
      {"airDefenceExposure", "a helicopter or UAV: the kill chance air defence reads",
       [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_HELICOPTER | CLASS_UAV); },
       [](const UnitTypeRecord& t) {
         return t.airDefenceExposure > 0 && t.airDefenceExposure <= 100;
       }});
  rows.push_back({"vehicleClass", "every type: a row 0..5 of the vehicle damage tables, or 99",
                  every, [](const UnitTypeRecord& t) {
                    return (t.vehicleClass >= 0 && t.vehicleClass <= 5) || t.vehicleClass == 99;
                  }});
  rows.push_back({"slots", "every armed slot: a weapon of the table, rounds, a reload time", Armed,
                  [](const UnitTypeRecord& t) {
                    for (int s = 0; s < 5; ++s) {
                      if (t.slots[s].weaponIndex == 0) continue;
                      const WeaponRecord* w = SlotWeapon(t, s);
                      if (w == nullptr || t.reloadSeconds[s] <= 0 ||
                          t.slots[s].roundsPerElement < std::max<int>(1, w->roundsPerShot))
                        return false;
                    }
                    return true;
                  }});
  // A slot fires at a target seen only through a thermal sight when the unit has the sight and
  // the slot its thermal bit; the bit without the sight does nothing.
  rows.push_back({"typeFlags6 (slot uses the thermal sight)", "a type with a thermal sight",
                  [](const UnitTypeRecord& t) { return ((t.typeFlags6 >> 3) & 0x1F) != 0; },
                  [](const UnitTypeRecord& t) { return Has(t.typeFlags5, TYPE5_THERMAL_SIGHT); }});
  rows.push_back({"magazineSize", "a magazine: on a weapon in slot 0, at most 255 shots",
                  [](const UnitTypeRecord& t) { return t.magazineSize != 0; },
                  [](const UnitTypeRecord& t) {
                    return t.slots[0].weaponIndex != 0 && t.magazineSize > 0 &&
                           t.magazineSize <= 255;
                  }});
}

bool NameStartsWithAny(const std::string& name, std::initializer_list<const char*> kinds) {
  for (const char* k : kinds) {
    if (name.rfind(k, 0) == 0) return true;
  }
  return false;
}

void AddOtherWeaponRows(std::vector<WeaponRow>& rows) {
  const auto every = [](const WeaponRecord&) { return true; };
  rows.push_back({"nameIndex", "every weapon: a name", every,
                  [](const WeaponRecord& w) { return !WeaponName(w).empty(); }});
  rows.push_back({"nation", "every weapon: a nation the lists' boxes show", every,
                  [](const WeaponRecord& w) { return WeaponPassesNation(w.id, ALL_NATIONS); }});
  // A shot spends its rounds per shot; a weapon that spends none never runs dry.
  rows.push_back({"roundsPerShot", "every weapon: at least one round a shot", every,
                  [](const WeaponRecord& w) { return w.roundsPerShot >= 1; }});
  // Resupply buys rounds at the weapon's price in supply points per 100 rounds, a signed word:
  // a price past its reach comes out negative and pays the buyer.
  rows.push_back({"word64 (resupply price)", "every weapon: a price of 0 or more", every,
                  [](const WeaponRecord& w) { return w.word64 >= 0; }});
  rows.push_back({"minRange", "every weapon: a minimum below its maximum", every,
                  [](const WeaponRecord& w) { return double(w.minRangeSq) < w.maxRangeSq; }});
  // A hit on dismounted troops wounds by the casualty thresholds: a weapon that may engage them
  // (infantry modifier not 99) with none only pins them. A single-shot weapon takes one man a hit.
  rows.push_back({"casualtyThresholds",
                  "a weapon that may engage dismounted troops and is not single-shot: a threshold",
                  [](const WeaponRecord& w) {
                    return w.infantryModifier != 99 && !Has(w.weaponFlags, WEAPON_SINGLE_SHOT);
                  },
                  [](const WeaponRecord& w) {
                    for (int i = 0; i < 8; ++i) {
                      if (w.casualtyThresholds[i] != 0) return true;
                    }
                    return false;
                  }});
  // The hit chance and penetration are read between rows of rising range; a row that does not
  // rise past the one before it is never reached.
  rows.push_back({"rangeTable", "every weapon: rows of rising range, unused rows left empty", every,
                  [](const WeaponRecord& w) {
                    int last = 0;
                    bool ended = false;
                    for (const RangeRow& r : w.rangeTable) {
                      if (r.range == 0 && r.hitPercent == 0 && r.penetration == 0) {
                        ended = true;
                        continue;
                      }
                      if (ended || r.range <= last) return false;
                      last = r.range;
                    }
                    return true;
                  }});
  // A weapon's hit and kill chance against an aircraft in the air come from its air-defence
  // profile alone; without one it never fires at aircraft. Ground fire at a strike aircraft
  // uses only the weapons that are not air-defence weapons, and a helicopter is the target of
  // whatever a unit turns on it: the catalogue names those weapons by their kind.
  rows.push_back({"aawp", "an air-defence weapon (flag 0x0400): a profile",
                  [](const WeaponRecord& w) { return (w.weaponFlags & WEAPON_AIR_DEFENCE) != 0; },
                  [](const WeaponRecord& w) { return w.aawp != nullptr; }});
  rows.push_back({"aawp",
                  "rifles, machine guns, cannon, tank guns, recoilless rifles, anti-tank "
                  "missiles, aircraft and helicopter cannon: the profile of their kind against "
                  "aircraft",
                  [](const WeaponRecord& w) {
                    constexpr uint16_t kNever =
                        WEAPON_AIR_DEFENCE | WEAPON_ARTILLERY_AREA | WEAPON_SINGLE_SHOT;
                    return (w.weaponFlags & kNever) == 0 &&
                           NameStartsWithAny(WeaponName(w),
                                             {"Rifle ", "Carbine ", "MG ", "HMG ", "Autocannon ",
                                              "Chain Gun ", "Cannon ", "Gun ", "RCL ", "ATGM ",
                                              "Aircraft Cannon ", "Helicopter Cannon "});
                  },
                  [](const WeaponRecord& w) { return w.aawp != nullptr; }});
  rows.push_back({"aawp", "a profile that is a guided missile's exactly for a guided missile",
                  [](const WeaponRecord& w) { return w.aawp != nullptr; },
                  [](const WeaponRecord& w) {
                    const bool guidedProfile = w.aawp->modifiers[3] == 1;
                    return guidedProfile == ((w.weaponFlags & WEAPON_GUIDED_MISSILE) != 0);
                  }});
  rows.push_back({"aawp", "the profile named reaches out and hits in some range band",
                  [](const WeaponRecord& w) { return w.aawp != nullptr; },
                  [](const WeaponRecord& w) {
                    int best = 0;
                    for (uint8_t b : w.aawp->bandHitPercent) best = std::max(best, int(b));
                    return w.aawp->maxRangeSq > 0 && best > 0;
                  }});
}

std::vector<TypeRow> TypeRows() {
  std::vector<TypeRow> rows;
  AddSizeRows(rows);
  AddTubeRows(rows);
  AddTowAndLiftRows(rows);
  AddEngineerRows(rows);
  AddOtherTypeRows(rows);
  return rows;
}

std::vector<WeaponRow> WeaponRows() {
  std::vector<WeaponRow> rows;
  AddTubeWeaponRows(rows);
  AddRangeAndSoundRows(rows);
  AddOtherWeaponRows(rows);
  return rows;
}

// ---- The check -----------------------------------------------------------------------------

template <typename Row, typename Record, typename Name>
void CheckRows(const std::vector<Row>& rows, const Record* table, int count, int firstId,
               Name name) {
  for (const Row& row : rows) {
    std::string failures;
    int failed = 0, applied = 0;
    for (int i = 1; i <= count; ++i) {
      const Record& r = table[i];
      if (!row.applies(r)) continue;
      ++applied;
      if (row.holds(r)) continue;
      if (++failed <= 40) failures += "\n  " + std::to_string(firstId + i) + " " + name(r);
    }
    EXPECT_GT(applied, 0) << row.word << " (" << row.kind << "): the row applies to nothing";
    EXPECT_EQ(failed, 0) << row.word << " (" << row.kind << "): " << failed
                         << " records fail:" << failures;
  }
}

TEST_F(CatalogueWords, EveryTypeHoldsWhatTheRulesReadOfItsKind) {
  CheckRows(TypeRows(), g_unitTypes, g_unitTypeCount, 1000, TypeName);
}

TEST_F(CatalogueWords, EveryWeaponHoldsWhatTheRulesReadOfItsKind) {
  CheckRows(WeaponRows(), g_weapons, g_weaponCount, 1000, WeaponName);
}

}  // namespace
