// Fire control given in the orders phase: the SOP applied to a unit and to a force, the SOP
// window, the per-unit rules of engagement and the engagement range dialog and command, each
// driven by scripted input over a headless map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_types.h"
#include "orders/item_install.h"
#include "orders/resupply.h"
#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "orders/sop.h"
#include "orders/target_priorities.h"
#include "orders/ui/engagement_range_dialog.h"
#include "orders/ui/orders_menu_commands.h"
#include "orders/ui/orders_window_commands.h"
#include "platform/ui/font.h"
#include "platform/ui/keys.h"
#include "platform/ui/sound.h"
#include "platform/ui/window.h"
#include "shell/map_fixture.h"
#include "shell/unit_selection.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/sprite_sheet.h"

namespace {

// Where the dialogs open: the preferences' dialog position, below the map window.
constexpr int kWinLeft = 10, kWinTop = 340;

// SOP bits by field, as the combat simulation reads them.
constexpr uint16_t kFiredOnStop = 0x0004, kFiredOnStopSmoke = 0x0008, kFiredOnReverse = 0x0010,
                   kFiredOnReverseSmoke = 0x0020, kFiredOnUnload = 0x0040;
// In each group the smoke choice sits one bit above its plain one, so 0x0004 is Stop with smoke
// here and 0x0002 is plain Stop. The spot-enemy group spans both words: its Reverse choices are
// the top bits of word 0 and its Unload is bit 0 of word 1.
constexpr uint16_t kHitStopSmoke = 0x0004, kHitStop = 0x0002, kHitUnload = 0x0020;
constexpr uint16_t kSpotReverseSmoke = 0x8000, kSpotReverse = 0x4000;

// The dialogs run their own loop until closed, so each test queues its clicks and keys first and
// then makes the call that consumes them. Checks on an open window have to sit in a scripted step,
// and a script that leaves the window open would keep the call from returning.
class FireControl : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    auto device = std::make_unique<pf::RecordingAudioDevice>();
    // The raw pointer is taken before ownership moves to the audio layer. It serves Sounds() until
    // TearDown replaces the device, and must not be used after that.
    audio_ = device.get();
    pf::SetAudioDevice(std::move(device));
    ASSERT_TRUE(LoadSpriteSheet());
    g_gameMode = MODE_SOLITAIRE;
    // PackedPoint holds the vertical value first, so the top comes before the left. ClickDialog
    // adds its offsets to this same place.
    g_prefs.dialogWindowPos = {std::int16_t(kWinTop), std::int16_t(kWinLeft)};
    g_prefs.language = 1;
    ResetSop(&g_copiedSop);
    script().SetIdlePollLimit(100000);
    script().Wait(500);
  }
  // Drops unused script steps first, so that input left over from a failed test cannot reach the
  // next one. Game mode and own pin go back because some tests switch to a network game.
  void TearDown() override {
    script().ClearScript();
    pf::SetAudioDevice(nullptr);
    g_gameMode = MODE_SOLITAIRE;
    g_ownPin = 0;
    MapFixture::TearDown();
  }
  pf::HeadlessBackend& script() { return pf::Headless(); }
  int Sounds(const std::string& id) const {
    int n = 0;
    // Matches by substring and counts from the start of the test, so an expected number covers
    // each window opened so far, not just the last one.
    for (const auto& e : audio_->Played()) n += e.name.find(id) != std::string::npos;
    return n;
  }
  pf::RecordingAudioDevice* audio_ = nullptr;

  // The defaults give the unit smoke and room for passengers, so each SOP choice is open to it.
  // Passing 0 for either takes the matching choices away. ResetSop leaves both words 0 and the
  // distances at their default.
  static UnitRecord* Ground(int h, int smoke = 2, int capacity = 4) {
    UnitRecord* u = AddUnit(FORCE_BLUE, 1001, h, 100);
    u->classFlags = CLASS_GROUND | CLASS_TANK;
    u->smokeCharges = uint8_t(smoke);
    u->capacity = int16_t(capacity);
    ResetSop(&u->sop);
    return u;
  }

  // A click on the dialog at the preferences' position, at its client point.
  void ClickDialog(int x, int y) {
    // The client area starts one pixel inside the window's corner, hence the 1 added to each
    // coordinate.
    script().Click(kWinLeft + 1 + x, kWinTop + 1 + y);
    script().Wait(100);
  }
  // The SOP window's check box of the id (items laid out as the window lays them).
  void ClickSopBox(int id) {
    // Box 205 keeps these starting values. Boxes 206 and 207 share the row at 44, which works
    // because a unit is shown only one of them.
    int left = 8, top = 29;
    if (id == 207 || id == 206) top = 44;
    if (id == 236) top = 59;
    struct G { int first, left, title; };
    for (G g : {G{215, 8, 88}, G{209, 158, 88}, G{221, 8, 181}, G{227, 158, 181}})
      if (id >= g.first && id < g.first + 5) {
        // Five boxes follow each group's title at 15-pixel steps. Box 218 is the fourth in the
        // group starting at 215, so its top is 88 + 5 + 45 = 138 and the click lands at (17, 145).
        left = g.left;
        top = g.title + 5 + 15 * (id - g.first);
      }
    ClickDialog(left + 9, top + 7);
  }
  // The SOP window's bottom buttons: OK, Copy, Clear, Set All.
  void ClickSopButton(int id) {
    // Any id other than 1, 204 and 203 falls through to the x of Set All, so a mistyped id would
    // press that button.
    const int x = id == 1 ? 277 : id == 204 ? 226 : id == 203 ? 176 : 90;
    ClickDialog(x, 280);
  }
  // Replaces the text of an edit item at the client point.
  void TypeInto(int x, int y, const std::string& text) {
    ClickDialog(x, y);
    // The caret goes to the end and eight backspaces empty the box, which is enough for up to
    // eight characters. An empty text then leaves the box empty, as the distance test needs.
    script().PressKey(pf::kVkEnd);
    for (int i = 0; i < 8; ++i) script().PressKey(pf::kVkBack);
    script().TypeText(text);
  }

  // The front program dialog, or null.
  static PortRecord* FrontDialog() {
    // There is no early exit, so the last match in the window list wins. Hidden dialogs are passed
    // over, which is how a test can tell that a window has stepped aside for another. The result
    // is null when no dialog is up, so steps must check it or be sure of their timing.
    PortRecord* found = nullptr;
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
      auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
      if (d != nullptr && d->firstItem != nullptr) found = d;
    }
    return found;
  }
};

// ---- ApplySopToUnit --------------------------------------------------------------------------

