// Raw input scripts against the events the program sees, the tick clock and the delay.
#include "toolbox/ui/events.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/clock.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"
#include "toolbox/key_codes.h"

namespace {

using pf::HeadlessBackend;
using pf::MouseButton;

// The part of an event that the tests compare as a whole. The message is pointer-sized because
// wheel events carry the port's address in it; place, time and the raw window message are checked
// separately through g_event.
struct Seen {
  int what;
  std::intptr_t message;
  int modifiers;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this by argument-dependent lookup and prints both lists when a comparison
// fails. The stream goes back to decimal because std::hex sticks and would change how the next
// number is printed.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.what << ", " << s.message << ", 0x" << std::hex << s.modifiers << std::dec
            << "}";
}

// Proc is passed as a plain function pointer and cannot reach the fixture, so the log lives in a
// function-local static. It outlasts each test; whoever compares it must clear it first.
std::vector<unsigned>& Dispatched() {
  static std::vector<unsigned> kinds;
  return kinds;
}

// Logging the kind before default handling lets a test tell a message dispatched to its window
// from one that GetNextEvent handed to the program as an event.
pf::LResult Proc(pf::Window w, unsigned kind, pf::WParam wp, pf::LParam lp) {
  Dispatched().push_back(kind);
  return pf::DefWindowProc(w, kind, wp, lp);
}

// Gives each test a fresh window system, one program window in port_ and an empty queue. The tests
// put raw input in the script or post messages, then pull events into the shared g_event.
class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops any backend set earlier, before the headless one is reset and the window class is
    // registered.
    pf::SetBackend(nullptr);
    pf::Headless().Reset();
    pf::ResetWindowSystem();
    pf::WindowClass cls;
    cls.name = "EventsTestClass";
    cls.procedure = &Proc;
    ASSERT_TRUE(pf::RegisterWindowClass(cls));
    ShortRect client{100, 100, 400, 500};
    port_ = NewProgramWindow("EventsTestClass", nullptr, client, "Events", 1, 99,
                             pf::kInsertNotTopmost);
    ASSERT_NE(port_, nullptr);
    // Creating the window may leave updates and other messages behind. They are drained first and
    // the log is cleared second, because draining can itself dispatch to Proc.
    Collect(-1);
    Dispatched().clear();
  }
  void TearDown() override {
    // One test points this global at the window made here, so it is cleared before that window
    // goes away; otherwise the next test would start with a stale scroll bar.
    g_horizontalScrollBar = nullptr;
    DisposeProgramWindow(port_);
    pf::ResetWindowSystem();
    pf::Headless().Reset();
  }

  HeadlessBackend& script() { return pf::Headless(); }

  // Every event the script gives with this mask; updates are validated and left out.
  std::vector<Seen> Collect(int mask, const Region* region = nullptr) {
    std::vector<Seen> seen;
    // EventAvailable only looks, so it decides when to stop, and GetNextEvent does the removing.
    // The guard turns a message that never leaves the queue into a failed comparison instead of a
    // hang.
    for (int guard = 0; guard < 1000 && EventAvailable(0, &g_event); ++guard) {
      int what = GetNextEvent(mask, &g_event, 0, region);
      if (what == EVENT_UPDATE) {
        // An update stays pending until its window is painted; without this pair the same update
        // would come back until the guard ran out.
        BeginUpdate(reinterpret_cast<PortRecord*>(g_event.message));
        EndUpdate(reinterpret_cast<PortRecord*>(g_event.message));
        continue;
      }
      // EVENT_NONE means that a message was dispatched, swallowed or masked out, not that the
      // queue is empty, so the loop goes on.
      if (what != EVENT_NONE) seen.push_back({what, g_event.message, g_event.modifiers});
    }
    return seen;
  }

  PortRecord* port_ = nullptr;
};

constexpr int kCtrl = pf::kVkControl;
constexpr int kShift = pf::kVkShift;
constexpr int kAlt = pf::kVkAlt;

// One case of the translation table: the input to script, the mask to collect with (-1 lets
// everything through) and the exact events in order.
struct Row {
  const char* name;
  std::function<void(HeadlessBackend&)> input;
  int mask;
  std::vector<Seen> expected;
};

