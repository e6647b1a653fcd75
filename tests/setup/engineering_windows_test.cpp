// The umpire's work, smoke and support windows driven by scripted input in the headless
// program on the sample scenario: building works with map clicks, the Build Obstacle dialog,
// removing works, laying and deleting smoke, and the off-map artillery and air support windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/artillery_weapon_data.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/record_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "platform/ui/desktop.h"
#include "platform/ui/png.h"
#include "setup/bridges_setup.h"
#include "setup/field_works.h"
#include "setup/sample_start.h"
#include "setup/seat.h"
#include "setup/smoke_line.h"
#include "setup/start_choices.h"
#include "setup/support_admin.h"
#include "setup/ui/engineering_tools.h"
#include "setup/ui/smoke_tools.h"
#include "setup/ui/support_admin_windows.h"
#include "setup/ui/umpire_tool_windows.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"
#include "shell/game_loading.h"
#include "shell/map_overlays.h"
#include "shell/map_window.h"
#include "shell/message_lines.h"
#include "shell/status_bar.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/shell_fixture.h"
#include "toolbox/ui/scrolling_list.h"

namespace fs = std::filesystem;
using setuptest::ClickAt;
using setuptest::FrontDialog;
using setuptest::MapPointOnScreen;
using setuptest::OnScreen;
using setuptest::ScriptClickItem;

namespace {

std::string Artifact(const char* name) {
  return std::string(KORVAN_ARTIFACTS_DIR) + "/" + name;
}

// The dialog's frame as it stands on the desktop.
pf::Surface Capture(PortRecord* d) {
  // The desktop is composed anew, so the copy shows the windows as they stand at this moment.
  // Parts of the dialog beyond the desktop's edge are skipped and keep the new surface's initial
  // colour.
  const pf::Surface& desktop = pf::ComposeDesktop();
  const pf::Rect r = pf::GetWindowRect(d->window);
  pf::Surface out(r.Width(), r.Height());
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      if (desktop.InBounds(r.left + x, r.top + y)) out.At(x, y) = desktop.At(r.left + x, r.top + y);
    }
  }
  return out;
}