TEST_F(FireControl, ApplySopToUnitTakesWhatTheUnitCanUse) {
  SopRecord r{};
  r.word0 = uint16_t(SOP_FIRE_SUPPORT_ON_OWN_POSITION | SOP_CROSS_MINES_NORMAL_SPEED |
                     kFiredOnStopSmoke | kFiredOnUnload | kSpotReverseSmoke);
  // Both minefield speeds are set together, which the SOP window does not allow, so that one
  // record shows how each class filters them: ground units keep both, aircraft neither, landing
  // craft the normal speed alone.
  r.word1 = uint16_t(kHitStop | kHitUnload | SOP_EVASIVE_ACTION | SOP_CROSS_MINES_BREACHING_SPEED);
  for (int16_t& d : r.reverseDistance) d = 350;
  struct Case {
    const char* what;
    uint16_t classFlags;
    int smoke, capacity;
    bool immobile;
    uint16_t word0, word1;  // expected, from a cleared SOP with the marks below
  };
  // Every unit starts with a run-time mark and an Unload choice of its own.
  const uint16_t own1 = uint16_t(SOP_MARK_HIT | 0x0001);
  // Without smoke rounds a smoke choice drops to its plain neighbour: 0x0008 in word 0 becomes
  // 0x0004, and 0x8000 becomes 0x4000. The run-time hit mark is expected in each row, because
  // applying an SOP must not erase what combat has recorded.
  const Case cases[] = {
      {"ground unit", CLASS_GROUND, 2, 4, false, r.word0,
       uint16_t(kHitStop | kHitUnload | SOP_CROSS_MINES_BREACHING_SPEED | SOP_MARK_HIT)},
      {"no smoke rounds: smoke choices become plain", CLASS_GROUND, 0, 4, false,
       uint16_t(SOP_FIRE_SUPPORT_ON_OWN_POSITION | SOP_CROSS_MINES_NORMAL_SPEED | kFiredOnStop |
                kFiredOnUnload | kSpotReverse),
       uint16_t(kHitStop | kHitUnload | SOP_CROSS_MINES_BREACHING_SPEED | SOP_MARK_HIT)},
      {"no capacity: own Unload kept", CLASS_GROUND, 2, 0, false,
       uint16_t(r.word0 & ~kFiredOnUnload),
       uint16_t(kHitStop | SOP_CROSS_MINES_BREACHING_SPEED | own1)},
      {"aircraft: no minefield speeds", CLASS_AIRCRAFT, 2, 4, false,
       uint16_t(r.word0 & ~SOP_CROSS_MINES_NORMAL_SPEED), uint16_t(kHitStop | kHitUnload | SOP_MARK_HIT)},
      {"helicopter: evasive action", CLASS_AIRCRAFT | CLASS_HELICOPTER, 2, 4, false,
       uint16_t(r.word0 & ~SOP_CROSS_MINES_NORMAL_SPEED),
       uint16_t(kHitStop | kHitUnload | SOP_EVASIVE_ACTION | SOP_MARK_HIT)},
      {"immobilised helicopter keeps its own", CLASS_AIRCRAFT | CLASS_HELICOPTER, 2, 4, true,
       uint16_t(r.word0 & ~SOP_CROSS_MINES_NORMAL_SPEED),
       uint16_t(kHitStop | kHitUnload | SOP_MARK_HIT)},
      {"landing craft: normal speed only", CLASS_WATERCRAFT, 2, 4, false, r.word0,
       uint16_t(kHitStop | kHitUnload | SOP_MARK_HIT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* u = Ground(100, c.smoke, c.capacity);
    u->classFlags = c.classFlags;
    if (c.immobile) u->flags2 |= FLAGS2_IMMOBILIZED;
    // Only the unit without capacity starts with the Unload bit 0x0001. Its result must keep that
    // bit and gain neither 0x0040 in word 0 nor 0x0020 in word 1 from the applied record.
    u->sop.word1 = c.capacity == 0 ? own1 : SOP_MARK_HIT;
    ApplySopToUnit(&r, u);
    EXPECT_EQ(u->sop.word0, c.word0);
    EXPECT_EQ(u->sop.word1, c.word1);
    // The reverse distances are copied whatever the class; the last of the four stands for the
    // rest.
    EXPECT_EQ(u->sop.reverseDistance[3], 350);
  }
}

TEST_F(FireControl, ApplySopToUnitLeavesMarkersItemsAndOtherPlayersAlone) {
  SopRecord r{};
  r.word0 = kFiredOnReverse;
  r.reverseDistance[0] = 999;
  UnitRecord* marker = Ground(100);
  marker->typeId = 12;
  UnitRecord* bomb = Ground(150);
  bomb->classFlags = CLASS_ITEM;
  UnitRecord* other = Ground(200);
  other->pin = 7;
  // A null unit must be accepted quietly, since the call has no result to report a refusal with.
  ApplySopToUnit(&r, nullptr);
  ApplySopToUnit(&r, marker);
  ApplySopToUnit(&r, bomb);
  g_gameMode = MODE_NETWORK;
  // The unit's pin is 7 and the own pin becomes 8, so in a network game it belongs to somebody
  // else. The marker and the bomb are tried before the mode changes, so their refusal owes nothing
  // to the pin.
  g_ownPin = other->pin + 1;
  ApplySopToUnit(&r, other);
  for (UnitRecord* u : {marker, bomb, other}) {
    EXPECT_EQ(u->sop.word0, 0);
    EXPECT_EQ(u->sop.reverseDistance[0], SOP_DEFAULT_REVERSE_M);
  }
  // The umpire seat may change any player's unit.
  g_umpireSeat = 1;
  ApplySopToUnit(&r, other);
  // Put back by the test itself, because this fixture's own SetUp and TearDown do not touch the
  // umpire seat.
  g_umpireSeat = 0;
  EXPECT_EQ(other->sop.word0, kFiredOnReverse);
}

// ---- The SOP window --------------------------------------------------------------------------

TEST_F(FireControl, SopWindowShowsOnlyTheChoicesTheUnitHas) {
  struct Case {
    const char* what;
    uint16_t classFlags;
    int smoke, capacity;
    std::vector<int> hidden, shown;
  };
  // A group's boxes run Stop, Stop with smoke, Reverse, Reverse with smoke, Unload. A unit without
  // smoke therefore loses the second and fourth of each group, such as 210 and 212, and one
  // without capacity loses the fifth, such as 213.
  const Case cases[] = {
      {"ground unit", CLASS_GROUND, 2, 4, {207}, {205, 206, 236, 210, 212, 213, 231}},
      {"no smoke rounds", CLASS_GROUND, 0, 4, {210, 212, 216, 218, 222, 224, 228, 230}, {209, 211}},
      {"no capacity", CLASS_GROUND, 2, 0, {213, 219, 225, 231}, {212}},
      {"aircraft", CLASS_AIRCRAFT, 2, 4, {206, 236}, {207}},
      {"landing craft", CLASS_WATERCRAFT, 2, 4, {207, 236}, {206}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* u = Ground(100, c.smoke, c.capacity);
    u->classFlags = c.classFlags;
    // An ASSERT inside a scripted step leaves only that step, and a step that is not reached
    // checks nothing. The flag makes either case fail the test.
    bool checked = false;
    script().Wait(100);
    script().Call([&] {
      PortRecord* d = FrontDialog();
      ASSERT_NE(d, nullptr);
      for (int id : c.hidden) EXPECT_EQ(FindDialogItem(d, id)->visible, 0) << id;
      for (int id : c.shown) EXPECT_NE(FindDialogItem(d, id)->visible, 0) << id;
      checked = true;
    });
    script().PressKey(pf::kVkEscape);
    SopDialog(u);
    EXPECT_TRUE(checked);
  }
}

TEST_F(FireControl, SopWindowGroupsAllowNoChoiceAndMinefieldSpeedsExcludeEachOther) {
  UnitRecord* u = Ground(100);
  // Neither bit has a box in the window, so OK must carry them over from the stored word instead
  // of building the word from the boxes alone.
  u->sop.word1 = SOP_MARK_FIRED | 0x8000;  // a run-time mark and the never-set bit are kept
  ClickSopBox(211);  // If fired on: Reverse
  ClickSopBox(209);  // then Stop: Reverse goes
  ClickSopBox(227);  // If spot enemy: Stop, clicked twice: the group is clear again
  ClickSopBox(227);
  ClickSopBox(231);  // If spot enemy: Unload (bit 0 of word 1)
  ClickSopBox(206);
  ClickSopBox(236);  // breaching speed turns normal speed off
  ClickSopBox(205);
  ClickSopBox(218);  // If fired on and hit: Reverse & Pop Smoke
  ClickSopButton(1);
  SopDialog(u);
  // Stop gives 0x0004 and box 205 the fire support bit. The Reverse clicked first is gone, the
  // twice-clicked spot-enemy Stop adds nothing, and normal minefield speed was cleared when box
  // 236 was clicked.
  EXPECT_EQ(u->sop.word0, uint16_t(SOP_FIRE_SUPPORT_ON_OWN_POSITION | kFiredOnStop));
  // Box 231 gives 0x0001, box 236 the breaching speed and box 218 gives 0x0010; the last two terms
  // were there before the window opened.
  EXPECT_EQ(u->sop.word1, uint16_t(0x0001 | SOP_CROSS_MINES_BREACHING_SPEED | 0x0010 |
                                   SOP_MARK_FIRED | 0x8000));
}

TEST_F(FireControl, SopWindowStoresDistancesAndShowsWhatItStored) {
  UnitRecord* u = Ground(100);
  u->sop.word0 = kFiredOnReverseSmoke;
  u->sop.reverseDistance[0] = 450;
  // If fired on's distance box stands level with Reverse: x 158 + 69, y 93 + 30.
  TypeInto(158 + 69 + 10, 93 + 30 + 7, "40000");  // beyond the field: stored as its largest
  // The hit group stands at left 8, and its distance is element 2 of the array, while the fired-on
  // group's is element 0.
  TypeInto(8 + 69 + 10, 93 + 30 + 7, "");         // If fired on and hit: empty stores 0
  ClickSopButton(204);                              // Copy
  // Copy does not close the window, so Escape has to. The typed distances are expected in the unit
  // as well as in the copied SOP although OK was not pressed.
  script().PressKey(pf::kVkEscape);
  SopDialog(u);
  EXPECT_EQ(u->sop.word0, kFiredOnReverseSmoke);
  // The field is a signed 16-bit number: 40000 cut down to it would read -25536, a negative
  // distance, so the value is held at 32767 instead.
  EXPECT_EQ(u->sop.reverseDistance[0], 32767);
  EXPECT_EQ(u->sop.reverseDistance[2], 0);
  EXPECT_EQ(g_copiedSop.reverseDistance[0], 32767);
  EXPECT_EQ(g_copiedSop.word0, kFiredOnReverseSmoke);
  // Opened again, the window shows what it stored and stores it back unchanged.
  const SopRecord before = u->sop;
  script().PressKey(pf::kVkEscape);
  SopDialog(u);
  EXPECT_EQ(u->sop.word0, before.word0);
  EXPECT_EQ(u->sop.word1, before.word1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(u->sop.reverseDistance[i], before.reverseDistance[i]);
}

TEST_F(FireControl, ClearThenEscapeKeepsTheClearedSop) {
  UnitRecord* u = Ground(100);
  u->sop.word0 = uint16_t(kFiredOnStop | SOP_FIRE_SUPPORT_ON_OWN_POSITION);
  // A run-time mark is set along with a choice, because Clear is expected to wipe both. That is
  // unlike OK, which keeps the marks.
  u->sop.word1 = uint16_t(SOP_MARK_SMOKE | kHitStopSmoke);
  for (int16_t& d : u->sop.reverseDistance) d = 900;
  // Clear acts on the unit at once, so the Escape that follows closes the window but does not
  // bring the old SOP back.
  ClickSopButton(203);
  script().PressKey(pf::kVkEscape);
  SopDialog(u);
  EXPECT_EQ(u->sop.word0, 0);
  EXPECT_EQ(u->sop.word1, 0);
  for (int16_t d : u->sop.reverseDistance) EXPECT_EQ(d, SOP_DEFAULT_REVERSE_M);
}

TEST_F(FireControl, SetAllReachesGroundUnitsOrHelicoptersOnly) {
  UnitRecord* tank = Ground(100);
  UnitRecord* other = Ground(200);
  UnitRecord* helo = Ground(300);
  helo->classFlags = CLASS_AIRCRAFT | CLASS_HELICOPTER;
  UnitRecord* bomb = Ground(400);
  bomb->classFlags = CLASS_ITEM;
  UnitRecord* enemy = AddUnit(FORCE_RED, 1001, 500, 100);
  enemy->classFlags = CLASS_GROUND;
  // Set All sends the choices now in the window, so the box must be clicked before the button.
  ClickSopBox(209);
  ClickSopButton(202);
  // This step runs while the tank's window is still open, which shows that the other unit changed
  // on Set All and not on OK.
  script().Call([&] { EXPECT_EQ(other->sop.word0, kFiredOnStop) << "at once"; });
  ClickSopButton(1);
  SopDialog(tank);
  EXPECT_EQ(tank->sop.word0, kFiredOnStop);
  EXPECT_EQ(other->sop.word0, kFiredOnStop);
  EXPECT_EQ(helo->sop.word0, 0);
  EXPECT_EQ(bomb->sop.word0, 0);
  EXPECT_EQ(enemy->sop.word0, 0);
  // From a helicopter's window only helicopters change.
  ClickSopBox(211);
  ClickSopButton(202);
  ClickSopButton(1);
  SopDialog(helo);
  EXPECT_EQ(helo->sop.word0, kFiredOnReverse);
  // The helicopter's Reverse must not reach the tanks, so this unit still has the Stop given from
  // the first window.
  EXPECT_EQ(other->sop.word0, kFiredOnStop);
}

// ---- Rules of engagement ---------------------------------------------------------------------

TEST_F(FireControl, RoeOkRewritesTheMaskAndKeepsTheOwnForceBit) {
  UnitRecord* u = Ground(100);
  u->roeMask = 0x0001 | 0x0002;  // own force (Blue) and Red
  // The rows are 18 pixels apart, one for each force: force 2 is clicked at y = 30 + 18 + 8 = 56.
  // In the mask a force's bit is its number less one, so Blue is 0x0001 and the fourth force
  // 0x0008.
  auto box = [this](int force) { ClickDialog(131, 30 + 18 * (force - 1) + 8); };
  // Cancel after toggling leaves the mask.
  box(2);
  box(3);
  ClickDialog(100, 195);
  RulesOfEngagementDialog(u);
  EXPECT_EQ(u->roeMask, 0x0003);
  // The own-force box is hidden: its click does nothing, its bit survives OK.
  bool hidden = false;
  script().Wait(100);
  // Item 201 is the box of the unit's own force. Its state is read here and tested after the
  // dialog closes.
  script().Call([&] { hidden = FindDialogItem(FrontDialog(), 201)->visible == 0; });
  box(1);
  box(2);
  box(4);
  ClickDialog(165, 195);
  RulesOfEngagementDialog(u);
  EXPECT_TRUE(hidden);
  // From 0x0003 the click on force 2 clears 0x0002 and the click on force 4 sets 0x0008. Bit
  // 0x0001 stays although a click was aimed at its hidden box.
  EXPECT_EQ(u->roeMask, 0x0001 | 0x0008);
}

// ---- Engagement range ------------------------------------------------------------------------

TEST_F(FireControl, EngagementRangeDialogResults) {
  UnitRecord* u = Ground(100);
  u->engagementRange = 0;
  struct Case {
    const char* what;
    std::string typed;  // "" leaves the box
    int click;          // client x, y of the button pressed
    int clickY;
    int result, metres, useMaximum;
  };
  const Case cases[] = {
      {"OK with a range", "800", 200, 49, ENGAGEMENT_RANGE_SET, 800, 0},
      {"OK with 0 is Zero", "0", 200, 49, ENGAGEMENT_RANGE_ZERO, 0, 0},
      {"Zero", "", 42, 80, ENGAGEMENT_RANGE_ZERO, 0, 0},
      {"Maximum", "", 107, 80, ENGAGEMENT_RANGE_MAXIMUM, 0, 1},
      {"Cancel", "900", 200, 80, ENGAGEMENT_RANGE_CANCEL, 0, 0},
  };
  // Centred on a 1024 x 768 screen: 250 x 102 client.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script().Wait(100);
    // This dialog does not open at the preferences' place, so its origin is known only once it is
    // up. The step reads the origin and queues the real clicks from inside the dialog's loop.
    script().Call([&] {
      PortRecord* d = FrontDialog();
      ASSERT_NE(d, nullptr);
      const pf::Point o = pf::ClientToScreen(d->window, {0, 0});
      if (!c.typed.empty()) {
        script().Click(o.x + 30, o.y + 44);
        script().PressKey(pf::kVkEnd);
        for (int i = 0; i < 8; ++i) script().PressKey(pf::kVkBack);
        script().TypeText(c.typed);
      }
      script().Click(o.x + c.click, o.y + c.clickY);
    });
    // Starting from -1 shows that the dialog writes both outputs on each way out: even Cancel
    // after typing 900 must return 0 for both.
    int metres = -1, useMaximum = -1;
    EXPECT_EQ(EngagementRangeDialog(FORCE_BLUE, u, &metres, &useMaximum), c.result);
    EXPECT_EQ(metres, c.metres);
    EXPECT_EQ(useMaximum, c.useMaximum);
  }
}

TEST_F(FireControl, EngagementRangeRefusesMoreThanTenKilometres) {
  UnitRecord* u = Ground(100);
  int alerts = 0;
  script().Wait(100);
  script().Call([&] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr);
    const pf::Point o = pf::ClientToScreen(d->window, {0, 0});
    script().Click(o.x + 30, o.y + 44);
    for (int i = 0; i < 8; ++i) script().PressKey(pf::kVkBack);
    script().TypeText("20000");
    // 20000 is above the ten-kilometre limit, so this OK must raise the alert and leave the dialog
    // open.
    script().Click(o.x + 200, o.y + 49);
    script().Wait(200);
    // The nested step runs after the outer one has returned, so the origin is captured by value.
    // The counter belongs to the test's own frame and may be taken by reference.
    script().Call([&, o] {
      alerts = Sounds("13071");
      // Return dismisses the alert; only then can the clicks below reach the dialog again.
      script().PressKey(pf::kVkReturn);
      script().Wait(200);
      script().Click(o.x + 30, o.y + 44);
      for (int i = 0; i < 8; ++i) script().PressKey(pf::kVkBack);
      script().TypeText("1200");
      script().Click(o.x + 200, o.y + 49);
    });
  });
  int metres = 0, useMaximum = 0;
  EXPECT_EQ(EngagementRangeDialog(FORCE_BLUE, u, &metres, &useMaximum), ENGAGEMENT_RANGE_SET);
  EXPECT_EQ(alerts, 1);
  EXPECT_EQ(metres, 1200);
}

TEST_F(FireControl, SetEngagementRangeChangesSelectedUnitsOnTheMap) {
  UnitRecord* a = Ground(100);
  UnitRecord* b = Ground(200);
  UnitRecord* off = Ground(300);
  // The unit stays selected while off the map, so its unchanged range shows that the command looks
  // at the state and not only at the selection.
  off->state = UNIT_OFF_MAP;
  for (UnitRecord* u : {a, b, off}) {
    u->maxEngagementRange = 1e9;
    u->engagementRange = 5;
    u->flags1 |= FLAGS1_SELECTED;
  }
  // The selection is made by hand, so the count has to agree with the three flags set above.
  g_selectionCount = 3;
  script().Wait(100);
  script().Call([&] {
    const pf::Point o = pf::ClientToScreen(FrontDialog()->window, {0, 0});
    script().Click(o.x + 107, o.y + 80);  // Maximum
  });
  SetEngagementRangeCommand(FORCE_BLUE);
  // Maximum gives each unit its own maxEngagementRange, not one number for the whole selection.
  // The huge value cannot be mistaken for the 5 it started with.
  EXPECT_EQ(a->engagementRange, 1e9);
  EXPECT_EQ(b->engagementRange, 1e9);
  EXPECT_EQ(off->engagementRange, 5);
  EXPECT_EQ(a->flags1 & FLAGS1_SELECTED, 0) << "everything is deselected";
}

// ---- Target priorities -----------------------------------------------------------------------

TEST_F(FireControl, SliderGivesMultiplesOfHundredMetres) {
  // One pixel is worth 20 m, rounded to the nearest hundred and held between 0 and 2000. Offset 2
  // is 40 m and gives 0, offset 3 is 60 m and gives 100, and 47 is 940 m and gives 900.
  const int cases[][2] = {{-5, 0}, {0, 0}, {2, 0}, {3, 100}, {12, 200}, {47, 900}, {100, 2000},
                          {140, 2000}};
  for (const auto& c : cases) EXPECT_EQ(SliderRadiusMetres(c[0]), c[1]) << c[0];
  EXPECT_EQ(RadiusKnobOffset(5000), 100) << "a typed radius beyond the slider: knob at its end";
  // The way back cuts the fraction off: 250 / 20 = 12.5 puts the knob at 12.
  EXPECT_EQ(RadiusKnobOffset(250), 12);
}

TEST_F(FireControl, StoringPrioritiesOnClose) {
  UnitRecord* u = Ground(100);
  UnitRecord* enemy = AddUnit(FORCE_RED, 1001, 300, 100);
  UnitRecord* other = AddUnit(FORCE_RED, 1001, 320, 100);
  struct Case {
    const char* what;
    int unitChoice, typeChoice, trpChoice;
    UnitRecord* candidate;
    uint16_t type;
    int radius;
    PackedPoint point;
    UnitRecord* priority;
    uint16_t flags;  // FLAGS2 priority bits expected
    bool trp;
  };
  // The flags mean High only, so a Low choice keeps its unit, type or TRP and sets no bit. A High
  // type of 0 sets no bit either. In the last row the point (0, 0) stands for no point, so the
  // radius of 500 is dropped with it.
  const Case cases[] = {
      {"all High", PRIORITY_HIGH, PRIORITY_HIGH, PRIORITY_HIGH, enemy, CLASS_TANK, 500, {100, 200},
       enemy, uint16_t(FLAGS2_PRIORITY_TARGET | FLAGS2_PRIORITY_TYPE | FLAGS2_TRP_PRIORITY), true},
      {"all Low", PRIORITY_LOW, PRIORITY_LOW, PRIORITY_LOW, enemy, CLASS_TANK, 500, {100, 200},
       enemy, 0, true},
      {"unit None keeps no unit", PRIORITY_NONE, PRIORITY_HIGH, PRIORITY_NONE, enemy, 0, 0, {},
       nullptr, 0, false},
      {"a TRP without a point is none", PRIORITY_LOW, PRIORITY_LOW, PRIORITY_HIGH, nullptr, 0, 500,
       {}, nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    u->target = other;
    // Overwrites the flags, so that priority bits stored by the previous case cannot pass for this
    // one's.
    u->flags2 = FLAGS2_VISIBLE;
    PriorityChoices p;
    p.choice[PRIORITY_SECTION_UNIT] = c.unitChoice;
    p.choice[PRIORITY_SECTION_TYPE] = c.typeChoice;
    p.choice[PRIORITY_SECTION_TRP] = c.trpChoice;
    p.candidate = c.candidate;
    p.type = c.type;
    p.radiusM = c.radius;
    p.point = c.point;
    StoreTargetPriorities(u, p);
    EXPECT_EQ(u->priorityTarget, c.priority);
    EXPECT_EQ(u->priorityTargetType, c.type);
    EXPECT_EQ(u->flags2 & (FLAGS2_PRIORITY_TARGET | FLAGS2_PRIORITY_TYPE | FLAGS2_TRP_PRIORITY),
              c.flags);
    // A radius other than 0 is what marks a TRP as set; there is no separate flag for a Low one.
    EXPECT_EQ(u->dfTrpRadius != 0, c.trp);
    if (c.trp) {
      EXPECT_EQ(u->dfTrpRadius, MetersToSquaredUnits(c.radius));
    }
    EXPECT_EQ(u->target, nullptr) << "a current target other than the priority unit goes";
  }
  // The same store with the current target equal to the candidate. The two together show that a
  // target is dropped for being another unit, not merely because priorities were stored.
  u->target = enemy;
  PriorityChoices keep;
  keep.candidate = enemy;
  keep.choice[PRIORITY_SECTION_UNIT] = PRIORITY_LOW;
  StoreTargetPriorities(u, keep);
  EXPECT_EQ(u->target, enemy) << "the priority unit stays the current target";
}

class PrioritiesWindow : public FireControl {
 protected:
  void ClickMap(int h, int v, bool alt = false) {
    // Map points become client points by taking off the view's origin, so the helper works
    // wherever the map is scrolled, as long as the point is in view.
    const pf::Point s =
        pf::ClientToScreen(g_mainWindow->window, {h - g_viewRect.left, v - g_viewRect.top});
    // Alt has to be down before the click and up after it, because the window reads the key with
    // the click. Left down, it would turn later clicks into High ones.
    if (alt) script().KeyDown(pf::kVkAlt);
    script().Click(s.x, s.y);
    if (alt) script().KeyUp(pf::kVkAlt);
    script().Wait(300);
  }
  void ClickBox(int top) { ClickDialog(20, top + 7); }
};

// Every section's check boxes, labels included, stand clear of one another, inside their section
// and inside the window's frame; with the font's descent the labels' letters are whole.
TEST_F(PrioritiesWindow, EveryCheckBoxAndItsLabelShowsWhole) {
  UnitRecord* u = Ground(100);
  script().Call([] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr);
    ShortRect client;
    GetPortClientRect(d, &client);
    FontHandle font = MakeFont(nullptr, 3, 11, 1);
    ASSERT_NE(font, nullptr);
    // The text position is the baseline, so letters such as g and p reach below it by the descent.
    // Checking the baseline alone would miss letters cut off at the bottom.
    const int descent = font->Metrics().descent;
    DeleteGdiObject(font);
    // The sections' click areas, in the order of the boxes' ids below.
    const int areas[3] = {116, 118, 117};
    // Each row belongs to the area at the same index, and neither list is in rising order: 109 to
    // 111 go with area 118, and 106 to 108 with area 117.
    const int ids[3][3] = {{3, 104, 105}, {109, 110, 111}, {106, 107, 108}};
    for (int s = 0; s < 3; ++s) {
      const DialogItem* area = FindDialogItem(d, areas[s]);
      ASSERT_NE(area, nullptr);
      int lastBottom = 0;
      for (int id : ids[s]) {
        SCOPED_TRACE(id);
        const DialogItem* box = FindDialogItem(d, id);
        ASSERT_NE(box, nullptr);
        const int labelBottom = box->textPos.v + descent;
        EXPECT_GE(box->rect.top, lastBottom) << "overlaps the box above";
        // Keeps the lower of the box's edge and the label's edge, so the next box must clear both
        // of them.
        lastBottom = std::max<int>(box->rect.bottom, labelBottom);
        EXPECT_GE(box->rect.top, area->rect.top);
        EXPECT_LE(lastBottom, area->rect.bottom - 2) << "crosses the section's frame";
        EXPECT_LE(lastBottom, client.bottom - 4) << "crosses the window's frame";
      }
    }
  });
  script().Call([this] {
    std::string error;
    EXPECT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + "/priorities-window.png",
                                    &error))
        << error;
  });
  script().PressKey(pf::kVkEscape);
  TargetPrioritiesDialog(u, 56);
}

