// The program's salvo drawing: the six frames of a shell burst and of a smoke shell, and a
// whole salvo laid out in its sheaf, drawn over a plain ground as the main window shows them.
#include <gtest/gtest.h>

#include <string>

#include "combat/fire_presenter.h"
#include "combat/ui/program_presenter.h"
#include "combat/salvo_effects.h"
#include "platform/ui/draw.h"
#include "platform/ui/png.h"
#include "shell/main_window.h"
#include "toolbox/ui/sprite_sheet.h"
#include "toolbox/resources.h"

namespace {

constexpr pf::Pixel kGround = 0x00507850;

TEST(SalvoDisplayTest, BurstFramesAndASalvoInItsSheaf) {
  std::string error;
  ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
  pf::Surface surface(260, 150, kGround);
  pf::DrawContext dc(&surface);
  DeviceContext saved = g_mainWindowDC;
  g_mainWindowDC = &dc;
  FirePresenter& show = ShellFirePresenter();
  for (int f = 0; f < 6; ++f) {
    show.SalvoBurstFrame(0, f, PackedPoint{15, int16_t(15 + 22 * f)});
    show.SalvoBurstFrame(1, f, PackedPoint{40, int16_t(15 + 22 * f)});
  }
  // Eighteen shells of a battery in a 60-unit sheaf, at their last frame but one.
  SalvoDescription d{};
  d.centre = PackedPoint{100, 190};
  d.sheafWidth = d.sheafDepth = 60;
  PackedPoint points[59];
  const int n = LayoutSalvoBursts(d, 18, points);
  for (int i = 0; i < n; ++i) show.SalvoBurstFrame(0, 3, points[i]);
  int lit = 0;
  for (int i = 0; i < n; ++i) lit += surface.At(points[i].h, points[i].v) != kGround ? 1 : 0;
  EXPECT_GE(lit, 16) << "most burst points show fire";
  EXPECT_NE(surface.At(15, 40), kGround) << "the smoke puff's middle";
  EXPECT_EQ(surface.At(255, 5), kGround);
  EXPECT_EQ(surface.At(100, 140), kGround) << "between the frames and the sheaf";
  const std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/salvo_display.png";
  EXPECT_TRUE(pf::WritePng(surface, path, &error)) << error;
  g_mainWindowDC = saved;
  FreeSpriteSheet();
  CloseProgramModule();
}

}  // namespace
