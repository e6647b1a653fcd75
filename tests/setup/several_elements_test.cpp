// Whether a unit of a type may have several elements has one answer, the type's size class
// (TypeHasSeveralElements), and every rule that gives a unit its elements agrees with it for
// every type of the catalogue: an imported strength, a type change, the divide class that split
// and join read, the computer's merge of passengers. What Add Unit makes comes back whole from an
// order-of-battle file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/game_fixture.h"
#include "gamedata/record_io.h"
#include "gamedata/situation_header.h"
#include "opponent/withdrawal.h"
#include "platform/files.h"
#include "setup/oob_exchange.h"
#include "setup/unit_type_change.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTank = 1001;   // fielded with several elements
constexpr int kTruck = 1011;  // carries the passengers of the merge

class SeveralElements : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_mapRect = ShortRect{0, 0, 1000, 2000};
    g_turn = 0;
    path_ = fs::temp_directory_path() / ("korvan_several_" + std::to_string(::getpid()) + ".xls");
  }
  void TearDown() override {
    fs::remove(path_);
    GameFixture::TearDown();
  }

  std::string Export(int force) {
    FileHandle file =
        pf::OpenGameFile(pf::GamePath(path_.string()), pf::kFileWrite, pf::FileCreation::kCreate);
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(WriteOobFile(force, file), 0);
    pf::CloseGameFile(file);
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Imports the text into the force it names; the importer's error, empty when it went well.
  std::string Import(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    FileHandle file =
        pf::OpenGameFile(pf::GamePath(path_.string()), pf::kFileRead, pf::FileCreation::kExisting);
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(ReadOobMagic(file), 1);
    int force = 0;
    std::string error;
    if (ImportOobFile(file, 0, 1, &force, &error) != 0 && error.empty()) error = "refused";
    pf::CloseGameFile(file);
    return error;
  }
  static void FreeForce(int force) {
    while (UnitRecord* u = g_forces[force].units) {
      if (u->artilleryRecord != nullptr) FreeArtilleryRecord(u->artilleryRecord);
      FreeUnit(u);
    }
  }
  static std::vector<UnitRecord*> Units(int force) {
    std::vector<UnitRecord*> units;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) units.push_back(u);
    return units;
  }
  // What Add Unit makes of a typed quantity of 3.
  static int AddedQuantity(int typeId) { return TypeHasSeveralElements(typeId) ? 3 : 1; }

  fs::path path_;
};

// One row a type: the answer, and what each rule made of three elements.
TEST_F(SeveralElements, EveryRuleGivesAUnitTheElementsItsTypeAllows) {
  ASSERT_GT(g_unitTypeCount, 1000);
  // An exchange file with every type at strength 3.
  std::string file = "5021\t;first\rBlue\t;second\r;Code\r";
  for (int id = 1001; id <= 1000 + g_unitTypeCount; ++id)
    file += std::to_string(id) + "\t3\t500\t500\tN\t\t0\t0\t\r";
  file += "end\t;last\r";
  ASSERT_EQ(Import(file), "");
  const std::vector<UnitRecord*> imported = Units(FORCE_BLUE);
  ASSERT_EQ(int(imported.size()), g_unitTypeCount);

  std::vector<std::string> wrong;
  for (int id = 1001; id <= 1000 + g_unitTypeCount; ++id) {
    const bool several = TypeHasSeveralElements(id);
    const int expected = several ? 3 : 1;
    std::ostringstream row;
    row << id << (several ? " several" : " one") << ":";
    const size_t length = row.str().size();
    // The import.
    const UnitRecord* in = imported[id - 1001];
    if (in->typeId != id || in->elements != expected)
      row << " imported " << in->typeId << " x" << int(in->elements);
    // The divide class a unit of the type is made with.
    UnitRecord* made = PlaceUnit(FORCE_RED, id, 3);
    if (((made->flags2 & FLAGS2_SIZE_CLASS) != 0) != several) row << " divide class differs";
    FreeForce(FORCE_RED);
    // A tank of three changed into the type: one unit of three, or three of one.
    UnitRecord* changed = PlaceUnit(FORCE_RED, kTank, 3);
    ApplyUnitTypeChange(changed, id);
    SplitIntoSingleElements(changed);
    std::ostringstream parts;
    for (const UnitRecord* u : Units(FORCE_RED))
      parts << " " << u->typeId << "x" << int(u->elements);
    const std::string wanted = several ? " " + std::to_string(id) + "x3"
                                       : " " + std::to_string(id) + "x1 " + std::to_string(id) +
                                             "x1 " + std::to_string(id) + "x1";
    if (parts.str() != wanted) row << " changed into" << parts.str();
    FreeForce(FORCE_RED);
    // Two one-element passengers of the type in a truck of the computer's force: they merge
    // into one unit of two elements only when the type allows it.
    UnitRecord* truck = PlaceUnit(FORCE_RED, kTruck, 1);
    UnitRecord* first = PlaceUnit(FORCE_RED, id, 1);
    UnitRecord* second = PlaceUnit(FORCE_RED, id, 1);
    for (UnitRecord* p : {first, second}) {
      p->carrier = truck;
      p->carryState |= CARRY_CARRIED;
    }
    MergePassengers(truck);
    const int merged = several ? 2 : 1;
    if (first->elements != merged || second->elements != 2 - merged)
      row << " merged into x" << int(first->elements) << " and x" << int(second->elements);
    FreeForce(FORCE_RED);
    if (row.str().size() != length) wrong.push_back(row.str());
  }
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " types:" << list;
}

// A unit of every type, with the quantity Add Unit keeps of a typed 3, goes out to an exchange
// file and comes back with its elements; the file it writes then is the same.
TEST_F(SeveralElements, WhatAddUnitMakesComesBackWholeFromAnOrderOfBattleFile) {
  for (int id = 1001; id <= 1000 + g_unitTypeCount; ++id)
    ASSERT_NE(PlaceUnit(FORCE_BLUE, id, AddedQuantity(id)), nullptr) << id;
  const std::string first = Export(FORCE_BLUE);
  FreeForce(FORCE_BLUE);
  ASSERT_EQ(Import(first), "");
  std::vector<std::string> lost;
  for (const UnitRecord* u : Units(FORCE_BLUE)) {
    if (u->elements != AddedQuantity(u->typeId))
      lost.push_back(std::to_string(u->typeId) + " x" + std::to_string(AddedQuantity(u->typeId)) +
                     " came back x" + std::to_string(u->elements));
  }
  std::string list;
  for (const std::string& l : lost) list += "\n  " + l;
  EXPECT_TRUE(lost.empty()) << lost.size() << " units:" << list;
  EXPECT_EQ(Export(FORCE_BLUE), first);
}

}  // namespace