// The pick cursor shows over the map only: coming back over the window the mouse gets the arrow
// for its check boxes and slider, and the pick cursor again once it leaves.
TEST_F(PrioritiesWindow, ThePickCursorShowsOverTheMapAndTheArrowOverTheWindow) {
  UnitRecord* u = Ground(100);
  // The window over the main window, the map beside it.
  constexpr int kLeft = 150, kTop = 20;
  g_prefs.dialogWindowPos = {std::int16_t(kTop), std::int16_t(kLeft)};
  const pf::Point map = pf::ClientToScreen(g_mainWindow->window, {60, 150});
  const pf::Point window{kLeft + 1 + 20, kTop + 1 + 147};
  std::vector<pf::CursorKind> seen;
  // Each place is visited twice, since a cursor that changes once and then sticks would pass a
  // single round.
  for (const pf::Point& at : {map, window, map, window}) {
    script().MoveMouse(at.x, at.y);
    script().Wait(100);
    // The cursor is read in a step between two moves; after the dialog has closed only its final
    // shape would be left to see.
    script().Call([this, &seen] {
      ShortRect main, frame, both;
      GetPortWindowRect(g_mainWindow, &main);
      GetPortWindowRect(FrontDialog(), &frame);
      // If the dialog lay beside the main window, an arrow over it would prove little. The overlap
      // makes the two compete for the same spot.
      ASSERT_NE(RectIntersection(&both, frame, main), 0) << "the window lies over the main one";
      seen.push_back(script().Cursor().kind);
    });
  }
  script().PressKey(pf::kVkEscape);
  TargetPrioritiesDialog(u, 57);
  const std::vector<pf::CursorKind> expected = {pf::CursorKind::kBitmap, pf::CursorKind::kArrow,
                                                pf::CursorKind::kBitmap, pf::CursorKind::kArrow};
  EXPECT_EQ(seen, expected) << "map, window, map, window";
}

