/*
 * Checks resource lookup by type and id in the program module and in a scenario module, and by
 * position within a module. The program module is opened and closed through toolbox calls, while
 * the scenario is loaded by the test and lent through a global pointer. Lookups that find nothing,
 * or have no module, must give an empty result.
 */
#include "toolbox/resources.h"

#include <gtest/gtest.h>

#include "gamedata/scenario_module.h"
#include "platform/files.h"

namespace {

const std::string kTestModule = std::string(KORVAN_BINARY_DIR) + "/test/modules/test_module.sce";

TEST(Resources, ProgramAndScenarioLookups) {
  std::string error;
  ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
  ResourceData wave = LoadProgramResource("WAVE", 3009);
  ASSERT_TRUE(wave);
  EXPECT_GT(wave.size, 44u);
  EXPECT_FALSE(LoadProgramResource("WAVE", 3010));
  EXPECT_FALSE(OpenProgramModule(&error, kTestModule + ".missing"));
  EXPECT_TRUE(LoadProgramResource("WAVE", 3009));  // a failed open keeps the module
  CloseProgramModule();
  EXPECT_FALSE(LoadProgramResource("WAVE", 3009));

  auto scenario = pf::PeModule::FromFile(kTestModule, &error);
  ASSERT_TRUE(scenario) << error;
  EXPECT_FALSE(GetScenarioResource("UNIT", 10));  // no scenario loaded
  g_scenarioModule = scenario.get();
  ResourceData unit = GetScenarioResource("UNIT", 10);
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit.size, 10u);
  EXPECT_FALSE(GetScenarioResource("UNIT", 11));
  // The global only borrows the module that the local variable owns, so it is cleared before that
  // owner goes out of scope.
  g_scenarioModule = nullptr;
}

TEST(Resources, CountingAndIndexedAccess) {
  std::string error;
  auto m = pf::PeModule::FromFile(kTestModule, &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(CountResources(m.get(), "UNIT"), 3);
  EXPECT_EQ(CountResources(m.get(), "SCN1"), 0);
  EXPECT_EQ(CountResources(nullptr, "UNIT"), 0);

  // Indexes count from 1. Those outside 1 to 3 give no data and set the id to 0; starting id at -1
  // shows that it was written.
  struct Case {
    int index, id;
  } cases[] = {{1, 10}, {2, 20}, {3, 30}, {4, 0}, {0, 0}, {-1, 0}};
  for (const Case& c : cases) {
    int id = -1;
    ResourceData d = GetIndResource(m.get(), "UNIT", c.index, &id);
    EXPECT_EQ(bool(d), c.id != 0) << c.index;
    EXPECT_EQ(id, c.id) << c.index;
  }
  int id = -1;
  EXPECT_FALSE(GetIndResource(nullptr, "UNIT", 1, &id));
  EXPECT_EQ(id, 0);
  EXPECT_TRUE(LoadModuleResource(m.get(), "wpnn", 7));
  EXPECT_FALSE(LoadModuleResource(nullptr, "WPNN", 7));
}

TEST(Resources, ProgramModuleBesideTheExecutable) {
  // The module is looked up in the program folder.
  std::string folder = pf::GamePath(std::string(KORVAN_BINARY_DIR) + "/apps/");
  pf::SetProgramPath(folder + "korvan4");
  std::string error;
  EXPECT_TRUE(OpenProgramModule(&error)) << error;
  EXPECT_TRUE(LoadProgramResource("WAVE", 26041));
  CloseProgramModule();
  // Clears the program path so that it does not carry over into later tests.
  pf::SetProgramPath("");
}

}  // namespace