// The rows run in turn on one window, so each must release the keys it holds. Among Control
// chords, '2', '3' and keypad 8 keep their digit, while '9' comes as a key without a character.
TEST_F(EventsTest, TranslationTableAndKeyRules) {
  const std::vector<Row> rows = {
      {"left click",
       [](auto& s) { s.Click(200, 200); },
       -1,
       {{EVENT_MOUSE_DOWN, 0, 0}, {EVENT_MOUSE_UP, 0, 0}}},
      {"shift click",
       [](auto& s) {
         s.KeyDown(kShift);
         s.Click(200, 200);
         s.KeyUp(kShift);
       },
       -1,
       {{EVENT_MOUSE_DOWN, 0, MODIFIER_SHIFT}, {EVENT_MOUSE_UP, 0, MODIFIER_SHIFT}}},
      {"right click with shift is control",
       [](auto& s) {
         // The right button has no event of its own: its press is a mouse-down with Control in
         // place of Shift, while its release reports the Shift that is really held.
         s.KeyDown(kShift);
         s.Click(200, 200, MouseButton::kRight);
         s.KeyUp(kShift);
       },
       -1,
       {{EVENT_MOUSE_DOWN, 0, MODIFIER_CONTROL}, {EVENT_MOUSE_UP, 0, MODIFIER_SHIFT}}},
      {"ctrl+3",
       [](auto& s) { s.PressKey('3', {kCtrl}); },
       -1,
       {{EVENT_KEY_DOWN, '3', MODIFIER_CONTROL}}},
      {"ctrl+keypad 8",
       [](auto& s) { s.PressKey(pf::kVkNumpad0 + 8, {kCtrl}); },
       -1,
       {{EVENT_KEY_DOWN, '8', MODIFIER_CONTROL}}},
      {"ctrl+9 takes the last rule",
       [](auto& s) { s.PressKey('9', {kCtrl}); },
       -1,
       {{EVENT_KEY_DOWN, KeyWithoutCharacter('9'), MODIFIER_CONTROL}}},
      {"ctrl+keypad plus",
       [](auto& s) { s.PressKey(pf::kVkAdd, {kCtrl}); },
       -1,
       {{EVENT_KEY_DOWN, '+', MODIFIER_CONTROL}}},
      {"ctrl+equals",
       [](auto& s) { s.PressKey(pf::kVkOemPlus, {kCtrl}); },
       -1,
       {{EVENT_KEY_DOWN, '+', MODIFIER_CONTROL}}},
      {"ctrl+a",
       [](auto& s) { s.PressKey('A', {kCtrl}); },
       -1,
       {{EVENT_KEY_DOWN, 'a', MODIFIER_CONTROL}}},
      {"plain a", [](auto& s) { s.PressKey('A'); }, -1, {{EVENT_KEY_DOWN, 'a', 0}}},
      {"shift+a", [](auto& s) { s.PressKey('A', {kShift}); }, -1, {{EVENT_KEY_DOWN, 'A', 0}}},
      {"escape", [](auto& s) { s.PressKey(pf::kVkEscape); }, -1, {{EVENT_KEY_DOWN, 27, 0}}},
      // A key without a character comes by its key code above the character byte: End (35) is
      // never '#', Delete (46) never '.', Ctrl+keypad 0 (96) never F5.
      {"keys that give no character",
       [](auto& s) {
         s.PressKey(pf::kVkHome);
         s.PressKey(pf::kVkEnd);
         s.PressKey(pf::kVkPageUp);
         // Shift stays in the modifiers here, unlike in "shift+a", where the capital letter
         // already shows it and the modifiers are 0.
         s.PressKey(pf::kVkPageDown, {kShift});
         s.PressKey(pf::kVkDelete);
         s.PressKey(pf::kVkInsert);
         // This key's code 96 is 0x60, the high byte of F5's 0x6000 below, so the two would
         // collide if the code were merely shifted up by eight bits.
         s.PressKey(pf::kVkNumpad0, {kCtrl});
       },
       -1,
       {{EVENT_KEY_DOWN, KeyWithoutCharacter(pf::kVkHome), 0},
        {EVENT_KEY_DOWN, KeyWithoutCharacter(pf::kVkEnd), 0},
        {EVENT_KEY_DOWN, KeyWithoutCharacter(pf::kVkPageUp), 0},
        {EVENT_KEY_DOWN, KeyWithoutCharacter(pf::kVkPageDown), MODIFIER_SHIFT},
        {EVENT_KEY_DOWN, KeyWithoutCharacter(pf::kVkDelete), 0},
        {EVENT_KEY_DOWN, KeyWithoutCharacter(pf::kVkInsert), 0},
        {EVENT_KEY_DOWN, KeyWithoutCharacter(pf::kVkNumpad0), MODIFIER_CONTROL}}},
      {"ctrl+period",
       [](auto& s) { s.PressKey(pf::kVkOemPeriod, {kCtrl}); },
       -1,
       {{EVENT_KEY_DOWN, KeyWithoutCharacter(pf::kVkOemPeriod), MODIFIER_CONTROL}}},
      {"arrows",
       [](auto& s) {
         // The arrows give 28 to 31 in the order left, right, up, down, and held Control or Shift
         // leaves no modifier.
         s.PressKey(pf::kVkLeft);
         s.PressKey(pf::kVkRight, {kCtrl});
         s.PressKey(pf::kVkUp);
         s.PressKey(pf::kVkDown, {kShift});
       },
       -1,
       {{EVENT_KEY_DOWN, 28, 0},
        {EVENT_KEY_DOWN, 29, 0},
        {EVENT_KEY_DOWN, 30, 0},
        {EVENT_KEY_DOWN, 31, 0}}},
      {"function keys",
       [](auto& s) {
         // Function keys have their code in the high byte and a zero character byte. The codes do
         // not run in key order: F1 gives 0x7A, F5 0x60 and F12 0x6F.
         s.PressKey(pf::kVkF1);
         s.PressKey(pf::kVkF1 + 4);
         s.PressKey(pf::kVkF12);
       },
       -1,
       {{EVENT_KEY_DOWN, 0x7A00, 0}, {EVENT_KEY_DOWN, 0x6000, 0}, {EVENT_KEY_DOWN, 0x6F00, 0}}},
      {"f10 swallowed", [](auto& s) { s.PressKey(pf::kVkF10); }, -1, {}},
      {"alt+l on release",
       [](auto& s) { s.PressKey('L', {kAlt}); },
       -1,
       {{EVENT_KEY_DOWN, 'L', MODIFIER_CONTROL | MODIFIER_OPTION}}},
      {"alt+k nothing", [](auto& s) { s.PressKey('K', {kAlt}); }, -1, {}},
      {"wheel",
       [](auto& s) {
         // Puts the pointer over the window before the wheel turns; the move itself gives no
         // event.
         s.MoveMouse(200, 200);
         s.Wheel(120);
         s.Wheel(-120);
       },
       -1,
       {}},  // messages checked below (they carry the port)
      {"mouse-down mask loses keys but keeps the rules",
       [](auto& s) {
         // Six inputs give five events: plain 'a' is masked out, as is the click's release, while
         // the Control chords, the arrow and F3 come through although the mask names only
         // mouse-downs.
         s.PressKey('A');
         s.PressKey('2', {kCtrl});
         s.PressKey(pf::kVkAdd, {kCtrl});
         s.PressKey(pf::kVkLeft);
         s.PressKey(pf::kVkF1 + 2);
         s.Click(200, 200);
       },
       EVENT_MASK_MOUSE_DOWN,
       {{EVENT_KEY_DOWN, '2', MODIFIER_CONTROL},
        {EVENT_KEY_DOWN, '+', MODIFIER_CONTROL},
        {EVENT_KEY_DOWN, 28, 0},
        {EVENT_KEY_DOWN, 0x6300, 0},
        {EVENT_MOUSE_DOWN, 0, 0}}},
      {"mouse-up mask drops presses",
       [](auto& s) { s.Click(200, 200); },
       EVENT_MASK_MOUSE_UP,
       {{EVENT_MOUSE_UP, 0, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.input(script());
    std::vector<Seen> seen = Collect(row.mask);
    // The wheel row is picked out by its name, so renaming it would compare its two events with
    // the empty list in the table.
    if (std::string(row.name) == "wheel") {
      std::intptr_t p = std::intptr_t(port_);
      EXPECT_EQ(seen, (std::vector<Seen>{{EVENT_WHEEL_UP, p, 0}, {EVENT_WHEEL_DOWN, p, 0}}));
    } else {
      EXPECT_EQ(seen, row.expected);
    }
    // A key left down would change the modifiers of every later row, so the failure is reported at
    // the row that caused it.
    EXPECT_FALSE(pf::ControlIsDown() || pf::ShiftIsDown() || pf::AltIsDown());
  }
}

TEST_F(EventsTest, MouseDownCarriesScreenPointAndTime) {
  script().Wait(250);
  script().Click(210, 230);
  std::vector<Seen> seen;
  // Stops at the press because g_event is shared: collecting on to the release would overwrite the
  // fields checked below.
  while (EventAvailable(0, &g_event)) {
    if (GetNextEvent(-1, &g_event, 0, nullptr) == EVENT_MOUSE_DOWN) break;
  }
  EXPECT_EQ(g_event.what, EVENT_MOUSE_DOWN);
  EXPECT_EQ(g_event.where.h, 210);
  EXPECT_EQ(g_event.where.v, 230);
  EXPECT_EQ(g_event.windowMessage.kind, unsigned(pf::kMsgLButtonDown));
  EXPECT_EQ(g_event.windowMessage.window, port_->window);
  EXPECT_GE(g_event.when, 250u);
}

TEST_F(EventsTest, CommandsQuitAndUpdates) {
  // A menu command: a mouse-down whose id stays in the copied message.
  pf::PostMessage(port_->window, pf::kMsgCommand, 325, 0);
  EXPECT_EQ(GetNextEvent(-1, &g_event, 0, nullptr), EVENT_MOUSE_DOWN);
  EXPECT_EQ(g_event.message, 0);
  EXPECT_EQ(g_event.windowMessage.wParam, 325u);

  // A control notification is dispatched.
  Dispatched().clear();
  // The high word of wParam makes the difference: 325 has 0 there and is a menu command, while
  // this value has 7 in the low word and 1 in the high word. lParam is 0 in both.
  pf::PostMessage(port_->window, pf::kMsgCommand, pf::MakeWParam(7, 1), 0);
  EXPECT_EQ(GetNextEvent(-1, &g_event, 0, nullptr), EVENT_NONE);
  EXPECT_EQ(Dispatched(), std::vector<unsigned>{pf::kMsgCommand});

  // A menu command chosen with Alt held carries the option modifier.
  script().KeyDown(kAlt);
  // Takes the Alt press off the queue, so that the next call meets the command and not the key.
  Collect(-1);
  pf::PostMessage(port_->window, pf::kMsgCommand, 114, 0);
  EXPECT_EQ(GetNextEvent(-1, &g_event, 0, nullptr), EVENT_MOUSE_DOWN);
  EXPECT_EQ(g_event.modifiers, MODIFIER_OPTION);
  script().KeyUp(kAlt);
  Collect(-1);

  // Anything else goes to its window.
  Dispatched().clear();
  pf::PostMessage(port_->window, pf::kMsgUser + 3, 0, 0);
  EXPECT_EQ(GetNextEvent(-1, &g_event, 0, nullptr), EVENT_NONE);
  EXPECT_EQ(Dispatched(), std::vector<unsigned>{pf::kMsgUser + 3});

  // Quit is neither reported, dispatched nor kept.
  pf::PostQuitMessage(3);
  // The exit code 3 shows up nowhere, and the look that follows proves that the quit message was
  // consumed.
  EXPECT_EQ(GetNextEvent(-1, &g_event, 0, nullptr), EVENT_NONE);
  EXPECT_EQ(EventAvailable(0, &g_event), 0);

  // A paint is an update carrying the port; it stays until the window is painted.
  SetCurrentPort(port_);
  InvalRect(nullptr);
  EXPECT_EQ(GetNextEvent(-1, &g_event, 0, nullptr), EVENT_UPDATE);
  EXPECT_EQ(g_event.message, std::intptr_t(port_));
  BeginUpdate(port_);
  EndUpdate(port_);
  EXPECT_EQ(EventAvailable(0, &g_event), 0);
  SetCurrentPort(nullptr);
}

TEST_F(EventsTest, MaskedOutMessagesAreLost) {
  script().Click(200, 200);
  script().PressKey('B');
  // The first pass removes the press and the key as well as the release it reports, so the second
  // pass, with every event allowed, finds nothing.
  EXPECT_TRUE(Collect(EVENT_MASK_MOUSE_UP).size() == 1);
  EXPECT_TRUE(Collect(-1).empty());
}

// A loop that takes mouse-downs only leaves the keys queued, in order, for the loop after it; the
// click between them is taken.
TEST_F(EventsTest, AMouseDownOnlyLoopLeavesTheKeys) {
  script().PressKey('A');
  script().Click(200, 200);
  script().PressKey('B');
  std::vector<int> events;
  // Runs until the script has delivered its input, not until the queue is empty, because the keys
  // stay queued and would keep it from emptying.
  for (int guard = 0; guard < 100 && !script().ScriptExhausted(); ++guard) {
    const int what = GetNextMouseDownEvent(&g_event);
    if (what != EVENT_NONE) events.push_back(what);
  }
  // Further polls after the script's end show that the waiting keys never come out of this call
  // and that the click is reported once.
  for (int guard = 0; guard < 10; ++guard) {
    const int what = GetNextMouseDownEvent(&g_event);
    if (what != EVENT_NONE) events.push_back(what);
  }
  EXPECT_EQ(events, std::vector<int>{EVENT_MOUSE_DOWN});
  // No mouse-up is listed: the loop above took the click's release too, though it did not report
  // it.
  EXPECT_EQ(Collect(-1), (std::vector<Seen>{{EVENT_KEY_DOWN, 'a', 0}, {EVENT_KEY_DOWN, 'b', 0}}));
}

TEST_F(EventsTest, RegionExitAndScrollBarDispatch) {
  Region inside = Region::FromRect({100, 100, 300, 300});
  script().MoveMouse(150, 150);
  // The first move stays within the region and gives nothing. This one has h 350, beyond the right
  // edge at 300, and gives a single event whose message, 250, equals the point's v.
  script().MoveMouse(350, 250);
  EXPECT_EQ(Collect(-1, &inside), (std::vector<Seen>{{EVENT_MOUSE_LEFT_REGION, 250, 0}}));
  EXPECT_EQ(g_event.where.h, 350);
  EXPECT_EQ(g_event.where.v, 250);

  // Messages for the map's scroll-bar windows are dispatched at once, even commands.
  g_horizontalScrollBar = port_->window;
  Dispatched().clear();
  pf::PostMessage(port_->window, pf::kMsgCommand, 101, 0);
  EXPECT_EQ(GetNextEvent(-1, &g_event, 0, nullptr), EVENT_NONE);
  EXPECT_EQ(Dispatched(), std::vector<unsigned>{pf::kMsgCommand});
  EXPECT_EQ(g_event.windowMessage.wParam, 101u);
}

TEST_F(EventsTest, EventAvailableLeavesTheMessage) {
  // A marker value: looking ahead fills in windowMessage but must leave the translated fields
  // alone.
  g_event.what = 42;
  pf::PostMessage(port_->window, pf::kMsgCommand, 114, 0);
  EXPECT_EQ(EventAvailable(0, &g_event), 1);
  EXPECT_EQ(g_event.what, 42);
  EXPECT_EQ(g_event.windowMessage.wParam, 114u);
  EXPECT_EQ(EventAvailable(0, nullptr), 1);
  EXPECT_EQ(GetNextEvent(-1, &g_event, 0, nullptr), EVENT_MOUSE_DOWN);
}

TEST_F(EventsTest, LeftButtonDownSeesTheReleaseBehindMovesAndKeys) {
  // What comes between the press and the release: moves only, or a key pressed (and released,
  // or still held at the release) while the button is down.
  struct Case {
    const char* what;
    int key;
    // Has a meaning only when key is not 0; when false, the key is still held as the button comes
    // up.
    bool keyUpBeforeRelease;
  } cases[] = {{"moves", 0, false}, {"Escape", pf::kVkEscape, true}, {"a letter", 'A', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script().MoveMouse(200, 200);
    script().MouseDown();
    // Takes the press off the queue, so that only the input scripted below lies ahead of the
    // polls.
    Collect(-1);
    EXPECT_EQ(LeftButtonDown(), 1);
    script().MoveMouse(220, 210);
    if (c.key != 0) script().KeyDown(c.key);
    if (c.key != 0 && c.keyUpBeforeRelease) script().KeyUp(c.key);
    script().MoveMouse(240, 220);
    script().MouseUp();
    // The release is queued behind the moves and keys, so each poll has to work its way towards
    // it. The limit makes a button that seems stuck fail instead of hang.
    int polls = 0;
    while (LeftButtonDown() && polls < 100) ++polls;
    EXPECT_LT(polls, 100);
    // The release itself stays for the event loop; a key pressed during the hold is dropped,
    // as a drag drops it.
    std::vector<Seen> after = Collect(-1);
    // The held key is let go only after the events are collected, so its release cannot mix with
    // them or leave the key down for the next case.
    if (c.key != 0 && !c.keyUpBeforeRelease) {
      script().KeyUp(c.key);
      Collect(-1);
    }
    EXPECT_EQ(after, (std::vector<Seen>{{EVENT_MOUSE_UP, 0, 0}}));
  }
}

TEST_F(EventsTest, TicksAndDelay) {
  std::uint32_t t0 = TickCount();
  script().Sleep(1000);
  // Ticks run at 60 a second, so 1000 ms make exactly 60.
  EXPECT_EQ(TickCount() - t0, 60u);

  std::uint32_t start = pf::Milliseconds();
  std::uint32_t end = 0;
  // Delay takes ticks but gives the end time in milliseconds, both as its result and through the
  // pointer, which may be null. It counts 17 ms a tick: 60 * 17 = 1020, not 1000. A delay of 0
  // returns the present time.
  EXPECT_EQ(Delay(60, &end), start + 1020);
  EXPECT_EQ(end, start + 1020);
  EXPECT_EQ(Delay(0, nullptr), start + 1020);
}

// A clock whose naps deliver a network message after a while.
class AbortingClock : public HeadlessBackend {
 public:
  // Advances the clock first, then adds up the naps; once they reach 100 ms the abort flag is set,
  // in the middle of the running delay.
  void Sleep(int ms) override {
    HeadlessBackend::Sleep(ms);
    slept_ += ms;
    if (slept_ >= 100) g_delayAbort = 7;
  }
  int slept_ = 0;
};

TEST_F(EventsTest, DelayEndsEarlyOnAbort) {
  AbortingClock clock;
  pf::SetBackend(&clock);
  g_delayAbort = 3;  // a stale value is cleared by the delay
  // In full this would last 600 * 17 = 10200 ms. Ending between 100 and 200 shows that the flag is
  // looked at between short naps.
  std::uint32_t end = Delay(600, nullptr);
  // The clock is a local object, so it is taken out of use before it goes out of scope.
  pf::SetBackend(nullptr);
  EXPECT_GE(end, 100u);
  EXPECT_LT(end, 200u);
  // The delay leaves the value that stopped it for the caller to read, so the test has to clear
  // the global itself.
  EXPECT_EQ(g_delayAbort, 7);
  g_delayAbort = 0;
}

// Reads the real date, so only ranges can be checked: months and weekdays both count from 1, and a
// machine whose clock is set before 2024 fails.
TEST(DateTimeTest, LocalDateTimeIsPlausible) {
  DateTimeRecord t;
  EXPECT_EQ(GetLocalDateTime(&t), &t);
  EXPECT_GE(t.year, 2024);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.weekday >= 1 && t.weekday <= 7);
}

}  // namespace
