// The loops a player waits in (held scroll arrows and thumbs, menus, title drags, message boxes):
// they give the program its idle work at every round, which may end them; they rest while a
// connection holds data the program reads; their repeats keep to the clock; and a loop that
// follows a held button sees the release behind a close request, which waits for after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/ui/documents.h"

#include "platform/ui/input.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/scrollbar.h"
#include "platform/wait_sources.h"
#include "tests/platform/rest_probe.h"
#include "tests/platform/window_fixture.h"

namespace pf::testing {
namespace {

// The program's side of the loops: it reads what its "connection" (a pipe) holds, and asks the
// loop to end once told to.
int g_connection = -1;
int g_idleRounds = 0;
bool g_endLoops = false;

bool ReadConnectionAndAnswer() {
  ++g_idleRounds;
  char buffer[64];
  while (g_connection >= 0 && ::read(g_connection, buffer, sizeof buffer) > 0) {
  }
  return g_endLoops;
}

class LoopWaitTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_EQ(::pipe(fds_), 0);
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    g_connection = fds_[0];
    g_idleRounds = 0;
    g_endLoops = false;
    WatchDescriptor(fds_[0]);
    before_ = SetLoopIdleHook(&ReadConnectionAndAnswer);
    win_ = MakeWindow({100, 100, 700, 500}, kStyleOverlapped | kStyleVisible, nullptr, nullptr, 0,
                      true, "Main");
    menu_ = CreateMenu({{"&File", 0, 0, {{"&Quit", 114}}}, {"&Map", 0, 0, {{"&Redraw", 411}}}});
    ASSERT_TRUE(SetMenu(win_, menu_));
    WindowSpec spec;
    spec.className = kScrollBarClass;
    spec.style = kStyleChild | kStyleVisible | kStyleVertical;
    spec.frame = {200, 0, 216, 216};
    spec.parent = win_;
    bar_ = CreateWindow(spec);
    SetScrollRange(bar_, kBarControl, 0, 1000);
    SetScrollPage(bar_, kBarControl, 100);
    SetScrollPosition(bar_, kBarControl, 500);
    SetMainWindow(win_);
    Drain();
    Log().clear();
  }
  void TearDown() override {
    SetLoopIdleHook(before_);
    UnwatchDescriptor(fds_[0]);
    ::close(fds_[0]);
    ::close(fds_[1]);
    g_connection = -1;
    DesktopTest::TearDown();
  }
  void DataArrives() { ASSERT_EQ(::write(fds_[1], "data", 4), 4); }
  Point BarAt(int y) { return ClientToScreen(bar_, {8, y}); }
  Point Title(int position) {
    const int y = GetClientScreenRect(win_).top - 10;
    for (int x = GetWindowRect(win_).left; x < GetWindowRect(win_).right; ++x) {
      const MenuHit h = MenuHitTest(win_, {x, y});
      if (h.title && h.position == position) return {x + 8, y};
    }
    ADD_FAILURE() << "no title " << position;
    return {};
  }
  int Reports(WParam code) {
    int n = 0;
    for (const Logged& l : LoggedOf(kMsgVScroll)) n += LowWord(l.wParam) == int(code);
    return n;
  }
  static bool MenuOpen() {
    for (Window w : TopLevelWindows())
      if (GetWindowClassName(w).find("#menu") != std::string::npos) return true;
    return false;
  }

  int fds_[2] = {-1, -1};
  LoopIdleHook before_ = nullptr;
  Window win_ = nullptr;
  Menu menu_ = nullptr;
  Window bar_ = nullptr;
};

// Data on the connection wakes the held arrow's wait, but the repeats keep to the clock: 350 ms,
// then every 60 ms, as without it; the program reads the data at once and the loop rests again.
TEST_F(LoopWaitTest, AHeldScrollArrowStepsOnTheClockWhateverWakesIt) {
  RestProbe probe;
  probe.WakeOnWatchedData(true);
  int steps[2] = {};
  for (int data = 0; data < 2; ++data) {
    SCOPED_TRACE(data);
    Log().clear();
    SetScrollPosition(bar_, kBarControl, 500);
    const Point p = BarAt(5);
    script().MoveMouse(p.x, p.y);
    script().MouseDown();
    if (data) script().Call([this] { DataArrives(); });
    script().Wait(1000);
    script().MouseUp();
    Drain();
    steps[data] = Reports(kScrollLineUp);
    EXPECT_EQ(Reports(kScrollEndScroll), 1);
  }
  EXPECT_EQ(steps[0], 1 + 1 + (1000 - 350) / 60);  // the press, 350 ms, then every 60 ms
  EXPECT_EQ(steps[1], steps[0]);
  EXPECT_LE(probe.DataWakes(), 2) << "the data were read at the first wake";
  EXPECT_GT(g_idleRounds, 0);
}

