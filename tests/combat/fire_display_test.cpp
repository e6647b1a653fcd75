// The program's fire drawing: the muzzle flash of every direction, the burst frames and the
// inverting fire line, drawn over a plain ground as the main window would show them.
#include <gtest/gtest.h>

#include <string>

#include "combat/fire_presenter.h"
#include "combat/ui/program_presenter.h"
#include "platform/ui/draw.h"
#include "platform/ui/png.h"
#include "shell/main_window.h"
#include "toolbox/ui/sprite_sheet.h"
#include "toolbox/resources.h"

namespace {

TEST(FireDisplayTest, FlashesBurstsAndTheFireLine) {
  std::string error;
  ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
  pf::Surface surface(360, 130, 0x00507850);  // a green ground
  pf::DrawContext dc(&surface);
  DeviceContext saved = g_mainWindowDC;
  g_mainWindowDC = &dc;
  FirePresenter& show = ShellFirePresenter();
  for (int s = 0; s < 8; ++s) show.MuzzleFlash(s, PackedPoint{25, int16_t(22 + 40 * s)});
  for (int f = 0; f < 6; ++f) {
    show.BurstFrame(0, f, PackedPoint{65, int16_t(22 + 40 * f)}, 0, 0);
    show.BurstFrame(1, f, PackedPoint{100, int16_t(22 + 40 * f)}, 0, 0);
  }
  const pf::Pixel before = surface.At(180, 120);
  show.FireLine(PackedPoint{120, 10}, PackedPoint{120, 350});
  EXPECT_NE(surface.At(180, 120), before);
  const std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/fire_display.png";
  EXPECT_TRUE(pf::WritePng(surface, path, &error)) << error;
  show.FireLine(PackedPoint{120, 10}, PackedPoint{120, 350});  // drawn twice: gone
  EXPECT_EQ(surface.At(180, 120), before);
  // The flashes and bursts left the ground between their pictures alone.
  EXPECT_EQ(surface.At(355, 5), 0x00507850u);
  g_mainWindowDC = saved;
  FreeSpriteSheet();
  CloseProgramModule();
}

}  // namespace
