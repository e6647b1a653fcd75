// The marks the windows draw on the map while they are open (the green frame round an item, an
// obstacle or the ordered unit, the reference point being set), in the real orders phase over
// the sample: a dialog or an alert opened inside the window redraws the map as it ends, and the
// mark is still there afterwards; closing the window wipes it.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/map_scale.h"
#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "network/ui/number_range_error.h"
#include "orders/orders_loop_fixture.h"
#include "orders/resupply.h"
#include "orders/ui/obstacle_info.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/target_priorities_window.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/ui/unit_orders_window.h"
#include "platform/ui/keys.h"
#include "shell/alerts.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"

namespace {

// The highlight colours as the map's pixels read (without the flag byte).
constexpr pf::ColorRef kGreen = pf::MakeColorRef(0, 255, 0) & 0xFFFFFF;
constexpr pf::ColorRef kRed = pf::MakeColorRef(255, 0, 0) & 0xFFFFFF;

class WindowMarks : public BlueOrdersPhaseTest {
 protected:
  void SetUp() override {
    BlueOrdersPhaseTest::SetUp();
    // The windows open at the right, off the marks, which a player sees beside them.
    g_prefs.dialogWindowPos = PackedPoint{60, 600};
    g_prefs.infoWindowPos = g_prefs.dialogWindowPos;
    RedrawMapWindow();
  }

  // What the map window shows once it has painted what is pending (as a player sees it when
  // the program next rests): its own picture, the windows over it aside.
  static void Settle() { pf::UpdateWindow(g_mainWindow->window); }
  static pf::ColorRef MapPixel(int h, int v) {
    return pf::GetPixelAt(*g_mainWindow->dc, h, v) & 0xFFFFFF;
  }

  // The pixels of the rectangle's outer edge that lie in the view which do not show the
  // colour; -1 when none of it lies in the view.
  static int OffFrame(const ShortRect& r, pf::ColorRef colour) {
    int checked = 0, off = 0;
    auto at = [&](int h, int v) {
      if (h < g_viewRect.left || h >= g_viewRect.right || v < g_viewRect.top ||
          v >= g_viewRect.bottom)
        return;
      ++checked;
      off += MapPixel(h, v) != colour;
    };
    for (int h = r.left; h < r.right; ++h) {
      at(h, r.top);
      at(h, r.bottom - 1);
    }
    for (int v = r.top; v < r.bottom; ++v) {
      at(r.left, v);
      at(r.right - 1, v);
    }
    return checked == 0 ? -1 : off;
  }

  // The pixels of the colour in the rectangle.
  static int Count(const ShortRect& r, pf::ColorRef colour) {
    int n = 0;
    for (int v = r.top; v < r.bottom; ++v)
      for (int h = r.left; h < r.right; ++h) n += MapPixel(h, v) == colour;
    return n;
  }

  static UnitRecord* AddItem(int typeId, int dh, int dv) {
    UnitPlacement p{};
    p.force = FORCE_BLUE;
    p.typeId = typeId;
    p.setupState = UNIT_ON_MAP;
    p.h = std::int16_t(g_viewRect.left + dh);
    p.v = std::int16_t(g_viewRect.top + dv);
    p.elements = 1;
    return CreateUnit(p);
  }

  static ShortRect Grown(ShortRect r, int by) {
    GrowRect(&r, by, by);
    return r;
  }