// The program's idle work ends each of the platform's loops as its kind ends: the menu as
// cancelled, a drag or a thumb as at the release (where the mouse was then), a box as Escape
// would. Until then the loop rests; what comes after the end reaches the program's own loop.
TEST_F(LoopWaitTest, TheProgramsIdleWorkEndsTheLoopsThatWait) {
  const Rect frame = GetWindowRect(win_);
  enum Kind { kDrag, kMenu, kThumb };
  struct Case {
    const char* name;
    Kind kind;
    Point press, before, after;  // before and after the program asks the loop to end
  };
  const Point thumb = BarAt(16 + 92 + 9);  // the middle of the thumb at position 500
  const Case cases[] = {
      {"title drag", kDrag, {frame.left + 60, frame.top + 10}, {frame.left + 80, frame.top + 30},
       {frame.left + 200, frame.top + 200}},
      {"menu held open", kMenu, Title(0), {Title(0).x, Title(0).y + 30},
       {Title(0).x, Title(0).y + 30}},
      {"scroll thumb", kThumb, thumb, {thumb.x, thumb.y + 40}, {thumb.x, thumb.y + 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestProbe probe;
    g_endLoops = false;
    MoveWindow(win_, frame, true);
    SetScrollPosition(bar_, kBarControl, 500);
    Drain();
    Log().clear();
    script().MoveMouse(c.press.x, c.press.y);
    script().MouseDown();
    script().MoveMouse(c.before.x, c.before.y);
    script().Call([&probe] { probe.Hold(); });
    script().Call([&probe] {
      EXPECT_TRUE(probe.Rested());
      g_endLoops = true;
    });
    script().Wait(50);
    script().MoveMouse(c.after.x, c.after.y);
    script().MouseUp();
    const std::vector<Message> seen = Drain();
    g_endLoops = false;
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(GetCapture(), nullptr);
    for (const Message& m : seen) EXPECT_NE(m.kind, unsigned(kMsgCommand)) << "nothing chosen";
    if (c.kind == kDrag) {
      EXPECT_EQ(GetWindowRect(win_), frame.Offset(20, 20));
    } else if (c.kind == kThumb) {
      const auto reports = LoggedOf(kMsgVScroll);
      ASSERT_GE(reports.size(), 2u);
      EXPECT_EQ(LowWord(reports[reports.size() - 2].wParam), int(kScrollThumbPosition));
      EXPECT_LT(SignedHigh(reports[reports.size() - 2].wParam), 900) << "the later move counts not";
      EXPECT_EQ(LowWord(reports.back().wParam), int(kScrollEndScroll));
    }
    // The release reached the program's own loop, not the ended one.
    bool released = false;
    for (const Message& m : seen) released |= m.kind == kMsgLButtonUp || m.kind == kMsgNcLButtonUp;
    EXPECT_TRUE(released);
  }
  // A message box ends as Escape answers it.
  g_endLoops = true;
  EXPECT_EQ(MessageBox(win_, "Quit?", "Question", kBoxOkCancel), int(kAnswerCancel));
  g_endLoops = false;
}

// A held button's loop sees the release behind a close request (and any message that is not
// input), takes the input up to the release and leaves the close request first in the queue.
TEST_F(LoopWaitTest, AHeldLoopSeesTheReleaseBehindACloseRequest) {
  for (const bool byMessage : {false, true}) {
    SCOPED_TRACE(byMessage ? "by its messages" : "by the button");
    script().MoveMouse(300, 300);
    script().MouseDown();
    Message press;
    ASSERT_TRUE(TakeInputMessage(&press));
    ASSERT_TRUE(TakeInputMessage(&press));
    ASSERT_EQ(press.kind, unsigned(kMsgLButtonDown));
    script().RequestClose();
    script().MoveMouse(310, 305);
    script().PressKey('A');
    script().MoveMouse(320, 310);
    script().MouseUp();
    script().PressKey('B');
    int rounds = 0;
    if (byMessage) {
      Message m;
      unsigned last = 0;
      while (rounds < 20 && last != kMsgLButtonUp) {
        ++rounds;
        if (TakeInputMessage(&m)) last = m.kind;
      }
    } else {
      while (rounds < 20 && TakeInputWhileHeld()) ++rounds;
    }
    EXPECT_LT(rounds, 20);
    EXPECT_EQ(GetCursorPos(), (Point{320, 310}));
    Message m;
    ASSERT_TRUE(PeekMessage(&m, true));
    EXPECT_EQ(m.kind, unsigned(kMsgClose));
    if (!byMessage) {
      ASSERT_TRUE(PeekMessage(&m, true));
      EXPECT_EQ(m.kind, unsigned(kMsgLButtonUp)) << "the release stays for the program";
    }
    ASSERT_TRUE(PeekMessage(&m, true));
    EXPECT_EQ(m.kind, unsigned(kMsgKeyDown)) << "the key after the release stays";
    EXPECT_EQ(m.wParam, WParam('B'));
    Drain();
  }
}

// A document opener (the guide's) that has ended leaves its descriptor readable until it is reaped:
// every wait of the platform reaps it, so that none is woken again and again while the player
// holds a button, a menu or a box open after the opener ended.
TEST_F(LoopWaitTest, AnEndedOpenerWakesNoWaitAgain) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("korvan_opener_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path opener = dir / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
  ::chmod(opener.c_str(), 0755);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Opens a document with the opener above and waits (in real time) until it has ended.
  auto openerEnded = [&] {
    ::setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
    const bool opened = OpenDocument("guide.pdf", win_, kMsgUser + 9);
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(OpenersRunning());
    ASSERT_TRUE(WatchedDescriptorReady(-1));
  };
  // Half a second in which the loop is made to wait five times (it would only poll the script
  // otherwise).
  RestProbe* probe = nullptr;
  auto pause = [&probe] {
    for (int i = 0; i < 5; ++i) {
      Headless().Call([&probe] { probe->Hold(); });
      Headless().Wait(100);
    }
  };
  const Point thumb = BarAt(16 + 92 + 9);
  auto held = [pause](Point at, std::function<void()> loop) {
    return [at, loop, pause] {
      Headless().MoveMouse(at.x, at.y);
      Headless().MouseDown();
      pause();
      Headless().MoveMouse(at.x, at.y + 20);
      Headless().MouseUp();
      loop();
    };
  };
  auto dispatchThePress = [] {
    Message m;
    while (PeekMessage(&m, true)) {
      DispatchMessage(m);
      if (m.kind == kMsgLButtonDown || m.kind == kMsgNcLButtonDown) return;
    }
  };
  auto takeThePress = [] {
    Message m;
    while (!TakeInputMessage(&m) || m.kind != kMsgLButtonDown) {
    }
  };
  const struct Case {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"held scroll thumb", held(thumb, dispatchThePress)},
      {"menu held open", held(Title(0), dispatchThePress)},
      {"message box",
       [this, pause] {
         pause();
         Headless().PressKey(kVkEscape);
         MessageBox(win_, "Quit?", "Question", kBoxOkCancel);
       }},
      {"held button (TakeInputWhileHeld, WaitForInput)",
       held({300, 300},
            [takeThePress] {
              takeThePress();
              while (TakeInputWhileHeld()) WaitForInput();
            })},
      {"input taken one by one (TakeInputMessage, WaitForInput)",
       held({300, 300},
            [] {
              Message m;
              for (;;) {
                if (!TakeInputMessage(&m)) {
                  WaitForInput();
                } else if (m.kind == kMsgLButtonUp) {
                  break;
                }
              }
            })},
      {"idle loop (IdleWait)",
       [pause] {
         pause();
         Headless().PressKey('A');
         Message m;
         for (;;) {
           if (!TakeInputMessage(&m)) {
             IdleWait();
           } else if (m.kind == kMsgKeyUp) {
             break;
           }
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetScrollPosition(bar_, kBarControl, 500);
    Drain();
    openerEnded();
    RestProbe rest;
    rest.WakeOnWatchedData(true);
    probe = &rest;
    c.run();
    Drain();
    probe = nullptr;
    EXPECT_FALSE(OpenersRunning());
    EXPECT_GE(rest.Waits(), 5) << "the loop rests";
    EXPECT_EQ(rest.DataWakes(), 0) << "woken " << rest.DataWakes() << " times in "
                                   << rest.Waits() << " waits";
    EXPECT_FALSE(MenuOpen());
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pf::testing
