// The korvanmap program as built: it links none of the game's phases, and its Help menu hands
// the shipped guide's exact path to the desktop's opener.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "map_tool_fixture.h"

namespace {

using namespace maptool_test;

TEST(KorvanmapProgramTest, HoldsNoneOfTheGamesPhases) {
  const fs::path program = fs::path(KORVAN_BINARY_DIR) / "bin" / "korvanmap";
  ASSERT_TRUE(fs::exists(program));
  const std::vector<std::uint8_t> bytes = ReadBytes(program);
  const std::string_view image(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ASSERT_NE(image.find("MapToolMain"), std::string_view::npos);  // the symbols are there to see
  // The game's menu routing and network idle come only through the game's dialog routing, which
  // the editor replaces with its own.
  for (const char* name : {"RunOrdersPhase", "RunCombatPhase", "NetReceiveMessage",
                           "DispatchMenuCommand", "TransportIdle"})
    EXPECT_EQ(image.find(name), std::string_view::npos) << name;
}

class MapToolGuideTest : public MapToolTest {};

TEST_F(MapToolGuideTest, HelpOpensTheShippedGuide) {
  // A stand-in opener on the PATH writes down what it was asked to open.
  const fs::path bin = dir_ / "opener";
  fs::create_directories(bin);
  const fs::path log = dir_ / "opened.txt";
  {
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << log.string() << ".tmp' && mv '" << log.string()
           << ".tmp' '" << log.string() << "'\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  pf::SetProgramPath(pf::GamePath((fs::path(KORVAN_BINARY_DIR) / "bin" / "korvanmap").string()));

  Command(402);  // About: no action
  Command(401);  // Guide - User...
  Drain();
  for (int i = 0; i < 500 && !fs::exists(log); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  setenv("PATH", oldPath.c_str(), 1);
  pf::SetProgramPath("");
  ASSERT_TRUE(fs::exists(log));
  const std::vector<std::uint8_t> opened = ReadBytes(log);
  const fs::path guide = fs::path(KORVAN_BINARY_DIR) / "bin" / "Guide - Map Tool.pdf";
  EXPECT_EQ(std::string(opened.begin(), opened.end()), guide.string());
  ASSERT_TRUE(fs::exists(guide));
  const std::vector<std::uint8_t> pdf = ReadBytes(guide);
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
}

}  // namespace
