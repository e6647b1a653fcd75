// The window system's loops a player waits in, on a seat of a network game over the loopback
// address: a held scroll arrow keeps its pace while a connection brings data, a menu held open
// ends for a request the orders loop must serve (which is then answered), a menu held or left
// open while a message waits costs next to no processor time, and so does the host's accept
// dialog, which leaves a player's message waiting and takes the umpire's answer.
#include <time.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

#include "net_test_support.h"
#include "network/ui/network_dialogs.h"
#include "network/unit_mirror.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/window.h"
#include "platform/wait_sources.h"
#include "tests/platform/loop_watchdog.h"
#include "tests/platform/rest_probe.h"

namespace {

using namespace net_test;

// A display on the real clock, as the program meets one: its input comes at the times a script
// gives, and its waits end early when a watched descriptor holds data (a connection).
class RealTimeDisplay : public pf::Backend {
 public:
  RealTimeDisplay() : start_(std::chrono::steady_clock::now()) { pf::SetBackend(this); }
  ~RealTimeDisplay() override { pf::SetBackend(nullptr); }
  // `input` runs (it injects) once `ms` have passed since the display was made.
  void At(std::uint32_t ms, std::function<void()> input) { script_.push_back({ms, std::move(input)}); }

  std::uint32_t Milliseconds() override {
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start_)
                             .count());
  }
  void Sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  bool PumpInput(int waitMs) override {
    if (Deliver()) return true;
    if (waitMs == 0) return false;
    if (script_.empty() && waitMs < 0)
      throw std::runtime_error("the program waits for input but the input script is exhausted");
    int timeout = script_.empty() ? waitMs : int(script_.front().at - Milliseconds());
    if (waitMs >= 0) timeout = std::min(timeout, waitMs);
    pf::WatchedDescriptorReady(std::max(timeout, 0));
    return Deliver();
  }
  pf::Point DesktopSize() override { return {1024, 768}; }
  void Present(const pf::Surface&, const pf::Rect&) override {}
  bool WantsFrames() override { return false; }
  void SetCursor(const pf::CursorShape&) override {}
  void ShowCursor(bool) override {}
  std::string ClipboardText() override { return {}; }
  void SetClipboardText(std::string_view) override {}
  void Beep() override {}

 private:
  struct Step {
    std::uint32_t at;
    std::function<void()> input;
  };
  bool Deliver() {
    bool any = false;
    while (!script_.empty() && std::int32_t(Milliseconds() - script_.front().at) >= 0) {
      script_.front().input();
      script_.erase(script_.begin());
      any = true;
    }
    return any;
  }
  std::chrono::steady_clock::time_point start_;
  std::vector<Step> script_;
};

double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int g_lineSteps = 0;

pf::LResult SeatProc(pf::Window w, unsigned kind, pf::WParam wp, pf::LParam lp) {
  if (kind == pf::kMsgVScroll && pf::LowWord(wp) == pf::kScrollLineUp) ++g_lineSteps;
  return pf::DefWindowProc(w, kind, wp, lp);
}

