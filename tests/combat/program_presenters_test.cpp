// The program's presenters judged by what they leave on a headless main window: every member the
// combat calls puts its line or its pixels there, and a letter, flash, scroll or shot point shows
// nothing of a unit this seat is not shown, whichever force the seat plays.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/hit_chance.h"
#include "combat/minefields.h"
#include "combat/unit_losses.h"
#include "combat/ui/program_presenter.h"
#include "combat/visibility.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/support_records.h"
#include "platform/ui/clock.h"
#include "shell/map_fixture.h"
#include "shell/map_overlays.h"
#include "shell/map_scrolling.h"
#include "shell/message_lines.h"
#include "shell/unit_symbol_sets.h"
#include "toolbox/random.h"
#include "toolbox/texts.h"

namespace {

constexpr int kTank = 1001;

class ProgramPresenters : public MapFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MapFixture::SetUp());
    fire_ = &ShellFirePresenter();
    phase_ = ShellCombatPresenter();
    ASSERT_EQ(g_combatPresenter, phase_) << "the tests' main installs the program's display";
    keptAutoScroll_ = g_autoScroll;
    keptPlotWrecks_ = g_plotWrecks;
    g_autoScroll = 1;
    g_plotWrecks = 1;
    g_gameMode = 0;
    g_ownForce = FORCE_BLUE;
    ShowGround();
  }
  void TearDown() override {
    g_autoScroll = keptAutoScroll_;
    g_plotWrecks = keptPlotWrecks_;
    g_ownForce = 0;
    g_gameMode = 0;
    ClearMessageLines();
    while (g_entrenchments != nullptr) {
      EntrenchmentRecord* next = g_entrenchments->next;
      delete g_entrenchments;
      g_entrenchments = next;
    }
    MapFixture::TearDown();
  }

  // The map picture shown in the whole window, with the units this seat is shown.
  static void ShowGround() {
    InvalidateMapRect(nullptr);
    RedrawMapWindow();
  }
  static pf::Surface Window() { return *g_mainWindowDC->surface; }
  // Pixels of the window that differ between two pictures of it.
  static int Changed(const pf::Surface& a, const pf::Surface& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) n += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
    return n;
  }
  static std::string Text(int id) {
    char text[256] = {};
    LoadText(text, id, 0);
    return text;
  }

  FirePresenter* fire_ = nullptr;
  CombatPresenter* phase_ = nullptr;
  std::int16_t keptAutoScroll_ = 0;
  std::int16_t keptPlotWrecks_ = 0;
};

// Each line the combat writes reads on message line 1, from both presenters.
TEST_F(ProgramPresenters, EveryLineTheCombatWritesReachesTheMessageLine) {
  const std::string report = "M1A1 Abrams 120mm Gun vs T-72B Tank FRONT at 850 meters.";
  struct Row {
    const char* member;
    std::function<void()> call;
    std::string line;
  };
  const std::vector<Row> rows = {
      {"fire ReportLine", [&] { fire_->ReportLine(report.c_str()); }, report},
      {"fire ShowStatusLine", [&] { fire_->ShowStatusLine(6001); }, Text(6001)},
      {"phase ShowStatusLine", [&] { phase_->ShowStatusLine(6001); }, Text(6001)},
      {"fire SetMessageLines",
       [&] { fire_->SetMessageLines(1, 0, 0, 0, 0, "Salvo: 6 rounds HE", nullptr); },
       "Salvo: 6 rounds HE"},
      {"phase SetMessageLines",
       [&] { phase_->SetMessageLines(1, 0, 0, 0, 0, "Salvo: 6 rounds HE", nullptr); },
       "Salvo: 6 rounds HE"},
  };
  ASSERT_FALSE(Text(6001).empty());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.member);
    ::SetMessageLines(1, 0, 0, 0, 0, "the line before", nullptr);
    row.call();
    EXPECT_STREQ(g_messageLine1, row.line.c_str());
  }
}