// Runs the real windows against the sample solitaire game. A test queues its script with Steps
// first and then calls the window or tool function, which takes the queued input while it runs and
// returns when the script has closed it. What the script did is therefore checked after that call,
// and ScriptExhausted shows that no queued input was left over.
class EngineeringWindows : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::create_directories(root_ / "zHelp");
    // A failed ASSERT inside a helper returns from that helper alone. This wrapper also ends
    // SetUp, so the lines below do not run on a game that failed to start.
    ASSERT_NO_FATAL_FAILURE(StartSampleSolitaire());
    g_orderingForce = FORCE_BLUE;
    g_umpireSeat = 0;
  }
  void TearDown() override {
    // These globals outlive the test object, so they are put back before the base fixture takes
    // the game down.
    g_orderingForce = 0;
    g_umpireSeat = 0;
    ShellTest::TearDown();
  }
  // Works for any record list linked through next; an empty list, with a null head, counts 0.
  static int Count(const auto* head) {
    int n = 0;
    for (; head != nullptr; head = head->next) ++n;
    return n;
  }
  using Step = std::function<void()>;
  // Each step queues its input once the input of the steps before it has been taken in.
  void Steps(std::vector<Step> steps) { Queue(std::make_shared<std::vector<Step>>(std::move(steps)), 0); }
  // The shared pointer keeps the steps alive inside the queued callbacks, since Steps returns
  // before the first of them has run.
  static void Queue(std::shared_ptr<std::vector<Step>> steps, size_t i) {
    if (i >= steps->size()) return;
    pf::Headless().Call([steps, i] {
      (*steps)[i]();
      // The next step is queued behind the input that this step has just produced. Were all steps
      // run at once, a step such as Item would look for its dialog before the earlier clicks had
      // opened it.
      Queue(steps, i + 1);
    });
  }
  static Step Item(int id) {
    // The dialog and item are looked up when the step runs, not when the script is written, so a
    // step can name an item of a dialog that is not open yet. A failed ASSERT leaves this step
    // alone, and the later steps still run.
    return [id] {
      PortRecord* d = FrontDialog();
      ASSERT_NE(d, nullptr) << "no dialog for item " << id;
      DialogItem* item = FindDialogItem(d, id);
      ASSERT_NE(item, nullptr) << "no item " << id;
      const ShortRect& r = item->rect;
      ClickAt(OnScreen(d, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    };
  }
  // Takes map coordinates with the horizontal part first, the reverse of PackedPoint. They are
  // turned into screen coordinates when the step runs, so the map's position at that moment
  // counts.
  static Step Map(int h, int v, pf::MouseButton button = pf::MouseButton::kLeft) {
    return [h, v, button] {
      const pf::Point p = MapPointOnScreen(h, v);
      pf::Headless().Click(p.x, p.y, button);
    };
  }
  static Step CloseBox() {
    return [] {
      PortRecord* d = FrontDialog();
      ASSERT_NE(d, nullptr);
      ClickAt(OnScreen(d, 8, 8));
    };
  }
  static Step Key(int key) {
    return [key] { pf::Headless().PressKey(key); };
  }
  // Replaces the text of an edit field of the dialog in front.
  static Step Retype(int id, std::string text) {
    // The click comes first so that the keys go to this field. The six backspaces are meant for
    // the short numbers held there before, and a longer old text would need more of them.
    return [id, text] {
      Item(id)();
      for (int i = 0; i < 6; ++i) pf::Headless().PressKey(pf::kVkBack);
      pf::Headless().TypeText(text);
    };
  }
  // The message of the alert in front, then its OK.
  static Step ReadAlert(std::string* out) {
    // The text goes through the caller's pointer when the step runs, so the string must outlive
    // the window call that takes the script.
    return [out] {
      // Alerts are windows of their own class: the first visible window in front.
      PortRecord* message = nullptr;
      // The window's stored word holds its PortRecord, which gives access to the alert's items.
      // Hidden windows are passed over, because one of them may stand before the alert in the
      // list.
      for (pf::Window w : pf::TopLevelWindows()) {
        if (!pf::IsWindowVisible(w)) continue;
        message = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
        break;
      }
      ASSERT_NE(message, nullptr);
      char text[256] = {};
      GetItemText(message, 0, 2, text);
      *out = text;
      // Its button.
      for (DialogItem* item = message->firstItem; item != nullptr; item = item->next) {
        // The first push button closes the alert. With no such button the loop falls through to
        // the Return key below.
        if (item->kind != ITEM_PUSH_BUTTON) continue;
        const ShortRect& r = item->rect;
        ClickAt(OnScreen(message, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        return;
      }
      pf::Headless().PressKey(pf::kVkReturn);
    };
  }
  static Step Shot(const char* name) {
    return [name] {
      std::string error;
      EXPECT_TRUE(pf::Headless().Screenshot(Artifact(name), &error)) << error;
    };
  }
  static Step Do(Step step) { return step; }
};

TEST_F(EngineeringWindows, TwoEntrenchmentsFromOneDialogInClickOrder) {
  // Vertical 60, horizontal 600. The script compares the window's corner with this after the tool
  // has ended, which shows that the window returned to its saved place.
  g_prefs.adminWindowPos = PackedPoint{60, 600};
  Steps({Item(ENGINEERING_BUILD_ENTRENCHMENT),
         Item(252),  // Red knows them too
         Item(251),  // the owner's own box cannot be cleared
         Item(1), Map(300, 300), Map(340, 310),
         Map(400, 300, pf::MouseButton::kRight),  // ends placing, places nothing
         [] {
           PortRecord* w = FrontDialog();
           ASSERT_NE(w, nullptr);
           PackedPoint at;
           GetWindowTopLeft(w, &at);
           EXPECT_EQ(at.h, 600);  // back where it was, after the tool
           EXPECT_EQ(at.v, 60);
         },
         Shot("engineering.png"), CloseBox()});
  EngineeringWindow();
  ASSERT_EQ(Count(g_entrenchments), 2);
  // The first click's record is at the head and the second follows it, so new entrenchments are
  // added at the end of the list.
  EXPECT_EQ(g_entrenchments->point.h, 300);
  EXPECT_EQ(g_entrenchments->next->point.h, 340);
  for (const EntrenchmentRecord* e = g_entrenchments; e; e = e->next) {
    EXPECT_EQ(e->owner, FORCE_BLUE);
    // Blue's bit is still set although the script clicked box 251, and Red's came from box 252.
    EXPECT_EQ(e->knownMask, g_forceBits[FORCE_BLUE] | g_forceBits[FORCE_RED]);
  }
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_messageLine1[0], '\0');
  EXPECT_TRUE(pf::TopLevelWindows().size() >= 1);
  // Without an ordering force no window opens.
  g_orderingForce = NO_FORCE;
  EngineeringWindow();
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(EngineeringWindows, BridgeAndLandingZoneDialogs) {
  // One picture for each of the three build dialogs, taken as the scripts pass through them and
  // joined into one sheet at the end.
  pf::Surface tiles[3];
  Steps({[&] { tiles[0] = Capture(FrontDialog()); }, Item(1)});
  std::uint16_t mask = 0;
  ASSERT_EQ(KnownToDialog("Build An Entrenchment", FORCE_RED, &mask), 0);
  EXPECT_EQ(mask, g_forceBits[FORCE_RED]);

  // The known-to boxes are numbered 250 plus the force: 251 is Blue, 252 is Red, and 257 here sets
  // g_forceBits[7] in the mask checked below. The Escape ends the tool after one bridge.
  Steps({Item(204), Item(257), [&] { tiles[1] = Capture(FrontDialog()); }, Item(1),
         Map(500, 300), Key(pf::kVkEscape)});
  BridgeTool(FORCE_BLUE, ENGINEERING_BUILD_BRIDGE);
  ASSERT_EQ(Count(g_bridges), 1);
  EXPECT_EQ(g_bridges->sprite, 19);
  EXPECT_EQ(g_bridges->capacity, 40000);
  EXPECT_EQ(g_bridges->knownMask, g_forceBits[FORCE_BLUE] | g_forceBits[7]);
  EXPECT_EQ(g_bridges->laidByVehicle, 0);

  Steps({[&] { tiles[2] = Capture(FrontDialog()); }, Item(2)});  // Cancel places nothing
  LandingZoneTool(FORCE_BLUE, ENGINEERING_BUILD_LZ);
  EXPECT_EQ(g_landingZones, nullptr);
  // OK without any change, then two clicks on the map: the tool goes on placing with the same
  // settings until Escape.
  Steps({Item(1), Map(520, 300), Map(560, 300), Key(pf::kVkEscape)});
  LandingZoneTool(FORCE_BLUE, ENGINEERING_BUILD_LZ);
  EXPECT_EQ(Count(g_landingZones), 2);
  EXPECT_TRUE(script().ScriptExhausted());

  int width = 0, height = 0;
  for (const pf::Surface& t : tiles) {
    // Each tile brings a gap of 10 pixels with it, the last one too: three tiles 200 wide make a
    // sheet 630 wide. The tallest tile sets the height, and shorter ones leave white below them.
    width += t.width + 10;
    height = std::max(height, t.height);
  }
  pf::Surface sheet(width, height, 0xffffff);
  int left = 0;
  for (const pf::Surface& t : tiles) {
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) sheet.At(left + x, y) = t.At(x, y);
    }
    left += t.width + 10;
  }
  std::string error;
  EXPECT_TRUE(pf::WritePng(sheet, Artifact("build-dialogs.png"), &error)) << error;
}

TEST_F(EngineeringWindows, ObstacleDialogOkAtOnceMakesADitchWithWire) {
  // No field is touched before OK, so the values checked below are the dialog's own defaults.
  Steps({Shot("build-obstacle.png"), Item(1)});
  ObstacleRecord filled{};
  ASSERT_EQ(BuildObstacleDialog(FORCE_BLUE, &filled), 0);
  // 5 is 4 + 1. The wired barricade in a later test gives 6, or 4 + 2, so 4 stands for the wire, 1
  // for the ditch and 2 for the barricade.
  EXPECT_EQ(filled.typeBits, 5);
  EXPECT_EQ(filled.crossingTracked, 0);
  EXPECT_EQ(filled.crossingWheeled, 0);
  EXPECT_EQ(filled.crossingInfantry, 10);
  EXPECT_EQ(filled.troopWorkNeeded, 600.0f);
  EXPECT_EQ(filled.maxTroopWorkers, 20);
  EXPECT_EQ(filled.vehicleWorkNeeded, 30.0f);
  EXPECT_EQ(filled.maxVehicleWorkers, 2);
  EXPECT_EQ(filled.bridgeable, 1);
  EXPECT_EQ(filled.lineChargeBreaches, 0);
  EXPECT_EQ(filled.knownMask, g_forceBits[FORCE_BLUE]);
  EXPECT_EQ(filled.owner, FORCE_BLUE);
  EXPECT_TRUE(script().ScriptExhausted());
}

// The vehicle work's minutes are labelled as such, and every label fits its place in the
// dialog, the two of the vehicle work's row too.
TEST_F(EngineeringWindows, ObstacleDialogLabelsTheVehicleMinutes) {
  std::vector<std::string> labels;
  std::vector<std::string> cut;
  Steps({[&] {
           PortRecord* d = FrontDialog();
           ASSERT_NE(d, nullptr);
           PortRecord* saved = g_currentPort;
           // StringWidth measures with the font of the current port, so the dialog is made current
           // for the loop. The former port is put back afterwards, because the dialog is still
           // running and goes on drawing.
           SetCurrentPort(d);
           for (DialogItem* item = d->firstItem; item != nullptr; item = item->next) {
             if (item->kind != ITEM_STATIC_TEXT || item->text[0] == '\0') continue;
             labels.emplace_back(item->text);
             // Each label is measured in its own size and style, with 10 standing in for a size of
             // zero. A width taken in another font would say nothing about the fit.
             SetPortFont(3, item->fontSize ? item->fontSize : 10, item->fontStyle);
             const int width = StringWidth(item->text);
             // A label fails if its text is wider than its rectangle or if the rectangle ends
             // beyond 410. For example, 70 pixels of text from 300 reach 370 and are cut by a
             // right edge at 360.
             if (item->rect.left + width > item->rect.right || item->rect.right > 410)
               cut.push_back(std::string(item->text) + " (" + std::to_string(width) + " px in " +
                             std::to_string(item->rect.left) + ".." +
                             std::to_string(item->rect.right) + ")");
           }
           SetCurrentPort(saved);
         },
         Item(1)});
  ObstacleRecord filled{};
  ASSERT_EQ(BuildObstacleDialog(FORCE_BLUE, &filled), 0);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Vehicle Minutes"), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "Minutes"), labels.end());
  // Comparing whole vectors, instead of testing for empty, makes a failure print every label that
  // does not fit with its measurements.
  EXPECT_EQ(cut, std::vector<std::string>{}) << "labels that run past their place";
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(EngineeringWindows, PlusWireBesideBarricadeRangeAlertsAndTheName) {
  std::string alert;
  // The 101 typed into item 206 is over the limit: the alert appears and the field ends at 100, as
  // crossingTracked shows below. The 7 in item 221 is within range and is kept as
  // maxVehicleWorkers. Item 219 takes the name, and box 258 adds force 8 to those who know of the
  // obstacle.
  Steps({Item(205),  // "+ Wire" beside Barricade while Ditch is chosen
         Retype(206, "101"), ReadAlert(&alert), Retype(221, "7"), Item(219),
         [] { pf::Headless().TypeText("Tank ditch north of the river"); }, Item(258),
         Item(1)});
  ObstacleRecord filled{};
  ASSERT_EQ(BuildObstacleDialog(FORCE_BLUE, &filled), 0);
  EXPECT_EQ(alert, "Error: Number must be from 0 to 100");
  EXPECT_EQ(filled.typeBits, 6);
  EXPECT_EQ(filled.crossingTracked, 100);
  EXPECT_EQ(filled.crossingInfantry, 10);
  EXPECT_EQ(filled.bridgeable, 0);
  EXPECT_EQ(filled.maxVehicleWorkers, 7);
  // The typed name is cut to its first 15 characters, which fill 16 bytes with the terminator.
  EXPECT_STREQ(reinterpret_cast<const char*>(filled.reserved48), "Tank ditch nort");
  EXPECT_EQ(filled.knownMask, g_forceBits[FORCE_BLUE] | g_forceBits[8]);
  // Cancel and Escape end with 1.
  Steps({Item(2)});
  EXPECT_EQ(BuildObstacleDialog(FORCE_BLUE, &filled), 1);
  Steps({Key(pf::kVkEscape)});
  EXPECT_EQ(BuildObstacleDialog(FORCE_BLUE, &filled), 1);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(EngineeringWindows, ObstaclesArePlacedUntilARightClickAndRemovedOnePerClick) {
  // Two clicks on the same point place two obstacles, so an occupied spot does not stop the tool.
  // The right click ends it and adds nothing.
  Steps({Item(1), Map(300, 300), Map(300, 300), Map(300, 300, pf::MouseButton::kRight)});
  ASSERT_EQ(ObstacleTool(FORCE_BLUE, ENGINEERING_BUILD_OBSTACLE), 0);
  ASSERT_EQ(Count(g_obstacles), 2);
  // Kept before the removal, so that the comparison below can tell which of the two stacked
  // records went: the one at the head of the list.
  ObstacleRecord* second = g_obstacles->next;
  // Red's obstacle goes as well as Blue's; a click on empty map ends the tool.
  g_obstacles->owner = FORCE_RED;
  // The first click is 2 across and 1 down from the obstacles, so a near hit is enough. It removes
  // one of the two, not both.
  Steps({Map(302, 301), Map(700, 100)});
  DeleteObstacleTool();
  ASSERT_EQ(Count(g_obstacles), 1);
  EXPECT_EQ(g_obstacles, second);
  EXPECT_EQ(g_messageLine1[0], '\0');
  EXPECT_TRUE(script().ScriptExhausted());
}

// The message lines of the status bar as the player sees them.
pf::Surface MessageLinesOnScreen() {
  // The clock's part at the left of the strip is left out, so that a change of the clock cannot
  // make two pictures of the same message differ.
  const ShortRect strip = StatusStripRect();
  const pf::Point from =
      OnScreen(g_mainWindow, strip.left + STATUS_CLOCK_WIDTH, strip.top);
  const pf::Point to = OnScreen(g_mainWindow, strip.right, strip.bottom);
  const pf::Surface& desktop = pf::ComposeDesktop();
  pf::Surface out(to.x - from.x, to.y - from.y);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      if (desktop.InBounds(from.x + x, from.y + y)) out.At(x, y) = desktop.At(from.x + x, from.y + y);
    }
  }
  return out;
}

// With the cursor read-out on, every obstacle the loop places is picked under the read-out and
// the loop's own prompt with its way out, not under the read-out twice from the second on.
TEST_F(EngineeringWindows, EachObstaclePickShowsTheReadoutAboveThePromptAndItsWayOut) {
  g_cursorReadout = 1;
  const int points[3][2] = {{300, 300}, {340, 320}, {380, 300}};
  // Sized for all three picks beforehand, because the queued steps write into its elements by
  // index. It is captured by reference and must outlive the tool call.
  std::vector<pf::Surface> seen(3);
  std::vector<Step> steps = {Item(1)};
  for (int i = 0; i < 3; ++i) {
    const int h = points[i][0], v = points[i][1];
    // The picture is taken in a nested Call, queued behind the mouse move and the wait, so the
    // read-out has had time to follow the cursor. Taken directly in this step, it would show the
    // lines from before the move.
    steps.push_back([h, v, i, &seen] {
      const pf::Point p = MapPointOnScreen(h, v);
      pf::Headless().MoveMouse(p.x, p.y);
      pf::Headless().Wait(50);
      pf::Headless().Call([i, &seen] { seen[i] = MessageLinesOnScreen(); });
    });
    // The click is a step of its own, so it comes after the picture. The lines seen are those of
    // the pick still waiting for its point.
    steps.push_back(Map(h, v));
  }
  steps.push_back(Map(300, 300, pf::MouseButton::kRight));
  Steps(steps);
  ASSERT_EQ(ObstacleTool(FORCE_BLUE, ENGINEERING_BUILD_OBSTACLE), 0);
  g_cursorReadout = 0;
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(Count(g_obstacles), 3);
  // What each pick should have shown: the read-out of its point over the prompt.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ShowPointReadout(PackedPoint{std::int16_t(points[i][1]), std::int16_t(points[i][0])});
    // Copied out of the global line, because the next call sets the message lines and must not
    // read its text from the buffer it is writing.
    const std::string readout = g_messageLine1;
    SetMessageLines(1, 0, 0, 0, 0, readout.c_str(),
                    "Click on map where obstacle is to be placed.  "
                    "Touch a key or right click to cancel.");
    // The drawn pixels are compared, not the strings, so this covers what the player sees.
    // EXPECT_TRUE keeps a failure to the short message below instead of printing two pixel arrays.
    EXPECT_TRUE(MessageLinesOnScreen().pixels == seen[i].pixels)
        << "the pick at (" << points[i][0] << ", " << points[i][1] << ") showed other lines";
  }
  ClearMessageLines();
}