// A host seat with one admitted player, and its window with a menu bar and a scroll bar.
class WaitingLoops : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetBackend(nullptr);
    pf::Headless().Reset();
    pf::ResetWindowSystem();
    ASSERT_TRUE(host_.opened);
    peer_ = std::make_unique<RawPeer>(host_.port);
    player_ = host_.Admit(*peer_, 4, 1, "Anna");
    ASSERT_NE(player_, nullptr);
    peer_->Serve();
    peer_->received.clear();
    pf::WindowClass cls;
    cls.name = "Seat";
    cls.procedure = &SeatProc;
    ASSERT_TRUE(pf::RegisterWindowClass(cls));
    pf::WindowSpec spec{"Seat", "Seat", pf::kStyleOverlapped | pf::kStyleVisible,
                        {100, 100, 700, 500}};
    spec.hasMenu = true;
    seat_ = pf::CreateWindow(spec);
    ASSERT_TRUE(pf::SetMenu(seat_, pf::CreateMenu({{"&Network", 0, 0, {{"&Send", 501}}}})));
    pf::WindowSpec barSpec;
    barSpec.className = pf::kScrollBarClass;
    barSpec.style = pf::kStyleChild | pf::kStyleVisible | pf::kStyleVertical;
    barSpec.frame = {200, 0, 216, 216};
    barSpec.parent = seat_;
    bar_ = pf::CreateWindow(barSpec);
    pf::SetScrollRange(bar_, pf::kBarControl, 0, 1000);
    Drain();
  }
  void TearDown() override {
    pf::ResetWindowSystem();
    pf::Headless().Reset();
    g_pendingMessageType = 0;
  }
  // Every message the seat's own loop takes, dispatched; the commands among them.
  static std::vector<int> Drain() {
    std::vector<int> commands;
    pf::Message m;
    while (pf::PeekMessage(&m, true)) {
      if (m.kind == pf::kMsgCommand) commands.push_back(pf::LowWord(m.wParam));
      pf::DispatchMessage(m);
    }
    return commands;
  }
  pf::Point Title() {
    const int y = pf::GetClientScreenRect(seat_).top - 10;
    for (int x = pf::GetWindowRect(seat_).left; x < pf::GetWindowRect(seat_).right; ++x) {
      if (pf::MenuHitTest(seat_, {x, y}).title) return {x + 8, y};
    }
    ADD_FAILURE() << "no menu title";
    return {};
  }
  static bool MenuOpen() {
    for (pf::Window w : pf::TopLevelWindows())
      if (pf::GetWindowClassName(w).find("#menu") != std::string::npos) return true;
    return false;
  }

  HostFixture host_;
  std::unique_ptr<RawPeer> peer_;
  NetPlayer* player_ = nullptr;
  pf::Window seat_ = nullptr;
  pf::Window bar_ = nullptr;
};

// Held for a second, the arrow steps at the press, at 350 ms and every 60 ms after, whether or
// not the player's connection brings a message meanwhile; the message is taken at once.
TEST_F(WaitingLoops, AHeldScrollArrowKeepsItsPaceWhileAConnectionBringsData) {
  pf::testing::RestProbe probe;
  probe.WakeOnWatchedData(true);
  int steps[2] = {};
  for (int data = 0; data < 2; ++data) {
    SCOPED_TRACE(data);
    g_lineSteps = 0;
    player_->ordersDone = 0;
    if (data) {
      ASSERT_TRUE(peer_->Send(Short(NET_MSG_ORDERS_DONE)));
    }
    // The message is on its way through the loopback connection before the press comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const pf::Point p = pf::ClientToScreen(bar_, {8, 5});
    pf::Headless().MoveMouse(p.x, p.y);
    pf::Headless().MouseDown();
    pf::Headless().Wait(1000);
    pf::Headless().MouseUp();
    Drain();
    steps[data] = g_lineSteps;
  }
  EXPECT_EQ(steps[0], 1 + 1 + (1000 - 350) / 60);
  EXPECT_EQ(steps[1], steps[0]);
  EXPECT_LE(probe.DataWakes(), 1);
  EXPECT_EQ(player_->ordersDone, 1) << "the message was taken while the arrow was held";
  EXPECT_EQ(host_.Players(), 1);
}

