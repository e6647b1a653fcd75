// The orders phase's windows lie within themselves, in the real orders phase over the sample
// (solitaire: Blue orders), in either language: every item of each window lies inside it, and
// every text that paints its own ground stays off the window's frame.
#include <functional>
#include <string>
#include <vector>

#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/orders_loop_fixture.h"
#include "orders/resupply.h"
#include "orders/ui/find_unit_dialog.h"
#include "orders/ui/obstacle_info.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/support_windows.h"
#include "orders/ui/target_priorities_window.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/ui/unit_orders_window.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "shell/menu_states.h"

namespace {

// The frame's bevel and inner edge take the window's outer three pixels.
constexpr int kFrameWidth = 3;

// Opens each window under a script that measures it while it is up and then closes it. Outside
// returns an empty string when the layout is right, otherwise a line for each item at fault.
class WindowLayout : public BlueOrdersPhaseTest {
 protected:
  void TearDown() override {
    // The test ends in language 2, so both language settings go back to 1 for whatever runs next.
    g_prefs.language = 1;
    g_language = 1;
    BlueOrdersPhaseTest::TearDown();
  }

  static UnitRecord* AddItem(int typeId) {
    UnitPlacement p{};
    p.force = FORCE_BLUE;
    p.typeId = typeId;
    p.setupState = UNIT_ON_MAP;
    p.h = std::int16_t(g_viewRect.left + 200);
    p.v = std::int16_t(g_viewRect.top + 200);
    p.elements = 1;
    return CreateUnit(p);
  }

  static std::string Where(const DialogItem* i) {
    return "item " + std::to_string(i->id) + " \"" + i->text + "\" (" +
           std::to_string(i->rect.left) + ".." + std::to_string(i->rect.right) + ", " +
           std::to_string(i->rect.top) + ".." + std::to_string(i->rect.bottom) + ")";
  }

  // What of the visible program windows lies outside itself: items past the window's edge, and
  // texts that paint their own ground over the frame.
  static std::string Outside() {
    std::string out;
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
      // The window word holds the dialog's own record, from which the item list is reached; a
      // window without one is passed over.
      auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
      if (d == nullptr) continue;
      const ShortRect window = d->portRect;
      ShortRect inside = window;
      // A negative growth shrinks the rectangle on each side: a window 0..300 wide leaves 3..297
      // for text.
      GrowRect(&inside, -kFrameWidth, -kFrameWidth);
      const std::string width = std::to_string(window.right - window.left);
      for (const DialogItem* i = d->firstItem; i != nullptr; i = i->next) {
        const ShortRect& r = i->rect;
        // Hidden items and those with no area paint nothing, so their position does not count.
        if (!i->visible || r.right <= r.left || r.bottom <= r.top) continue;
        // Static text is held to the smaller rectangle because it fills its background; other
        // items may reach the window's edge.
        const ShortRect& within = i->kind == ITEM_STATIC_TEXT ? inside : window;
        // Touching the limit is allowed. In a window 0..300 wide a button may end at 300, while a
        // text ending at 298 is reported.
        if (r.left < within.left || r.top < within.top || r.right > within.right ||
            r.bottom > within.bottom)
          out += "\n  " + Where(i) + (i->kind == ITEM_STATIC_TEXT ? " over the frame" : " outside") +
                 " of the " + width + "-pixel window";
      }
    }
    return out;
  }
};