TEST_F(EngineeringWindows, ARemoveToolLeavesTheOpponentsEntrenchmentInAHotSeatGame) {
  // The solitaire test above removes Red's obstacle with Blue ordering. In this mode the same seat
  // may take away its own works alone.
  g_gameMode = MODE_HOT_SEAT;
  NewEntrenchment(FORCE_RED, PackedPoint{300, 300}, 3);
  NewEntrenchment(FORCE_BLUE, PackedPoint{300, 400}, 1);
  // Blue's goes; a click on Red's, with no unit there, ends the tool.
  Steps({Map(400, 300), Map(300, 300)});
  DeleteEntrenchmentTool();
  ASSERT_EQ(Count(g_entrenchments), 1);
  EXPECT_EQ(g_entrenchments->owner, FORCE_RED);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(EngineeringWindows, WorksPicture) {
  const PackedPoint centre = {300, 400};
  // Offsets from the centre, across first and then down, turned into PackedPoint's order: at(-60,
  // 0) is vertical 300, horizontal 340. The casts are needed because braces do not allow an int to
  // be narrowed without one.
  auto at = [&](int dh, int dv) {
    return PackedPoint{int16_t(centre.v + dv), int16_t(centre.h + dh)};
  };
  NewEntrenchment(FORCE_BLUE, at(-60, 0), 1);
  ObstacleRecord o{};
  o.location = at(-30, 0);
  NewObstacle(o);
  o.location = at(0, 0);
  NewObstacle(o)->state = 1;  // breached
  NewBridge(0, FORCE_BLUE, at(30, 0), 50, 1, 1);
  NewBridge(1, FORCE_BLUE, at(60, 0), 50, 1, 1);  // laid by a vehicle
  NewLandingZone(FORCE_BLUE, at(90, 0), 1);
  LaySmokeLine(at(-60, 40), at(90, 60));
  MapPointOnScreen(centre.h, centre.v);
  // The map is rendered first and the overlays are drawn over it. The window is redrawn last so
  // that the screenshot holds both.
  RenderMapOffscreen();
  DrawMapOverlays();
  RedrawMapWindow();
  std::string error;
  EXPECT_TRUE(script().Screenshot(Artifact("works.png"), &error)) << error;
  // The breached obstacle stays in the list and is counted with the intact one.
  EXPECT_EQ(Count(g_obstacles), 2);
}

TEST_F(EngineeringWindows, SmokeLineThenTwoStackedCloudsDeletedByTwoClicks) {
  // The two clicks lie 50 apart on one level and give six clouds, as one cloud every 10 would with
  // both ends counted.
  Steps({Shot("smoke-tools.png"), Item(201), Map(205, 305), Map(255, 305)});
  SmokeToolsWindow();
  EXPECT_EQ(Count(g_smokeClouds), 6);

  // Two clouds on exactly the same spot, so that each click below has to take one of them and
  // leave the other.
  AddSmokeLineCloud(400, 300);
  AddSmokeLineCloud(400, 300);
  const int before = Count(g_smokeClouds);
  // The third click finds no live cloud left there and ends the tool.
  Steps({Map(402, 302), Map(402, 302), Map(402, 302)});
  DeleteSmokeTool();
  EXPECT_EQ(Count(g_smokeClouds), before - 2);
  Steps({Key(pf::kVkEscape)});
  SmokeToolsWindow();
  EXPECT_EQ(Count(g_smokeClouds), before - 2);
  EXPECT_TRUE(script().ScriptExhausted());
}

// ---- Off-map artillery ----------------------------------------------------------------------

class OffMapArtillery : public EngineeringWindows {
 protected:
  void SetUp() override {
    EngineeringWindows::SetUp();
    // The sample scenario's own batteries and flights are freed for both forces, so the list
    // heads, counts and numbers in these tests speak of the records the tests add.
    for (int f = FORCE_BLUE; f <= FORCE_RED; ++f) {
      FreeRecordList(g_forces[f].artillery);
      FreeRecordList(g_forces[f].airSorties);
    }
  }
  static ScrollingList* List(PortRecord* w, int id) {
    DialogItem* item = FindDialogItem(w, id);
    return item != nullptr ? item->list : nullptr;
  }
  // Gives -1 when no row is selected. The tests start their variables at -2, so a step that did
  // not run cannot be taken for an empty selection.
  static int Selected(PortRecord* w, int id) {
    int row = 0;
    return GetListSelection(1, &row, List(w, id)) != 0 ? row : -1;
  }
  // A click on the row of the list of the dialog in front.
  static Step Row(int id, int row) {
    return [id, row] {
      PortRecord* d = FrontDialog();
      ASSERT_NE(d, nullptr);
      ScrollingList* list = List(d, id);
      ASSERT_NE(list, nullptr);
      // The middle of the row, counted from the first one in view: with rows 12 high and no
      // scrolling, row 7 lies 84 + 6 = 90 below the list's top. The list is not scrolled here, so
      // the row must already be in view.
      const int y = list->rect.top + (row - list->firstVisible) * list->rowHeight +
                    list->rowHeight / 2;
      ClickAt(OnScreen(d, list->rect.left + 30, y));
    };
  }
};

// Every list whose double click chooses: a double click on a row chooses it and acts as OK.
TEST_F(OffMapArtillery, ADoubleClickOnAListRowChoosesItAndActsAsOk) {
  const auto doubleRow = [](int id, int row) -> Step {
    // Both clicks belong to one step, so they are queued back to back with nothing between them.
    // As two steps they would be parted by a queued call.
    return [id, row] {
      Row(id, row)();
      Row(id, row)();
    };
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::function<void()> run;  // runs the dialog and checks what was chosen
  };
  const Case cases[] = {
      {"Add artillery type: 08.  US MLRS Bn 227mm",
       {Item(302), doubleRow(200, 7), CloseBox()},
       [] {
         RunOffMapArtilleryWindow(FORCE_RED);
         const ArtilleryRecord* r = g_forces[FORCE_RED].artillery;
         ASSERT_NE(r, nullptr) << "no battery was added";
         EXPECT_EQ(r->weaponKey, 1012);
         EXPECT_EQ(r->next, nullptr);
       }},
      {"a list-choice window (optional units, target types)",
       {doubleRow(202, 1)},
       [] {
         const char texts[3][64] = {"Alpha", "Bravo", "Charlie"};
         int row = -1;
         EXPECT_EQ(ListChoiceWindow(1, 0, 0, "Choose", texts, 3, &row, nullptr), 1);
         EXPECT_EQ(row, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Steps(c.steps);
    c.run();
    EXPECT_TRUE(script().ScriptExhausted());
    // Clears what a failed case may have left, so that its input does not run on into the next
    // dialog.
    script().ClearScript();
  }
}

TEST_F(OffMapArtillery, TypeTableInItsOrderWithRowsByClass) {
  int last = 0;
  ArtilleryTypeSummary* table = LoadArtilleryTypeList(0, &last);
  ASSERT_NE(table, nullptr);
  // The index of the last row, not the number of rows: 19 for a table of 20. The first word of
  // each row repeats it.
  EXPECT_EQ(last, 19);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(table[i].words[ATS_KEY], kUmpireArtilleryKeys[i]);
    EXPECT_EQ(table[i].words[0], 19);
  }
  EXPECT_EQ(table[7].words[ATS_KEY], 1012);
  EXPECT_EQ(FormatArtilleryTypeRow(8, table[7]), "08.  US MLRS Bn 227mm");
  EXPECT_EQ(table[7].words[ATS_ICM], 4);
  EXPECT_EQ(table[7].words[ATS_HE], 0);
  EXPECT_EQ(FormatArtilleryTypeRow(11, table[10]), "11.  OPFOR Howitzer 152mm");
  EXPECT_EQ(FormatArtilleryTypeRow(18, table[17]), "18.  Howitzer WW2 Light");
  // The table is allocated for the caller, who has to free it with delete[].
  delete[] table;

  ArtilleryRecord r{};
  r.weaponKey = 1002;
  LoadArtilleryWeaponData(&r, nullptr);
  r.heRounds = 10;
  r.smokeRounds = 3;
  EXPECT_EQ(FormatOffMapArtilleryRow(1, r), "01. Howitzer 155mm, Idle. Ammo: HE x 10, Smoke x 3");
  r.active = 1;
  r.icmRounds = 4;
  r.heRounds = 0;
  r.smokeRounds = 0;
  // Kinds with no rounds are left out, and "Busy" follows from active. The comma and space belong
  // to the ICM part itself, so they remain at the end when nothing comes after it.
  EXPECT_EQ(FormatOffMapArtilleryRow(12, r), "12. Howitzer 155mm, Busy. Ammo: ICM x 4, ");
}

TEST_F(OffMapArtillery, AddingMlrsGivesOnlyIcmAndAWrongChanceIsReset) {
  std::string alert;
  bool icmUsable = false, heUsable = true, smokeUsable = true;
  // Rows count from 0, so row 7 is the eighth type, the MLRS. Later the first CloseBox is answered
  // by the alert about the 30 and leaves the window open, which is why a second one follows.
  Steps({Item(302), Row(200, 7),
         Shot("offmap-artillery-add.png"), Item(1),
         [&] {
           PortRecord* w = FrontDialog();
           icmUsable = FindDialogItem(w, 305)->visible && FindDialogItem(w, 305)->enabled;
           heUsable = FindDialogItem(w, 307)->visible;
           smokeUsable = FindDialogItem(w, 309)->visible;
         },
         Shot("offmap-artillery.png"), Retype(314, "30"),
         CloseBox(), ReadAlert(&alert),
         CloseBox()});
  RunOffMapArtilleryWindow(FORCE_RED);
  EXPECT_EQ(alert, "An unacceptable number was entered for Chance of New Ammo.  I have reset it.");
  EXPECT_EQ(g_forces[FORCE_RED].resupplyChance, 25);
  const ArtilleryRecord* r = g_forces[FORCE_RED].artillery;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->weaponKey, 1012);
  EXPECT_EQ(r->icmRounds, 4);
  EXPECT_EQ(r->heRounds, 0);
  EXPECT_EQ(r->smokeRounds, 0);
  EXPECT_EQ(r->number, 1);
  EXPECT_TRUE(icmUsable);
  EXPECT_FALSE(heUsable);
  EXPECT_FALSE(smokeUsable);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(OffMapArtillery, DeletingSelectsTheRowThatTakesItsPlaceAndTypedRoundsStopAtTheLimit) {
  int last = 0;
  ArtilleryTypeSummary* table = LoadArtilleryTypeList(0, &last);
  for (int i = 0; i < 3; ++i) AddOffMapBattery(FORCE_RED, table[3]);  // 155 mm: every kind
  delete[] table;
  int afterLast = -2, afterOnly = -2;
  // Deleting the last of three rows moves the selection up to row 1, and the 99999 goes to that
  // battery, stopping at 32767, the most a 16-bit number holds. Row 0 is deleted next, so the
  // battery left is the one with the typed rounds, now renumbered 1.
  Steps({Row(313, 2), Item(303), [&] { afterLast = Selected(FrontDialog(), 313); },
         Retype(307, "99999"), Row(313, 0), Item(303), CloseBox()});
  RunOffMapArtilleryWindow(FORCE_RED);
  EXPECT_EQ(afterLast, 1);
  ASSERT_EQ(Count(g_forces[FORCE_RED].artillery), 1);
  EXPECT_EQ(g_forces[FORCE_RED].artillery->heRounds, 32767);
  EXPECT_EQ(g_forces[FORCE_RED].artillery->number, 1);
  // Deleting the only row leaves no selection and the fields as they were.
  Steps({Item(303), [&] { afterOnly = Selected(FrontDialog(), 313); }, CloseBox()});
  RunOffMapArtilleryWindow(FORCE_RED);
  EXPECT_EQ(afterOnly, -1);
  EXPECT_EQ(g_forces[FORCE_RED].artillery, nullptr);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(OffMapArtillery, ABatteryOfAnotherTypeShowsTheErrorCode) {
  // This key is not one of the umpire's twenty types. The battery is added before the window
  // opens, so the alert is the first thing the script meets.
  ArtilleryTypeSummary mortar{};
  mortar.words[ATS_KEY] = 1003;  // the 81 mm mortar of a scenario
  AddOffMapBattery(FORCE_RED, mortar);
  std::string alert;
  Steps({ReadAlert(&alert), CloseBox()});
  RunOffMapArtilleryWindow(FORCE_RED);
  EXPECT_EQ(alert,
            "Report error code 1123 to software developer.  Save game now and send saved game file "
            "to developer.");
  EXPECT_TRUE(script().ScriptExhausted());
}

// ---- Air support ----------------------------------------------------------------------------

TEST_F(OffMapArtillery, AirFlightsAddedWithDefaultsClampedAndDeleted) {
  int selectedAfterDelete = -2;
  std::string alert;
  // The first flight with empty fields takes its type's defaults; the swatch then picks the
  // World War II type, which the next addition keeps until the swatch goes round again.
  Steps({Item(302), Item(1), Item(302), Item(200), Shot("air-support-add.png"), Item(1),
         Item(302), Item(200), Item(1), Row(313, 0), Retype(306, "200"),
         Shot("air-support-admin.png"), Row(313, 1), Item(303),
         [&] { selectedAfterDelete = Selected(FrontDialog(), 313); }, Retype(304, "40"),
         CloseBox(), ReadAlert(&alert), CloseBox()});
  RunAirSupportAdminWindow(FORCE_BLUE);
  const AirSortieRecord* s = g_forces[FORCE_BLUE].airSorties;
  // Three flights were added: the swatch was clicked once for the second and once more for the
  // third, which brought back type 693. Row 1, the middle one, was then deleted, and the third
  // flight took over its number and the selection.
  ASSERT_EQ(Count(s), 2);
  EXPECT_EQ(s->aircraftType, 693);
  // The 200 typed for the first flight was brought down to 120.
  EXPECT_EQ(s->airAlertMinutes, 120);
  EXPECT_EQ(s->groundAlertMinutes, 4);
  EXPECT_EQ(s->alertState, AIR_ON_AIR_ALERT);
  EXPECT_EQ(s->next->aircraftType, 693);  // the World War II flight in the middle went
  EXPECT_EQ(s->next->number, 2);
  EXPECT_EQ(selectedAfterDelete, 1);
  EXPECT_EQ(alert,
            "An unacceptable number was entered for Chance of Unplanned Support.  I have reset it.");
  EXPECT_EQ(g_forces[FORCE_BLUE].randomSortieChanceA, 25);
  EXPECT_TRUE(script().ScriptExhausted());
  // The list's rows: the flights' status rows without mark or PIN, even in a network game.
  g_gameMode = MODE_NETWORK;
  AirSortieRecord* first = g_forces[FORCE_BLUE].airSorties;
  // A mark and a network game are set up on purpose, to show that neither adds anything to the
  // row.
  first->computerMark = 1;
  EXPECT_EQ(FormatAdminSortieRow(1, first), "01. Aircraft on air alert. 120 min to battle area.");
  first->alertState = 0;  // a state the list does not know: the name ends the row
  EXPECT_EQ(FormatAdminSortieRow(1, first), "01. Aircraft");
  g_gameMode = MODE_SOLITAIRE;
}

// With no row selected the fields are cleared at every pass: times typed for a force without
// flights do not stay, and Add Unit gives the type's defaults.
TEST_F(OffMapArtillery, TimesTypedWithNoFlightSelectedAreClearedAndAddGivesTheDefaults) {
  // Start values that the fields cannot give back as "0", so a step that did not run would fail
  // the checks.
  std::string far = "-", near = "-";
  Steps({Retype(305, "7"), Retype(306, "10"),
         [&] {
           char text[256] = {};
           GetItemText(FrontDialog(), 305, 0, text);
           far = text;
           GetItemText(FrontDialog(), 306, 0, text);
           near = text;
         },
         Item(302), Item(1), CloseBox()});
  RunAirSupportAdminWindow(FORCE_BLUE);
  EXPECT_EQ(far, "0");
  EXPECT_EQ(near, "0");
  const AirSortieRecord* s = g_forces[FORCE_BLUE].airSorties;
  ASSERT_EQ(Count(s), 1);
  EXPECT_EQ(s->aircraftType, 693);
  EXPECT_EQ(s->groundAlertMinutes, 4);
  EXPECT_EQ(s->airAlertMinutes, 4);
  EXPECT_EQ(s->alertState, AIR_ON_AIR_ALERT);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(OffMapArtillery, AnEnrouteFlightPutOnAirAlertFarLosesItsMission) {
  int last = 0;
  AircraftTypeEntry* table = LoadAircraftTypeList(0, &last);
  AirSortieRecord* s = AddAdminAirSortie(FORCE_BLUE, table[1], 0, 0, 7, 0);
  delete[] table;
  s->active = 1;
  // Makes the flight active and due 300 after the present clock time, so it is still on its way
  // when the window opens.
  s->arrivalTime = int16_t(g_gameClock + 300);
  Steps({Item(308), CloseBox()});
  RunAirSupportAdminWindow(FORCE_BLUE);
  // The change of alert takes the flight off its mission but keeps the 7 minutes it was created
  // with.
  EXPECT_EQ(s->active, 0);
  EXPECT_EQ(s->alertState, AIR_ALERT_DELAYED);
  EXPECT_EQ(s->groundAlertMinutes, 7);
  EXPECT_TRUE(script().ScriptExhausted());
}

}  // namespace