// On a player's seat, the host pulls the situation while the player holds a menu open: the menu
// closes, as cancelled, long before the release, and the orders loop then answers the pull.
TEST_F(WaitingLoops, AMenuHeldOpenOnAPlayersSeatGivesWayToTheHostsPull) {
  CloseAllConnections();  // this computer joins another host instead
  g_isHost = 0;
  g_isClient = 1;
  RawHost rawHost;
  ASSERT_TRUE(OpenNetworkEndpoint(false, Loopback(), rawHost.Port(), NetReceiveMessage,
                                  NetConnectionLost));
  ASSERT_TRUE(rawHost.Accept());
  const pf::Point title = Title();
  pf::Headless().MoveMouse(title.x, title.y);
  pf::Headless().MouseDown();
  pf::Headless().Call([&rawHost] {
    ASSERT_TRUE(MenuOpen());
    ASSERT_TRUE(rawHost.Send(Short(NET_MSG_REQUEST_HEADER)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  pf::Headless().Wait(3000);
  bool openLate = true;
  pf::Headless().Call([&openLate] { openLate = MenuOpen(); });
  pf::Headless().MouseUp();
  EXPECT_TRUE(Drain().empty()) << "nothing was chosen";
  EXPECT_FALSE(openLate) << "the menu stayed open until the release";
  EXPECT_EQ(g_pendingMessageType, NET_MSG_REQUEST_HEADER);
  // The orders loop's pass; the host acknowledges the header while the seat waits.
  host_.host.onWait = [&rawHost] { rawHost.Serve(); };
  NetIdleAndHandle();
  host_.host.onWait = nullptr;
  EXPECT_EQ(g_pendingMessageType, 0);
  rawHost.Serve();
  EXPECT_NE(std::find(rawHost.received.begin(), rawHost.received.end(), NET_MSG_HEADER),
            rawHost.received.end());
  CloseAllConnections();
  g_isClient = 0;
}

// A menu held open, or left open, for a second of real time while the player's message waits on
// the connection rests: the processor time it takes is a small part of the time it is open.
TEST_F(WaitingLoops, AMenuOpenWhileAMessageWaitsTakesLittleProcessorTime) {
  const pf::Point title = Title();
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held open" : "left open");
    RealTimeDisplay display;
    player_->ordersDone = 0;
    ASSERT_TRUE(peer_->Send(Short(NET_MSG_ORDERS_DONE)));
    display.At(0, [title] {
      pf::InjectMouseMove(title);
      pf::InjectMouseButton(pf::MouseButton::kLeft, true);
    });
    if (!held) display.At(10, [] { pf::InjectMouseButton(pf::MouseButton::kLeft, false); });
    display.At(1000, [held] {
      if (held) pf::InjectMouseButton(pf::MouseButton::kLeft, false);
      pf::InjectKey(pf::kVkEscape, true);
      pf::InjectKey(pf::kVkEscape, false);
    });
    display.At(1010, [] {});
    const double before = ProcessorSeconds();
    const std::uint32_t start = display.Milliseconds();
    while (display.Milliseconds() - start < 1010) {
      Drain();
      if (!display.PumpInput(5)) continue;
    }
    Drain();
    const double used = ProcessorSeconds() - before;
    EXPECT_FALSE(MenuOpen());
    EXPECT_LT(used, 0.35) << "a busy wait takes the whole second";
    EXPECT_EQ(player_->ordersDone, 1);
  }
}

// The host's accept dialog, open for a newcomer while an admitted player's unit operation comes:
// the operation waits, unread, for the orders loop after the handshake; the dialog rests (a
// second of real time open costs little processor time) and takes the umpire's typed PIN and
// answer; the player stays.
TEST_F(WaitingLoops, TheAcceptDialogRestsWhileAPlayersOperationWaitsAndTakesTheAnswer) {
  RealTimeDisplay display;
  std::vector<std::uint8_t> operation(NET_UNIT_OP_SIZE, 0);
  operation[0] = NET_MSG_UNIT_OPERATION;
  operation[1] = UNIT_OP_LOAD;
  display.At(0, [&] { EXPECT_TRUE(peer_->Send(DataFrame(operation))); });
  display.At(1000, [] {
    for (int key : {int('1'), int('2'), int(pf::kVkReturn), int(pf::kVkReturn)}) {
      pf::InjectKey(key, true);
      pf::InjectKey(key, false);
    }
  });
  display.At(1010, [] {});
  JoinRecord own;
  std::strcpy(own.callSign, "Ump");
  JoinRecord other = own;
  std::strcpy(other.callSign, "Bert");
  other.force = 2;
  NetPlayer record;
  record.pin = 201;
  int sendUpdate = 0;
  pf::testing::LoopWatchdog watchdog("the accept dialog", 20);
  const double before = ProcessorSeconds();
  EXPECT_EQ(JoinRequestDialog(0, &record, own, other, &sendUpdate), 1);
  const double used = ProcessorSeconds() - before;
  EXPECT_LT(used, 0.35) << "a busy wait takes the whole second";
  EXPECT_EQ(record.pin, 12) << "the typed PIN was taken";
  EXPECT_EQ(g_pendingMessageType, NET_MSG_UNIT_OPERATION) << "left for the orders loop";
  EXPECT_EQ(host_.Players(), 1);
}

}  // namespace