// Each picture the combat asks for leaves its pixels in the window (or, for a wreck, in the map
// picture the window is drawn from); an area marked for redrawing is drawn again.
TEST_F(ProgramPresenters, EveryPictureTheCombatAsksForLeavesItsPixels) {
  SetUnitSymbolSet(1, 0, 1);  // small symbols: a letter's box reaches past the symbol
  UnitRecord* tank = AddUnit(FORCE_RED, kTank, 200, 150);
  ShowGround();
  struct Row {
    const char* member;
    std::function<void()> call;
  };
  const std::vector<Row> rows = {
      {"fire FlashLetter", [&] { fire_->FlashLetter('H', tank, 15); }},
      {"phase FlashUnitLetter", [&] { phase_->FlashUnitLetter('D', tank, 15); }},
      {"fire DrawWreck",
       [&] {
         fire_->DrawWreck(1, PackedPoint{100, 100});
         fire_->RedrawMap();
       }},
      {"phase DrawWreckMarker",
       [&] {
         phase_->DrawWreckMarker(1, PackedPoint{100, 300});
         phase_->RedrawMap();
       }},
      {"fire MuzzleFlash", [&] { fire_->MuzzleFlash(2, PackedPoint{60, 60}); }},
      {"fire HitMarker", [&] { fire_->HitMarker(tank); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.member);
    ShowGround();
    const pf::Surface before = Window();
    row.call();
    EXPECT_GT(Changed(before, Window()), 0);
  }
  // The areas the combat marks for redrawing are drawn again at the next paint.
  struct Mark {
    const char* member;
    std::function<void()> call;
  };
  const std::vector<Mark> marks = {
      {"fire InvalidateMapArea", [&] { fire_->InvalidateMapArea(tank->frameRect); }},
      {"fire InvalidateMap", [&] { fire_->InvalidateMap(); }},
      {"fire InvalidateFrame", [&] { fire_->InvalidateFrame(tank); }},
      {"phase InvalidateMapArea", [&] { phase_->InvalidateMapArea(tank->frameRect); }},
  };
  for (const Mark& mark : marks) {
    SCOPED_TRACE(mark.member);
    ShowGround();
    pf::Rect invalid;
    ASSERT_FALSE(pf::GetUpdateRect(g_mainWindow->window, &invalid));
    mark.call();
    EXPECT_TRUE(pf::GetUpdateRect(g_mainWindow->window, &invalid));
  }
  // A unit moved by the rules is drawn at its new place.
  tank->position = PackedPoint{250, 300};
  fire_->MoveUnitSymbol(tank, PackedPoint{150, 200});
  EXPECT_EQ(tank->symbolRect.left, 300 - g_symbolHalfLeft);
  EXPECT_EQ(tank->symbolRect.top, 250 - g_symbolHalfUp);
}

// The seat plays the firer's force (Blue), the target's (Red) or neither (force 3). The letters
// the combat shows (D immobilized or weapons damaged, S suppressed, H hit, A aircraft lost, E
// leaving play), its flashes and scrolls over the target show on every seat that is shown the
// target, and nothing (no scroll, no box, no wait) where it is hidden.
TEST_F(ProgramPresenters, LettersFlashesAndScrollsShowOnlyUnitsThisSeatIsShown) {
  UnitRecord* firer = AddUnit(FORCE_BLUE, kTank, 60, 60);
  UnitRecord* target = AddUnit(FORCE_RED, kTank, 700, 500);  // outside the view
  (void)firer;
  struct Ask {
    const char* what;
    std::function<void()> call;
    bool scrolls;  // when shown
    bool waits = true;
  };
  const std::vector<Ask> asks = {
      {"letter D", [&] { fire_->FlashLetter('D', target, 25); }, true},
      {"letter S", [&] { fire_->FlashLetter('S', target, 15); }, true},
      {"letter H", [&] { fire_->FlashLetter('H', target, 25); }, true},
      {"letter A", [&] { fire_->FlashLetter('A', target, 25); }, true},
      {"letter E", [&] { phase_->FlashUnitLetter('E', target, 20); }, true},
      {"flash", [&] { fire_->FlashUnit(target, 2); }, false},
      {"scroll", [&] { fire_->ScrollTo(target->position); }, true, false},
  };
  for (int seat : {FORCE_BLUE, FORCE_RED, 3}) {
    for (bool visible : {true, false}) {
      for (const Ask& ask : asks) {
        SCOPED_TRACE(testing::Message() << ask.what << " seat " << seat
                                        << (visible ? " shown" : " hidden"));
        g_ownForce = seat;
        target->flags2 = visible ? FLAGS2_VISIBLE : 0;
        SetView(0, 0);
        ShowGround();
        const pf::Surface before = Window();
        const std::uint32_t start = pf::Milliseconds();
        ask.call();
        const bool scrolled = g_viewRect.left != 0 || g_viewRect.top != 0;
        EXPECT_EQ(scrolled, visible && ask.scrolls);
        if (visible) {
          if (ask.waits) {
            EXPECT_GT(pf::Milliseconds() - start, 0u) << "shown for its time";
          }
        } else {
          EXPECT_EQ(Changed(before, Window()), 0);
          EXPECT_EQ(pf::Milliseconds(), start) << "no wait over a hidden unit";
        }
      }
    }
  }
}

// The rules that ask for a letter over a unit, run with the program's display: a mine strike's
// S (suppressed) and D (immobilized), a hit's H, damaged weapons' D. On a seat that is shown the
// unit the map scrolls to it for the letter; elsewhere nothing moves and nothing is drawn.
TEST_F(ProgramPresenters, TheRulesLettersShowOnlyOnSeatsShownTheUnit) {
  struct Rule {
    const char* what;
    std::function<void(UnitRecord* firer, UnitRecord* target)> run;
  };
  auto script = [](std::initializer_list<int> values) {
    for (std::int16_t& v : g_gameRandomTable) v = 0;
    int i = 1;  // the index advances before the read
    for (int v : values) g_gameRandomTable[(i++) % kGameRandomTableSize] = std::int16_t(v);
    g_gameRandomIndex = 0;
  };
  // Drawn already: the map picture (plain ground here) is not rebuilt.
  auto Field = [](PackedPoint at) {
    NewMinefieldLaidByUnit(FORCE_BLUE, MINE_KIND_BURIED, at, g_forceBits[FORCE_BLUE], 0, 0, 0)
        ->drawn = 1;
  };
  const std::vector<Rule> rules = {
      {"mine strike S",
       [&](UnitRecord*, UnitRecord* t) {
         Field(t->position);
         script({0, 95});
         ASSERT_EQ(MineStrikeCheck(t), 1);
         ASSERT_NE(t->pinnedTimer, 0);
       }},
      {"mine strike D",
       [&](UnitRecord*, UnitRecord* t) {
         Field(t->position);
         script({0, 50});
         ASSERT_EQ(MineStrikeCheck(t), 1);
         ASSERT_NE(t->flags2 & FLAGS2_IMMOBILIZED, 0);
       }},
      {"hit H",
       [&](UnitRecord* f, UnitRecord* t) {
         script({0, 0});
         ApplyHit(f, t, nullptr, 99, 0, 0);
         ASSERT_EQ(t->state, UNIT_ON_MAP);
       }},
      {"weapons damaged D",
       [&](UnitRecord*, UnitRecord* t) {
         script({});
         DamageWeapons(t);
       }},
      {"immobilized D",
       [&](UnitRecord*, UnitRecord* t) {
         script({});
         ImmobilizeElement(t, 1);
       }},
  };
  for (int seat : {FORCE_BLUE, FORCE_RED, 3}) {
    for (bool visible : {true, false}) {
      for (const Rule& rule : rules) {
        SCOPED_TRACE(testing::Message() << rule.what << " seat " << seat
                                        << (visible ? " shown" : " hidden"));
        for (int f : {FORCE_BLUE, FORCE_RED}) scntest::FreeList(&g_forces[f].units);
        scntest::FreeList(&g_minefields);
        UnitRecord* firer = AddUnit(FORCE_BLUE, kTank, 60, 60);
        UnitRecord* target = AddUnit(FORCE_RED, kTank, 700, 500);  // outside the view
        target->flags2 = visible ? FLAGS2_VISIBLE : 0;
        g_ownForce = seat;
        SetView(0, 0);
        ShowGround();
        const pf::Surface before = Window();
        rule.run(firer, target);
        const bool scrolled = g_viewRect.left != 0 || g_viewRect.top != 0;
        EXPECT_EQ(scrolled, visible);
        if (!visible) {
          EXPECT_EQ(Changed(before, Window()), 0);
        }
      }
    }
  }
}

// A shot reveals an entrenchment to the force that fired it on every seat alike; the scroll to
// it and the click show only on the seat of that force (every seat in hot seat) and on a seat
// that is shown the unit dug in there.
TEST_F(ProgramPresenters, ARevealedEntrenchmentIsShownOnlyWhereTheSeatMaySeeIt) {
  UnitRecord* dugIn = AddUnit(FORCE_RED, kTank, 700, 500);
  struct Row {
    int seat;
    int hotSeat;
    bool visible;
    bool shown;
  };
  const Row rows[] = {
      {FORCE_BLUE, 0, false, true},  {FORCE_BLUE, 0, true, true},   // the learner's seat
      {FORCE_RED, 0, false, false},  {FORCE_RED, 0, true, true},    // the dug-in unit's seat
      {3, 0, false, false},          {3, 0, true, true},            // neither
      {FORCE_RED, 1, false, true},                                  // hot seat
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "seat " << row.seat << " hot seat " << row.hotSeat
                                    << (row.visible ? " shown" : " hidden"));
    while (g_entrenchments != nullptr) {
      EntrenchmentRecord* next = g_entrenchments->next;
      delete g_entrenchments;
      g_entrenchments = next;
    }
    auto* e = new EntrenchmentRecord{};
    e->owner = FORCE_RED;
    e->point = dugIn->position;
    e->rect = ShortRect{490, 690, 510, 710};
    g_entrenchments = e;
    g_ownForce = row.seat;
    g_gameMode = row.hotSeat ? MODE_HOT_SEAT : 0;
    dugIn->flags2 = row.visible ? FLAGS2_VISIBLE : 0;
    SetView(0, 0);
    RevealEntrenchmentAt(FORCE_BLUE, dugIn->position);
    EXPECT_EQ(e->knownMask & g_forceBits[FORCE_BLUE], g_forceBits[FORCE_BLUE])
        << "every seat learns alike";
    const bool scrolled = g_viewRect.left != 0 || g_viewRect.top != 0;
    EXPECT_EQ(scrolled, row.shown);
  }
}