TEST_F(PrioritiesWindow, TrpNoneTakesEffectAtOnce) {
  UnitRecord* u = Ground(100);
  u->dfTrpPoint = {150, 200};
  u->dfTrpRadius = MetersToSquaredUnits(500);
  u->flags2 |= FLAGS2_TRP_PRIORITY;
  ClickBox(125);  // DF TRP None/Cancel
  // Starts at -1 so that a step that did not run cannot look like the expected 0. The radius is
  // read while the window is still open, which is how the test knows the change did not wait for
  // closing.
  int radiusBeforeClosing = -1;
  script().Call([&] { radiusBeforeClosing = u->dfTrpRadius; });
  script().PressKey(pf::kVkEscape);
  TargetPrioritiesDialog(u, 57);
  EXPECT_EQ(radiusBeforeClosing, 0);
  EXPECT_EQ(u->dfTrpPoint.h, 0);
  EXPECT_EQ(u->flags2 & FLAGS2_TRP_PRIORITY, 0);
}

TEST_F(PrioritiesWindow, MapClickPlacesTheTrpAtTwoHundredFiftyMetres) {
  UnitRecord* u = Ground(100);
  ClickMap(250, 120);
  script().PressKey(pf::kVkEscape);
  // The second argument chooses the section that takes map clicks: with 57 a click places the TRP,
  // with 55 it picks a unit.
  TargetPrioritiesDialog(u, 57);
  EXPECT_EQ(u->dfTrpPoint.h, 250);
  EXPECT_EQ(u->dfTrpPoint.v, 120);
  EXPECT_EQ(u->dfTrpRadius, MetersToSquaredUnits(TRP_CLICK_RADIUS_M));
  EXPECT_EQ(u->flags2 & FLAGS2_TRP_PRIORITY, 0) << "Low";
  // Alt makes it High; the radius set stays.
  ClickMap(200, 150, true);
  script().PressKey(pf::kVkEscape);
  TargetPrioritiesDialog(u, 57);
  EXPECT_EQ(u->dfTrpPoint.h, 200);
  // The second click moves the point and raises the priority but must leave the stored radius
  // alone.
  EXPECT_EQ(u->dfTrpRadius, MetersToSquaredUnits(TRP_CLICK_RADIUS_M));
  EXPECT_NE(u->flags2 & FLAGS2_TRP_PRIORITY, 0);
}