  // The green frame drawn round the rectangle, whole.
  static std::function<std::string()> FrameAround(const ShortRect& r) {
    return [r] {
      const int off = OffFrame(r, kGreen);
      return off == 0 ? std::string() : "the frame misses " + std::to_string(off) + " pixels";
    };
  }
};

// What a window inside the windows does to the map: each ends with the map redrawn.
struct Nested {
  const char* what;
  int key;  // the player's answer
  std::function<void()> run;
};

const std::vector<Nested>& NestedDialogs(UnitRecord* named) {
  static std::vector<Nested> nested;
  nested = {
      {"an alert", pf::kVkReturn, [] { ShowAlert(1, 1, 0, 0, 0, 0, 0, "Out of range."); }},
      {"the range error", pf::kVkReturn, [] { ShowNumberRangeError(0, 30000); }},
      {"Name Unit, cancelled", pf::kVkEscape,
       [named] { NameUnitDialog(named, g_prefs.dialogWindowPos); }},
      {"a plain redraw", 0, [] { RedrawMapWindow(); }},
  };
  return nested;
}

// Every window that draws on the map keeps its mark through every dialog opened inside it, and
// the mark is gone once the window is closed.
TEST_F(WindowMarks, EveryWindowKeepsItsMarkThroughDialogsInside) {
  UnitRecord* tank = FirstUnit(FORCE_BLUE, 1001);
  ASSERT_NE(tank, nullptr);
  ASSERT_LT(tank->position.h, 580) << "the tank lies left of the windows";
  UnitRecord* package = AddItem(PACKAGE_TYPE_ID, 200, 200);
  UnitRecord* bomb = AddItem(1455, 260, 120);
  UnitRecord* plough = AddItem(1257, 140, 260);
  ASSERT_NE(package, nullptr);
  ASSERT_NE(bomb, nullptr);
  ASSERT_NE(plough, nullptr);
  bomb->classFlags = CLASS_ITEM;
  auto* obstacle = new ObstacleRecord{};
  const int oh = g_viewRect.left + 300, ov = g_viewRect.top + 300;
  obstacle->location = PackedPoint{std::int16_t(ov), std::int16_t(oh)};
  obstacle->rect = ShortRect{std::int16_t(ov - 5), std::int16_t(oh - 5), std::int16_t(ov + 6),
                             std::int16_t(oh + 6)};
  obstacle->typeBits = 4;
  obstacle->owner = FORCE_BLUE;
  obstacle->drawn = 1;
  obstacle->next = g_obstacles;
  g_obstacles = obstacle;
  RedrawMapWindow();

  // The tank's reference point, shown by its Target Priorities window as a red circle.
  const PackedPoint trp{std::int16_t(g_viewRect.top + 150), std::int16_t(g_viewRect.left + 380)};
  const int radiusM = 300;
  const int c = int(std::sqrt(double(MetersToSquaredUnits(radiusM))));
  const ShortRect circle{std::int16_t(trp.v - c - 1), std::int16_t(trp.h - c - 1),
                         std::int16_t(trp.v + c + 2), std::int16_t(trp.h + c + 2)};
  const int redBefore = Count(circle, kRed);
  auto trpCircle = [this, circle, redBefore, c] {
    const int drawn = Count(circle, kRed) - redBefore;
    return drawn >= 4 * c ? std::string()
                          : "the circle shows " + std::to_string(drawn) + " red pixels";
  };

  struct Case {
    const char* window;
    std::function<void()> open;
    std::function<std::string()> mark;
  };
  const std::vector<Case> cases = {
      {"Logistics Package", [package] { LogisticsPackageWindow(package, 1); },
       FrameAround(package->frameRect)},
      {"Explosive item", [bomb] { ExplosiveItemWindow(bomb, 1); }, FrameAround(bomb->frameRect)},
      {"Explosive item information", [bomb] { ExplosiveItemInfoWindow(bomb); },
       FrameAround(bomb->frameRect)},
      {"Install item", [plough] { InstallItemWindow(plough); }, FrameAround(plough->frameRect)},
      {"Obstacle information", [obstacle] { ObstacleInfoWindow(obstacle); },
       FrameAround(Grown(obstacle->rect, 4))},
      {"Unit orders", [tank] { RunUnitOrdersWindow(tank); },
       FrameAround(Grown(tank->symbolRect, 2))},
      {"Target Priorities",
       [tank, trp, radiusM] {
         tank->dfTrpPoint = trp;
         tank->dfTrpRadius = MetersToSquaredUnits(radiusM);
         TargetPrioritiesDialog(tank, 57);
       },
       trpCircle},
  };
  for (const Case& w : cases) {
    SCOPED_TRACE(w.window);
    ASSERT_FALSE(w.mark().empty()) << "no mark before the window opens";
    bool inside = false;
    script().Call([&] {
      inside = true;
      ASSERT_NE(FrontDialog(), nullptr) << "shown:" << ShownWindows();
      Settle();
      EXPECT_EQ(w.mark(), "") << "with the window open";
      for (const Nested& n : NestedDialogs(tank)) {
        if (n.key != 0) script().PressKey(n.key);
        n.run();
        Settle();
        EXPECT_EQ(w.mark(), "") << "after " << n.what << " inside the window";
      }
      script().PressKey(pf::kVkEscape);
    });
    w.open();
    EXPECT_TRUE(inside);
    EXPECT_TRUE(script().ScriptExhausted()) << "shown:" << ShownWindows();
    script().ClearScript();
    Settle();
    EXPECT_NE(w.mark(), "") << "the mark is wiped when the window closes";
  }
  g_obstacles = obstacle->next;
  delete obstacle;
}

// The player's way to lose the frame: Name Item, then Cancel; a number the box limits.
TEST_F(WindowMarks, PackageFrameStaysAfterNameItemAndALimitedNumber) {
  UnitRecord* package = AddItem(PACKAGE_TYPE_ID, 200, 200);
  ASSERT_NE(package, nullptr);
  package->itemValue = 500;
  RedrawMapWindow();
  const ShortRect frame = package->frameRect;
  std::vector<std::string> seen;
  auto note = [this, &seen, frame](const char* when) {
    Settle();
    const int off = OffFrame(frame, kGreen);
    if (off != 0) seen.push_back(std::string(when) + ": " + std::to_string(off) + " off");
  };
  script().Call([&] {
    note("opened");
    ClickDialogItemThen(204, [&] {  // "Name Item"
      script().Call([&] {
        ClickDialogItemThen(2, [&] {  // the Name dialog's "Cancel"
          script().Call([&] {
            WhenShownThen(201, [&](PortRecord*, DialogItem*) {
              note("after Name Item and Cancel");
              ClickDialogItemThen(201, [&] {
                script().PressKey(pf::kVkEnd);
                for (int i = 0; i < 6; ++i) script().PressKey(pf::kVkBack);
                script().TypeText("40000");
                script().Wait(100);
                script().PressKey(pf::kVkReturn);  // the range error
                script().Wait(100);
                script().Call([&] {
                  WhenShownThen(201, [&](PortRecord* d, DialogItem*) {
                    EXPECT_EQ(GetItemNumber(d, 201, 0), 30000);
                    note("after the range error");
                    script().PressKey(pf::kVkEscape);
                  });
                });
              });
            });
          });
        });
      });
    });
  });
  LogisticsPackageWindow(package, 1);
  EXPECT_TRUE(script().ScriptExhausted()) << "shown:" << ShownWindows();
  EXPECT_EQ(package->itemValue, 30000);
  EXPECT_TRUE(seen.empty()) << ::testing::PrintToString(seen);
  EXPECT_NE(OffFrame(frame, kGreen), 0) << "the frame is gone with the window";
}

}  // namespace