// The muzzle flash and the line-charge rocket stand half a symbol from the firer's point, for
// each symbol size the player may choose: against the medium size (15 px) the picture moves by
// the difference of the half symbols, toward or away from the target.
TEST_F(ProgramPresenters, TheMuzzleFlashFollowsTheSymbolSize) {
  struct Box {
    int left = 10000, top = 10000, right = -1, bottom = -1;
  };
  // The box of the pixels the picture changed, for the size, the sector and flash or rocket.
  auto drawn = [&](int mode, int sector, bool rocket) {
    SetUnitSymbolSet(mode, 0, 1);
    ShowGround();
    const pf::Surface before = Window();
    const PackedPoint point{150, 200};
    if (rocket)
      fire_->LineChargeRocket(sector, point);
    else
      fire_->MuzzleFlash(sector, point);
    const pf::Surface after = Window();
    Box b;
    for (int y = 0; y < after.height; ++y)
      for (int x = 0; x < after.width; ++x)
        if ((after.At(x, y) & 0xFFFFFF) != (before.At(x, y) & 0xFFFFFF)) {
          b.left = std::min(b.left, x);
          b.right = std::max(b.right, x);
          b.top = std::min(b.top, y);
          b.bottom = std::max(b.bottom, y);
        }
    return b;
  };
  struct Size {
    int mode;
    int pixels;
  };
  const Size sizes[] = {{1, 7}, {3, 21}};
  // Sector 1 (north-east): the flash half a width left and half a height down, the rocket the
  // other way.
  for (bool rocket : {false, true}) {
    const Box medium = drawn(2, 1, rocket);
    ASSERT_EQ(g_symbolWidth, 15);
    ASSERT_GE(medium.right, 0) << (rocket ? "no rocket" : "no flash");
    for (const Size& size : sizes) {
      SCOPED_TRACE(testing::Message() << (rocket ? "rocket " : "flash ") << size.pixels << " px");
      const Box b = drawn(size.mode, 1, rocket);
      ASSERT_EQ(g_symbolWidth, size.pixels);
      ASSERT_EQ(g_symbolHeight, size.pixels);
      const int shift = size.pixels / 2 - 15 / 2;
      const int dh = rocket ? shift : -shift;
      const int dv = rocket ? -shift : shift;
      EXPECT_EQ(b.left - medium.left, dh);
      EXPECT_EQ(b.right - medium.right, dh);
      EXPECT_EQ(b.top - medium.top, dv);
      EXPECT_EQ(b.bottom - medium.bottom, dv);
    }
  }
}