TEST_F(PrioritiesWindow, OwnUnitsAreIgnoredAndAnEnemyBecomesThePriority) {
  UnitRecord* u = Ground(100);
  UnitRecord* friendUnit = Ground(200);
  UnitRecord* enemy = AddUnit(FORCE_RED, 1001, 300, 100);
  ClickMap(friendUnit->position.h, friendUnit->position.v);
  // Sound 13616 goes with an accepted pick, so a count of 0 shows that the own unit was ignored
  // and not taken and later replaced by the enemy.
  script().Call([&] { EXPECT_EQ(Sounds("13616"), 0) << "an own unit is no target"; });
  ClickMap(enemy->position.h, enemy->position.v, true);
  script().PressKey(pf::kVkEscape);
  TargetPrioritiesDialog(u, 55);
  EXPECT_EQ(u->priorityTarget, enemy);
  EXPECT_NE(u->flags2 & FLAGS2_PRIORITY_TARGET, 0) << "Alt: High";
  // None/Cancel of the unit section drops it.
  ClickBox(45);
  script().PressKey(pf::kVkEscape);
  TargetPrioritiesDialog(u, 55);
  EXPECT_EQ(u->priorityTarget, nullptr);
  EXPECT_EQ(u->flags2 & FLAGS2_PRIORITY_TARGET, 0);
}