TEST_F(WindowLayout, EveryItemOfEveryWindowLiesInsideIt) {
  UnitRecord* tank = FirstUnit(FORCE_BLUE, 1001);
  ASSERT_NE(tank, nullptr);
  UnitRecord* package = AddItem(PACKAGE_TYPE_ID);
  UnitRecord* bomb = AddItem(1455);
  UnitRecord* plough = AddItem(1257);
  ASSERT_NE(package, nullptr);
  ASSERT_NE(bomb, nullptr);
  ASSERT_NE(plough, nullptr);
  bomb->classFlags = CLASS_ITEM;
  auto* obstacle = new ObstacleRecord{};
  const int h = g_viewRect.left + 300, v = g_viewRect.top + 300;
  // PackedPoint takes the vertical coordinate first, and ShortRect below runs top, left, bottom,
  // right, so swapping h and v would compile but misplace the obstacle.
  obstacle->location = PackedPoint{std::int16_t(v), std::int16_t(h)};
  // Five pixels before the point and six after give an 11-pixel square centred on it, as the right
  // and bottom edges are exclusive.
  obstacle->rect = ShortRect{std::int16_t(v - 5), std::int16_t(h - 5), std::int16_t(v + 6),
                             std::int16_t(h + 6)};
  obstacle->typeBits = 2 | 4;
  obstacle->owner = FORCE_BLUE;
  obstacle->drawn = 1;
  // Linked at the head of the list, so the test can take it out again by putting the old head
  // back.
  obstacle->next = g_obstacles;
  g_obstacles = obstacle;
  // Unlike the obstacle this one is in no list. The lambda refers to it on the stack, which holds
  // because its window opens and closes within this test.
  MinefieldRecord minefield{};
  minefield.kind = 2;
  minefield.owner = FORCE_BLUE;
  minefield.markerRect = obstacle->rect;

  struct Window {
    const char* name;
    // Returns only once the window has closed, so the closing step must be scripted before this is
    // called.
    std::function<void()> open;
    std::function<void()> close = nullptr;  // default: Escape
  };
  const std::vector<Window> windows = {
      {"Resupply", [tank] { ResupplyWindow(tank); }},
      {"Logistics Package", [package] { LogisticsPackageWindow(package, 1); }},
      {"Logistics Package, read only", [package] { LogisticsPackageWindow(package, 0); }},
      {"Explosive item", [bomb] { ExplosiveItemWindow(bomb, 1); }},
      {"Explosive item, clock only", [bomb] { ExplosiveItemWindow(bomb, 0); }},
      {"Explosive item information", [bomb] { ExplosiveItemInfoWindow(bomb); }},
      {"Install item", [plough] { InstallItemWindow(plough); }},
      {"Obstacle information", [obstacle] { ObstacleInfoWindow(obstacle); }},
      {"Minefield information", [&minefield] { MinefieldInfoWindow(&minefield); }},
      {"Target Priorities", [tank] { TargetPrioritiesDialog(tank, 57); }},
      {"SOP", [tank] { SopDialog(tank); }},
      {"Rules of Engagement", [tank] { RulesOfEngagementDialog(tank); },
       [this] { ClickDialogItemThen(2, [] {}); }},
      {"Name Unit", [tank] { NameUnitDialog(tank, g_prefs.dialogWindowPos); }},
      {"Find Unit", [] { FindUnitDialog(); }},
      {"Artillery Support", [] { RunArtillerySupportWindow(1); }},
      {"Air Support", [] { RunAirSupportWindow(1); }},
      {"Unit orders", [tank] { RunUnitOrdersWindow(tank); }},
  };
  for (int language : {1, 2}) {
    g_prefs.language = std::int16_t(language);
    g_language = language;
    for (const Window& w : windows) {
      SCOPED_TRACE(std::string(w.name) + (language == 2 ? ", French" : ""));
      // A starting text that is not empty makes the final check fail if the scripted step never
      // ran; an empty one would pass unseen.
      std::string outside = "(not looked at)";
      // Queued before the window opens, because the step has to run inside the window's own loop.
      script().Call([&] {
        ASSERT_NE(FrontDialog(), nullptr) << "shown:" << ShownWindows();
        // Measured before the closing step, since Outside looks at visible windows only.
        outside = Outside();
        if (w.close) {
          w.close();
        } else {
          script().PressKey(pf::kVkEscape);
        }
      });
      w.open();
      EXPECT_TRUE(script().ScriptExhausted()) << "shown:" << ShownWindows();
      // Drops steps left over from a window that went wrong, so they cannot act on the next one.
      script().ClearScript();
      EXPECT_EQ(outside, "");
    }
  }
  // Restores the old head before the delete, so the global list does not keep a pointer to freed
  // memory.
  g_obstacles = obstacle->next;
  delete obstacle;
}

}  // namespace