// The clock of the headless display that keeps the main window as it stood when the display
// first waited: the picture a player sees while a letter is up.
class FirstWaitShot : public pf::HeadlessBackend {
 public:
  pf::Surface shot{1, 1, 0};
  bool taken = false;
  void Sleep(int ms) override {
    if (!taken && g_mainWindowDC != nullptr) {
      shot = *g_mainWindowDC->surface;
      taken = true;
    }
    HeadlessBackend::Sleep(ms);
  }
};

// A showcase picture: a shot reported on the message line and the hit's letter over the target,
// as a player sees them while the letter is up (program_presenters.png).
TEST_F(ProgramPresenters, ShowcaseAReportLineAndALetterOnTheMap) {
  UnitRecord* firer = AddUnit(FORCE_BLUE, kTank, 110, 170);
  UnitRecord* target = AddUnit(FORCE_RED, kTank, 290, 110);
  ShowGround();
  const UnitTypeRecord* type = UnitTypeOf(kTank);
  ASSERT_NE(type, nullptr);
  char line[256] = {};
  BuildFireReport(line, WeaponAt(type->slots[0].weaponIndex), firer, target, 850, 1);
  ASSERT_NE(line[0], 0);
  fire_->ReportLine(line);
  EXPECT_STREQ(g_messageLine1, line);
  fire_->FireLine(firer->position, target->position);
  FirstWaitShot backend;
  pf::SetBackend(&backend);
  fire_->FlashLetter('H', target, 25);
  pf::SetBackend(nullptr);
  ASSERT_TRUE(backend.taken);
  // The letter's box is up over the target: framed, its inside erased round the letter.
  const pf::Surface& shot = backend.shot;
  pf::Surface ground = Window();
  EXPECT_GT(Changed(ground, shot), 0);
  SavePng(shot, "program_presenters.png");
}

}  // namespace