TEST_F(PrioritiesWindow, AnUntouchedTrpRadiusKeepsItsSizeOverManyOpenings) {
  const std::int32_t scale = g_metersPerUnit;
  // 250 m is 12.5 map units at one scale and about 8.3 at the other, so the conversion to squared
  // units and back is not exact. Each closing stores the priorities again, and a radius recomputed
  // from its rounded display could drift a little every time.
  for (const int metresPerUnit : {20, 30}) {
    SCOPED_TRACE(metresPerUnit);
    g_metersPerUnit = metresPerUnit;
    UnitRecord* u = Ground(100);
    u->dfTrpPoint = {150, 200};
    u->dfTrpRadius = MetersToSquaredUnits(250);
    const std::int32_t stored = u->dfTrpRadius;
    for (int i = 0; i < 5; ++i) {
      script().PressKey(pf::kVkEscape);
      TargetPrioritiesDialog(u, 57);
    }
    EXPECT_EQ(u->dfTrpRadius, stored);
  }
  g_metersPerUnit = scale;
}

// The unit-type list answers a right-click off the items or on the type box, never on another
// item; a click on the map window's grow box is no map click.
TEST_F(PrioritiesWindow, TheTypeListAndTheMapTakeOnlyTheirOwnClicks) {
  UnitRecord* u = Ground(100);
  // Whether the priorities window shows (it hides while the type list is up).
  auto prioritiesShown = [] {
    // Item 119 tells the priorities window from the type list, which is a program dialog too.
    PortRecord* d = FrontDialog();
    return d != nullptr && FindDialogItem(d, 119) != nullptr;
  };
  std::vector<bool> shownAfter;
  script().Click(kWinLeft + 1 + 20, kWinTop + 1 + 147, pf::MouseButton::kRight);  // TRP Low
  script().Wait(300);
  script().Call([&] {
    shownAfter.push_back(prioritiesShown());
    // Closes the type list if it did open, so that the clicks below still find the priorities
    // window and the failure stays with its own check.
    if (!shownAfter.back()) script().PressKey(pf::kVkEscape);
    // Queued from inside a step so that it follows the check above. Each later click depends on
    // which window the one before it left in front.
    script().Click(kWinLeft + 1 + 60, kWinTop + 1 + 212, pf::MouseButton::kRight);  // type box
    script().Wait(300);
    script().Call([&] {
      shownAfter.push_back(prioritiesShown());
      if (!shownAfter.back()) script().PressKey(pf::kVkEscape);
      script().Wait(300);
      // The grow box, in the DF TRP section.
      const pf::Rect client = pf::GetClientRect(g_mainWindow->window);
      const pf::Point grow =
          pf::ClientToScreen(g_mainWindow->window, {client.right - 3, client.bottom - 3});
      script().Click(grow.x, grow.y);
      script().Wait(300);
      script().PressKey(pf::kVkEscape);
    });
  });
  TargetPrioritiesDialog(u, 57);
  // Fails here if a step was skipped, before the two elements are read.
  ASSERT_EQ(shownAfter.size(), 2u);
  EXPECT_TRUE(shownAfter[0]) << "a right-click on a check box opened the type list";
  EXPECT_FALSE(shownAfter[1]) << "a right-click on the type box did not open the type list";
  EXPECT_EQ(u->dfTrpRadius, 0) << "the grow box set a TRP";
  EXPECT_EQ(u->dfTrpPoint.h, 0);
}

// ---- Resupply --------------------------------------------------------------------------------

class ResupplyWindowTest : public FireControl {
 protected:
  static constexpr int kCancelId = 201, kResupplyId = 202;
  void SetUp() override {
    FireControl::SetUp();
    savedWeapons_ = g_weapons;
    savedWeaponCount_ = g_weaponCount;
    // The game's weapon table is replaced by blank records, so costs depend on record 3 alone and
    // not on loaded data.
    weapons_.assign(12, WeaponRecord{});
    weapons_[3].word64 = 50;  // supply points per 100 rounds
    g_weapons = weapons_.data();
    g_weaponCount = 10;
    ASSERT_NE(UnitTypeOf(1001), nullptr);
    savedType_ = *UnitTypeOf(1001);
    UnitTypeRecord& t = *const_cast<UnitTypeRecord*>(UnitTypeOf(1001));
    // The type record is shared by each unit of type 1001. Emptying the slots and giving slot 1
    // alone 40 rounds per element leaves one kind of ammunition to count, 120 rounds for three
    // elements.
    for (auto& slot : t.slots) slot.roundsPerElement = 0;
    t.slots[1].roundsPerElement = 40;
    t.typeFlags6 |= TYPE6_SMOKE;
    savedRange_ = g_sqRange200;
    // A reach of 40 map units, kept squared as 1600. The near package lies 20 and 10 units off,
    // 400 + 100 = 500 and inside; the far one at 150 units gives 22500 and is refused.
    g_sqRange200 = 40 * 40;
    g_turn = 1;
  }
  void TearDown() override {
    *const_cast<UnitTypeRecord*>(UnitTypeOf(1001)) = savedType_;
    // The table pointer must leave weapons_ before the fixture is destroyed, or it would point at
    // freed records.
    g_weapons = savedWeapons_;
    g_weaponCount = savedWeaponCount_;
    g_sqRange200 = savedRange_;
    g_turn = 0;
    g_forces[FORCE_BLUE].supplyLevel = 0;
    FireControl::TearDown();
  }
  // A three-element unit with 120 rounds of basic load in slot 1, 30 on hand.
  static UnitRecord* Armed() {
    UnitRecord* u = AddUnit(FORCE_BLUE, 1001, 100, 100, 3);
    // The 3 is the weapon's index in the table, so this slot uses the record priced at 50 points
    // per 100 rounds.
    u->weaponSlots[1] = 3;
    u->ammunition[1] = 30;
    u->smokeCharges = 0;
    return u;
  }
  // Clicks the front dialog's client point from a script step.
  void ClickFront(int x, int y) {
    // Works only from a step that runs while a dialog is up, because it takes the origin from the
    // front window.
    const pf::Point o = pf::ClientToScreen(FrontDialog()->window, {0, 0});
    script().Click(o.x + x, o.y + y);
    script().Wait(100);
  }
  static std::string ItemText(int id) {
    char text[256] = {};
    GetItemText(FrontDialog(), id, 0, text);
    return text;
  }

 private:
  std::vector<WeaponRecord> weapons_;
  WeaponRecord* savedWeapons_ = nullptr;
  int savedWeaponCount_ = 0;
  UnitTypeRecord savedType_{};
  std::int32_t savedRange_ = 0;
};

TEST_F(ResupplyWindowTest, RefusedBeforeTheFirstCombatPhase) {
  UnitRecord* u = Armed();
  // Undoes the fixture's turn 1. With turn 0 only the alert comes up, and the Return queued above
  // dismisses it.
  g_turn = 0;
  script().Wait(100);
  script().PressKey(pf::kVkReturn);
  ResupplyWindow(u);
  EXPECT_EQ(Sounds("13071"), 1);
  EXPECT_EQ(u->ammunition[1], 30);
}

