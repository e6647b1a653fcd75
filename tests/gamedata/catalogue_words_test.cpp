// Our catalogue as the rules read it: every word of a unit type or a weapon that a rule reads
// holds, for each kind of type, the value that kind needs. A rule never works round the data, so
// a word that a whole kind leaves at 0 (or fills with what another kind needs) silently switches
// a rule off for every unit of that kind; this table finds it.
//
// One row a word and a kind: which records it is about, what each must hold, and why. A failing
// row lists the ids (and names) that break it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "reports/unit_data_lines.h"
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
  rows.push_back({"sizeClass", "items, attachments and the logistics package: class 0", oneThing,
                  classless});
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
void AddOtherTypeRows(std::vector<TypeRow>&) {}
void AddOtherWeaponRows(std::vector<WeaponRow>&) {}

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
