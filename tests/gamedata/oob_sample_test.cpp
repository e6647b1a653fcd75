// The sample's forces after set-up go out to exchange files and come back from them, on the map
// and into the deployment window, with the same units, strengths, links and places.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gamedata/record_io.h"
#include "platform/files.h"
#include "scenario_fixture.h"
#include "setup/oob_exchange.h"

namespace fs = std::filesystem;

namespace {

class OobSampleTest : public ScenarioFixture {
 protected:
  void SetUp() override {
    ScenarioFixture::SetUp();
    path_ = fs::temp_directory_path() / ("korvan_oob_sample_" + std::to_string(::getpid()) + ".xls");
  }
  void TearDown() override {
    fs::remove(path_);
    ScenarioFixture::TearDown();
  }

  // Places every unit of the force that awaits set-up inside the force's first area, as the
  // deployment window leaves them.
  static void FinishSetUp(int force) {
    const DeploymentArea& area = g_forces[force].deploymentAreas[0];
    int i = 0;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->state != UNIT_AWAITING_SETUP) continue;
      u->state = UNIT_ON_MAP;
      u->position.h = static_cast<int16_t>(area.topLeft.h + 10 + (i % 8) * 12);
      u->position.v = static_cast<int16_t>(area.topLeft.v + 10 + (i / 8) * 12);
      ++i;
    }
  }

  // A unit as the file carries it, with its strength and the unit that carries or tows it. The
  // file keeps no fixed-position state (such a unit comes back as one on the map).
  static std::string Key(const UnitRecord* u, bool withPlace, bool withState) {
    const int state = u->state == UNIT_FIXED_POSITION ? UNIT_ON_MAP : u->state;
    std::ostringstream s;
    s << u->typeId << " x" << u->elements << " facing " << int(u->facing) << " carry "
      << u->carryState;
    if (withState) s << " state " << state;
    if (withPlace) s << " at " << u->position.h << "," << u->position.v;
    if (u->carrier != nullptr) s << " in [" << Key(u->carrier, withPlace, withState) << "]";
    if (u->tower != nullptr) s << " towed by [" << Key(u->tower, withPlace, withState) << "]";
    return s.str();
  }
  static std::vector<std::string> Keys(int force, bool withPlace, bool withState) {
    std::vector<std::string> keys;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      keys.push_back(Key(u, withPlace, withState));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  static void FreeUnits(int force) {
    while (UnitRecord* u = g_forces[force].units) {
      if (u->artilleryRecord != nullptr) FreeArtilleryRecord(u->artilleryRecord);
      FreeUnit(u);
    }
  }

  void Export(int force) {
    FileHandle file = pf::OpenGameFile(pf::GamePath(path_.string()), pf::kFileWrite,
                                       pf::FileCreation::kCreate);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WriteOobFile(force, file), 0);
    pf::CloseGameFile(file);
  }
  int Import(int toDeployment, int* force, std::string* error) {
    FileHandle file = pf::OpenGameFile(pf::GamePath(path_.string()), pf::kFileRead,
                                       pf::FileCreation::kExisting);
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(ReadOobMagic(file), 1);
    const int result = ImportOobFile(file, toDeployment, 1, force, error);
    pf::CloseGameFile(file);
    return result;
  }

  fs::path path_;
};

TEST_F(OobSampleTest, EachForceComesBackFromItsOwnExport) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  for (int f : {FORCE_BLUE, FORCE_RED}) FinishSetUp(f);
  for (int f : {FORCE_BLUE, FORCE_RED}) {
    SCOPED_TRACE(f);
    bool waitingOffMap = false, several = false;
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      waitingOffMap |= u->state == UNIT_OFF_MAP && u->carrier == nullptr && u->tower == nullptr;
      several |= u->elements > 1;
    }
    EXPECT_TRUE(waitingOffMap) << "the sample keeps a reserve off the map";
    EXPECT_TRUE(several) << "the sample fields units of several elements";
    const std::vector<std::string> before = Keys(f, true, true);
    const std::vector<std::string> beforeUnplaced = Keys(f, false, false);
    ASSERT_NO_FATAL_FAILURE(Export(f));

    FreeUnits(f);
    int force = 0;
    std::string error;
    ASSERT_EQ(Import(0, &force, &error), 0) << error;
    EXPECT_EQ(force, f);
    EXPECT_EQ(Keys(f, true, true), before) << "on the map";

    // Into the deployment window every unit that is not a load waits there; the loads ride and
    // hang on as before.
    FreeUnits(f);
    ASSERT_EQ(Import(1, &force, &error), 0) << error;
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      const bool load = u->carrier != nullptr || u->tower != nullptr;
      EXPECT_EQ(u->state, load ? UNIT_OFF_MAP : UNIT_AWAITING_SETUP) << Key(u, true, true);
    }
    EXPECT_EQ(Keys(f, false, false), beforeUnplaced);
  }
}

}  // namespace