TEST_F(ResupplyWindowTest, FiguresAndResupplyFromTheForce) {
  UnitRecord* u = Armed();
  g_forces[FORCE_BLUE].supplyLevel = 100;
  script().Wait(100);
  // The unit lacks 120 - 30 = 90 rounds, which cost 90 x 50 / 100 = 45 points. The force has 100,
  // so the window can open at the full 100 %.
  script().Call([&] {
    EXPECT_EQ(ItemText(203), "100%") << "the best percentage the points pay";
    EXPECT_EQ(ItemText(232), "45");
    EXPECT_EQ(ItemText(231), "100");
    EXPECT_EQ(ItemText(217), "120");
    EXPECT_EQ(ItemText(222), "30");
    EXPECT_EQ(ItemText(227), "90");
    EXPECT_EQ(ItemText(235), "(Any ammo increase will also resupply smoke.)");
    ClickFront(255, 40);  // "-": 90 % -> 108 rounds, 78 to add, cost 39
    // Nested so that the figures are read after the click on the minus button has been handled.
    script().Call([&] {
      EXPECT_EQ(ItemText(203), "90%");
      EXPECT_EQ(ItemText(227), "78");
      EXPECT_EQ(ItemText(232), "39");
      ClickFront(350, 218);  // Resupply
    });
  });
  ResupplyWindow(u);
  EXPECT_EQ(u->ammunition[1], 108);
  // Resupply takes the 39 points for 78 rounds from the 100 the force had.
  EXPECT_DOUBLE_EQ(g_forces[FORCE_BLUE].supplyLevel, 61);
  EXPECT_EQ(u->smokeCharges, 3) << "a smoke-capable type gets its smoke back";
}

// Cancel stands at 250..310 in both windows, the wider French one too, with Resupply at the
// right edge; a click there closes the window and changes nothing.
TEST_F(ResupplyWindowTest, CancelStandsAtTheSamePlaceInEitherLanguage) {
  for (int width : {390, 460}) {
    const bool french = width == 460;
    SCOPED_TRACE(french ? "French" : "English");
    g_prefs.language = french ? 2 : 1;
    UnitRecord* u = Armed();
    g_forces[FORCE_BLUE].supplyLevel = 100;
    bool cancelUnderClick = false;
    ShortRect cancel{}, resupply{};
    script().Wait(100);
    script().Call([&] {
      PortRecord* d = FrontDialog();
      const DialogItem* c = FindDialogItem(d, kCancelId);
      cancel = c->rect;
      resupply = FindDialogItem(d, kResupplyId)->rect;
      // The item a player's click at (280, 218) lands on.
      const DialogItem* hit = nullptr;
      // Later items lie over earlier ones, so the last visible item holding the point is the one a
      // click reaches.
      for (const DialogItem* i = d->firstItem; i != nullptr; i = i->next)
        if (i->visible && PointInRect(PackedPoint{218, 280}, i->rect)) hit = i;
      cancelUnderClick = hit == c;
      if (cancelUnderClick) {
        ClickFront(280, 218);
      } else {
        // If something else covers Cancel, Escape still closes the window, so the test fails on
        // its checks and does not hang in the dialog.
        script().PressKey(pf::kVkEscape);
      }
    });
    ResupplyWindow(u);
    EXPECT_TRUE(cancelUnderClick);
    EXPECT_TRUE(RectsEqual(cancel, ShortRect{208, 250, 228, 310}));
    // Resupply keeps 10 pixels from the right edge: 320 to 380 in the 390-pixel window and 390 to
    // 450 in the 460-pixel one. Only this button moves with the language.
    EXPECT_TRUE(RectsEqual(
        resupply, ShortRect{208, std::int16_t(width - 70), 228, std::int16_t(width - 10)}));
    EXPECT_EQ(u->ammunition[1], 30);
    EXPECT_DOUBLE_EQ(g_forces[FORCE_BLUE].supplyLevel, 100);
  }
  g_prefs.language = 1;
}

TEST_F(ResupplyWindowTest, WithNoPointsTheWindowOpensAtTenPercentWithoutResupply) {
  UnitRecord* u = Armed();
  u->ammunition[1] = 0;
  // A negative level must count as no points at all, so even the smallest step cannot be paid and
  // the Resupply button is hidden.
  g_forces[FORCE_BLUE].supplyLevel = -5;
  bool hidden = false;
  script().Wait(100);
  script().Call([&] {
    EXPECT_EQ(ItemText(203), "10%");
    EXPECT_EQ(ItemText(235), "(Any ammo increase will also resupply smoke.)");
    hidden = FindDialogItem(FrontDialog(), 202)->visible == 0;
    ClickFront(255, 40);  // "-" at 10 % changes nothing
    script().Call([&] {
      EXPECT_EQ(ItemText(235), "(Any ammo increase will also resupply smoke.)");
      script().PressKey(pf::kVkEscape);
    });
  });
  ResupplyWindow(u);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(u->ammunition[1], 0);
  // The level is corrected on Escape too, although nothing was bought.
  EXPECT_EQ(g_forces[FORCE_BLUE].supplyLevel, 0) << "negative points are written back as 0";
}

TEST_F(ResupplyWindowTest, PackageWithExactlyTheCostIsUsedUpAndDeleted) {
  UnitRecord* u = Armed();
  g_forces[FORCE_BLUE].supplyLevel = 500;
  UnitRecord* far = AddUnit(FORCE_BLUE, PACKAGE_TYPE_ID, 250, 100);
  far->itemValue = 1000;
  UnitRecord* near = AddUnit(FORCE_BLUE, PACKAGE_TYPE_ID, 120, 110);
  // Exactly the price of the 90 missing rounds, so the package ends at 0 and the test meets the
  // edge between a spent package and one with a remainder.
  near->itemValue = 45;
  auto clickMap = [this](const UnitRecord* p) {
    const pf::Point s = pf::ClientToScreen(
        g_mainWindow->window, {p->position.h - g_viewRect.left, p->position.v - g_viewRect.top});
    script().Click(s.x, s.y);
    script().Wait(200);
  };
  script().Wait(100);
  script().Call([&] {
    ClickFront(261, 17);  // Logistics Package
    clickMap(far);        // too far: the alert, and back to the force's points
    // Return dismisses the alert for the far package. The pick mode ends with it, so the Logistics
    // Package box has to be clicked again before the second pick.
    script().PressKey(pf::kVkReturn);
    script().Wait(200);
    script().Call([&] {
      EXPECT_EQ(ItemText(231), "500");
      EXPECT_EQ(Sounds("13071"), 1);
      ClickFront(261, 17);
      clickMap(near);
      script().Call([&] {
        EXPECT_EQ(ItemText(231), "45");
        ClickFront(350, 218);
      });
    });
  });
  ResupplyWindow(u);
  // 45 points pay for the full 100 %, so the load is 120 although the force's own 500 points stay
  // untouched.
  EXPECT_EQ(u->ammunition[1], 120);
  EXPECT_DOUBLE_EQ(g_forces[FORCE_BLUE].supplyLevel, 500) << "the package paid";
  EXPECT_EQ(near->state, UNIT_OFF_MAP) << "an emptied package is deleted";
  EXPECT_EQ(far->itemValue, 1000);
}

// ---- Item windows ----------------------------------------------------------------------------

class ItemWindows : public FireControl {
 protected:
  // Replaces the text of the edit box at the client point and leaves a pause.
  void Retype(int x, int y, const std::string& text) {
    ClickDialog(x, y);
    script().PressKey(pf::kVkEnd);
    // Six backspaces cover the longest number typed in these windows, five digits.
    for (int i = 0; i < 6; ++i) script().PressKey(pf::kVkBack);
    script().TypeText(text);
    script().Wait(100);
  }
  // Acknowledges the range error, when one is up.
  void Acknowledge() {
    script().Wait(100);
    // Return goes to the alert if one is up. The waits on both sides give it time to open and to
    // close, so the next input reaches the item window.
    script().PressKey(pf::kVkReturn);
    script().Wait(100);
  }
  // Clicks the unit on the map, as a pick takes it.
  void ClickUnit(const UnitRecord* u) {
    const pf::Point s = pf::ClientToScreen(
        g_mainWindow->window, {u->position.h - g_viewRect.left, u->position.v - g_viewRect.top});
    script().Click(s.x, s.y);
    script().Wait(200);
  }
};

