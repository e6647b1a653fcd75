// The program's drawing of smoke clouds and blasts over a plain ground, as the main window
// would show them.
#include <gtest/gtest.h>

#include <string>

#include "combat/fire_presenter.h"
#include "combat/ui/program_presenter.h"
#include "gamedata/support_records.h"
#include "platform/ui/draw.h"
#include "platform/ui/png.h"
#include "shell/main_window.h"
#include "toolbox/ui/sprite_sheet.h"
#include "toolbox/resources.h"

namespace {

TEST(EffectsDisplayTest, SmokeCloudAndBlastPictures) {
  std::string error;
  ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
  constexpr pf::Pixel kGround = 0x00507850;
  pf::Surface surface(240, 100, kGround);
  pf::DrawContext dc(&surface);
  DeviceContext saved = g_mainWindowDC;
  g_mainWindowDC = &dc;
  FirePresenter& show = ShellFirePresenter();

  SmokeCloud cloud{};
  cloud.point = PackedPoint{50, 60};
  cloud.rect = ShortRect{20, 30, 80, 90};
  show.DrawSmokeCloud(cloud);
  // A blast 60 across at (50, 170), its rectangle cut by a map edge at h 150; the flashes invert
  // the rounded rectangle an even number of times, so only the picture stays.
  show.BlastFlash(PackedPoint{50, 170}, 60, ShortRect{20, 150, 80, 200}, 25, 7, 0);

  const std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/smoke_and_blast.png";
  EXPECT_TRUE(pf::WritePng(surface, path, &error)) << error;
  EXPECT_NE(surface.At(60, 50), kGround);   // the cloud's middle
  EXPECT_NE(surface.At(170, 50), kGround);  // the blast's middle
  EXPECT_EQ(surface.At(5, 5), kGround);
  EXPECT_EQ(surface.At(235, 95), kGround);
  EXPECT_EQ(surface.At(120, 50), kGround);  // between the two
  EXPECT_EQ(surface.At(145, 50), kGround);  // the blast's picture stops at the map edge
  EXPECT_EQ(surface.At(151, 21), kGround);  // and inside its rounded corners
  g_mainWindowDC = saved;
  FreeSpriteSheet();
  CloseProgramModule();
}

}  // namespace