TEST_F(ItemWindows, PackagePointsAreLimitedToThirtyThousand) {
  UnitRecord* package = AddUnit(FORCE_BLUE, PACKAGE_TYPE_ID, 200, 100);
  package->itemValue = 500;
  Retype(40, 34, "31000");
  Acknowledge();
  int shown = -1;
  // Reads the box while the window is open: the excess 31000 must already show as 30000, not only
  // be stored that way on closing.
  script().Call([&] { shown = GetItemNumber(FrontDialog(), 201, 0); });
  script().PressKey(pf::kVkEscape);
  // The second argument permits editing. The points are stored although the window is closed with
  // Escape.
  LogisticsPackageWindow(package, 1);
  EXPECT_EQ(shown, 30000);
  EXPECT_EQ(package->itemValue, 30000);
  // Without editing the points only show.
  package->itemValue = 700;
  script().Wait(100);
  script().PressKey(pf::kVkEscape);
  LogisticsPackageWindow(package, 0);
  EXPECT_EQ(package->itemValue, 700);
}

TEST_F(ItemWindows, ExplosiveClockAndRadius) {
  UnitRecord* bomb = AddUnit(FORCE_BLUE, 1455, 200, 100);
  bomb->classFlags = CLASS_ITEM;
  bomb->itemValue = 50;
  // Not editable (from the unit orders window): the clock still takes a new time.
  Retype(205, 34, "24");  // corrected to 23 after the error
  Acknowledge();
  Retype(237, 34, "30");
  script().PressKey(pf::kVkEscape);
  ExplosiveItemWindow(bomb, 0);
  // An hour of 24 is past the last valid one and becomes 23, while the minutes typed afterwards
  // are kept as they are.
  EXPECT_EQ(bomb->timerHour, 23);
  EXPECT_EQ(bomb->timerMinute, 30);
  EXPECT_EQ(bomb->itemValue, 50);
  // Editable: a radius above 1000 empties the box, and an empty box stores 50.
  bomb->itemValue = 400;
  Retype(280, 75, "2000");
  Acknowledge();
  script().PressKey(pf::kVkEscape);
  ExplosiveItemWindow(bomb, 1);
  // The old radius of 400 must not come back once the box has been emptied; the default of 50
  // takes its place.
  EXPECT_EQ(bomb->itemValue, 50);
}

TEST_F(ItemWindows, InstallSplitsOneElementOffAndRefusesOtherPicks) {
  UnitRecord* plough = AddUnit(FORCE_BLUE, 1257, 200, 100);
  // The attachment's class sits in flags3 from bit 2 upwards. Installing has to copy it along with
  // the type id, as the checks on the tank show.
  plough->flags3 = uint16_t(3 << 2);
  UnitRecord* single = Ground(100);
  UnitRecord* vehicle = nullptr;
  EXPECT_EQ(InstallItemOnTank(plough, single, &vehicle), INSTALL_DONE);
  EXPECT_EQ(vehicle, single);
  EXPECT_EQ(single->attachmentTypeId, 1257);
  EXPECT_EQ(single->flags3 & FLAGS3_ATTACHMENT_CLASS, 3 << 2);
  // A platoon: one element becomes a unit of its own with the attachment.
  UnitRecord* platoon = AddUnit(FORCE_BLUE, 1001, 300, 100, 3);
  platoon->classFlags = CLASS_TANK | CLASS_GROUND;
  EXPECT_EQ(InstallItemOnTank(plough, platoon, &vehicle), INSTALL_DONE);
  ASSERT_NE(vehicle, nullptr);
  // The out parameter names the unit that received the plough, here the one split off: 3 elements
  // become 1 and 2, and the platoon itself stays without an attachment.
  EXPECT_NE(vehicle, platoon);
  EXPECT_EQ(vehicle->elements, 1);
  EXPECT_EQ(platoon->elements, 2);
  EXPECT_EQ(platoon->attachmentTypeId, 0);
  EXPECT_EQ(vehicle->attachmentTypeId, 1257);
  // No tank, an enemy tank, another player's tank in a network game: refused.
  UnitRecord* squad = Ground(150);
  squad->classFlags = CLASS_INFANTRY;
  UnitRecord* enemy = AddUnit(FORCE_RED, 1001, 400, 100);
  enemy->classFlags = CLASS_TANK;
  UnitRecord* teammate = Ground(450);
  teammate->pin = 3;
  EXPECT_EQ(InstallItemOnTank(plough, nullptr, &vehicle), INSTALL_REFUSED);
  EXPECT_EQ(InstallItemOnTank(plough, squad, &vehicle), INSTALL_REFUSED);
  EXPECT_EQ(InstallItemOnTank(plough, enemy, &vehicle), INSTALL_REFUSED);
  // Switched on only now, because the teammate is a proper Blue tank and is refused solely for its
  // pin, 3 against the own 10.
  g_gameMode = MODE_NETWORK;
  g_ownPin = 10;
  EXPECT_EQ(InstallItemOnTank(plough, teammate, &vehicle), INSTALL_REFUSED);
  EXPECT_EQ(enemy->attachmentTypeId, 0);
  EXPECT_EQ(teammate->attachmentTypeId, 0);
}

TEST_F(ItemWindows, InstallWindowDeletesTheFittedItem) {
  UnitRecord* plough = AddUnit(FORCE_BLUE, 1257, 200, 100);
  UnitRecord* squad = Ground(150);
  squad->classFlags = CLASS_INFANTRY;
  UnitRecord* tank = Ground(300);
  ClickDialog(29, 37);  // "Install this item on a tank."
  // The infantry pick raises the alert sound and fits nothing. The window must return by itself,
  // or the second button click would hit nothing and the tank would not be picked.
  ClickUnit(squad);     // refused: the window comes back
  ClickDialog(29, 37);
  ClickUnit(tank);
  InstallItemWindow(plough);
  EXPECT_EQ(Sounds("13071"), 1);
  EXPECT_EQ(tank->attachmentTypeId, 1257);
  // After a successful fit the window closes without an Escape, and taking the item off the map
  // keeps it from being installed twice.
  EXPECT_EQ(plough->state, UNIT_OFF_MAP) << "the item is gone";
}

// A tank that carries an attachment already is refused as any other wrong pick: the window
// comes back, and the fitted plow and the roller offered both stay.
TEST_F(ItemWindows, InstallWindowRefusesATankWithAnAttachmentAndKeepsBothItems) {
  UnitRecord* roller = AddUnit(FORCE_BLUE, 1258, 200, 100);
  UnitRecord* tank = Ground(300);
  tank->attachmentTypeId = 1257;
  ClickDialog(29, 37);  // "Install this item on a tank."
  ClickUnit(tank);
  bool shownAgain = false;
  // After a fit the window would be gone, so a dialog in front at this point means that the pick
  // was refused.
  script().Call([&] { shownAgain = FrontDialog() != nullptr; });
  script().PressKey(pf::kVkEscape);
  InstallItemWindow(roller);
  EXPECT_TRUE(shownAgain) << "the window comes back after the refusal";
  EXPECT_EQ(Sounds("13071"), 1);
  EXPECT_EQ(Sounds("13616"), 0) << "nothing was fitted";
  EXPECT_EQ(tank->attachmentTypeId, 1257);
  // The roller is deleted only after a fit, so a refused pick must leave it on the map to be
  // offered again.
  EXPECT_EQ(roller->state, UNIT_ON_MAP) << "the roller is still an item on the map";
}

}  // namespace
