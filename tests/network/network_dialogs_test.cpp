// The log-on dialog and the host's accept dialog, driven by scripted keys on the headless desktop.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "combat/ui/end_game_dialog.h"
#include "combat/ui/program_presenter.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "network/join_handshake.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "network/ui/network_dialogs.h"
#include "platform/files.h"
#include "setup/follow_on.h"
#include "setup/ui/follow_on_dialog.h"
#include "shell/alerts.h"
#include "shell/message_window.h"
#include "tests/platform/rest_probe.h"
#include "toolbox/dialog_fixture.h"
#include "toolbox/ui/screen_rect.h"
#include "toolbox/ui/sprite_sheet.h"
#include "toolbox/ui/standard_dialogs.h"
#include "tests/toolbox/field_keys.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::uint32_t TwoAddresses(std::size_t i) {
  return i == 0 ? PackIPv4(127, 0, 0, 1) : i == 1 ? PackIPv4(10, 1, 2, 3) : 0;
}

class NetworkDialogs : public DialogTest {
 public:
  void SetUp() override {
    DialogTest::SetUp();
    // The preference files go to a folder of this test's own.
    root_ = std::filesystem::temp_directory_path() /
            ("korvan_net_dialogs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    pf::SetProgramPath(pf::GamePath((root_ / "korvan4").string()));
    g_programVersion = 406;
    LoadSpriteSheet();
    g_localAddressSource = TwoAddresses;
    g_prefs = PrefsRecord{};
    std::strcpy(g_prefs.callSign, "Ump");
    g_netPort = NET_DEFAULT_PORT;
  }
  void TearDown() override {
    CloseAllConnections();
    g_localAddressSource = nullptr;
    g_isHost = g_isClient = 0;
    g_gameMode = 0;
    g_prefs = PrefsRecord{};
    pf::SetProgramPath("");
    std::filesystem::remove_all(root_);
    DialogTest::TearDown();
  }
  // The preference record as the file on disk holds it; false when there is no file.
  bool RecordOnDisk(PrefsRecord* record) const {
    std::ifstream in(root_ / "zKorvan Prefs 406QX.kprf", std::ios::binary);
    if (!in) return false;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (bytes.size() != PREFS_RECORD_SIZE) return false;
    DecodePrefsRecord(bytes.data(), record, nullptr);
    return true;
  }
  std::filesystem::path root_;
  std::string Artifact(const char* name) { return std::string(KORVAN_ARTIFACTS_DIR) + "/" + name; }
};

TEST_F(NetworkDialogs, CancelOpensAndClosesNothing) {
  g_isHost = 1;
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  script().ScreenshotStep(Artifact("net-logon.png"));
  script().PressKey(pf::kVkEscape);
  EXPECT_EQ(LogOntoNetworkDialog(), 4);
  EXPECT_EQ(g_netPlayers, nullptr);
  EXPECT_STREQ(g_prefs.callSign, "Ump");
  EXPECT_EQ(g_netPort, NET_DEFAULT_PORT);
  EXPECT_TRUE(script().ScriptExhausted());
  PrefsRecord onDisk;
  EXPECT_FALSE(RecordOnDisk(&onDisk)) << "Cancel writes nothing";
}

TEST_F(NetworkDialogs, AHostLogsOnAndListens) {
  g_isHost = 1;
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  // A free port typed over the shown one, then OK.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = PackIPv4(127, 0, 0, 1);
  bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
  socklen_t size = sizeof in;
  getsockname(fd, reinterpret_cast<sockaddr*>(&in), &size);
  close(fd);
  g_netPort = ntohs(in.sin_port);
  script().PressKey(pf::kVkReturn);  // leaves the port field
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(LogOntoNetworkDialog(), 0);
  ASSERT_NE(g_netPlayers, nullptr);
  EXPECT_EQ(g_settingsSerial, 1);
  EXPECT_EQ(g_netIconKind, 1);
  EXPECT_EQ(g_prefs.netAddress[0], 127);
  EXPECT_EQ(g_prefs.pinPreference, 0);
}

// The call sign takes from a key only the character it gives: Delete once added '.' to it.
TEST_F(NetworkDialogs, TheCallSignTypesOnlyWhatAKeyGives) {
  g_isHost = 1;
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  for (const fieldkeys::FieldKey& row : fieldkeys::Table()) {
    SCOPED_TRACE(row.name);
    std::string callSign;
    // The port field has the focus first; Tab takes it to the call sign.
    script().PressKey(pf::kVkTab);
    fieldkeys::TypeXThen(script(), row);
    script().Call([&] { callSign = fieldkeys::FocusedFieldText(); });
    script().PressKey(pf::kVkEscape);
    EXPECT_EQ(LogOntoNetworkDialog(), 4);
    EXPECT_EQ(callSign, row.after);
    EXPECT_STREQ(g_prefs.callSign, "Ump") << "Cancel keeps the call sign";
    script().ClearScript();
  }
}

// The host's address is chosen by clicking it: each click shows the next of this computer's.
std::uint32_t LoopbackSecond(std::size_t i) {
  return i == 0 ? PackIPv4(192, 0, 2, 2) : i == 1 ? PackIPv4(127, 0, 0, 1) : 0;
}

TEST_F(NetworkDialogs, AClickOnTheHostAddressOffersTheNextOne) {
  g_isHost = 1;
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_localAddressSource = LoopbackSecond;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = PackIPv4(127, 0, 0, 1);
  bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
  socklen_t size = sizeof in;
  getsockname(fd, reinterpret_cast<sockaddr*>(&in), &size);
  close(fd);
  g_netPort = ntohs(in.sin_port);
  PackedPoint at;
  CenterDialogOrigin(&at, 360, 130);
  script().Click(at.h + 275, at.v + 18);  // the address shown, 192.0.2.2
  script().PressKey(pf::kVkReturn);       // leaves the port field
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(LogOntoNetworkDialog(), 0);
  ASSERT_NE(g_netPlayers, nullptr);
  EXPECT_EQ(g_prefs.netAddress[0], 127);
  EXPECT_EQ(g_prefs.netAddress[3], 1);
}

TEST_F(NetworkDialogs, ATeamsJoinerAsObserverLogsNothingWhenNoHostAnswers) {
  g_isClient = 1;
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_prefs.pinPreference = 7;
  g_prefs.forcePreference = 2;
  g_prefs.netAddress[0] = 127;
  g_prefs.netAddress[3] = 1;
  std::strcpy(g_prefs.callSign, "Wren");
  g_netPort = 1;  // nobody listens there
  script().ScreenshotStep(Artifact("net-logon-join.png"));
  script().PressKey(pf::kVkReturn);  // leaves the first address field
  script().PressKey(pf::kVkReturn);
  script().PressKey(pf::kVkReturn);  // the alert that nothing was found
  EXPECT_EQ(LogOntoNetworkDialog(), 6);
  EXPECT_EQ(g_netPlayers, nullptr);
  EXPECT_EQ(g_prefs.forcePreference, 2);
  EXPECT_EQ(g_prefs.pinPreference, 7);
  // What OK took is on disk before the program ends, whether or not a host answered.
  PrefsRecord onDisk;
  ASSERT_TRUE(RecordOnDisk(&onDisk));
  EXPECT_STREQ(onDisk.callSign, "Wren");
  EXPECT_EQ(onDisk.netAddress[0], 127);
  EXPECT_EQ(onDisk.netAddress[3], 1);
  EXPECT_EQ(onDisk.pinPreference, 7);
  EXPECT_EQ(onDisk.forcePreference, 2);
}

namespace {

// The umpire "Ump" hosting a teams game, asked by "Anna" to join for Blue with no PIN given.
struct JoinAsked {
  JoinRecord own;
  JoinRecord other;
  JoinAsked() {
    g_isHost = 1;
    g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
    std::strcpy(own.callSign, "Ump");
    other = own;
    std::strcpy(other.callSign, "Anna");
    other.pin = 0;
    other.force = 1;
  }
};

// The umpire and a player already given PIN 5. The records are the test's own: no teardown frees
// them, however the test ends.
struct UmpireAndPin5Listed {
  NetPlayer umpire;
  NetPlayer taken;
  UmpireAndPin5Listed() {
    umpire.pin = 0;
    taken.pin = 5;
    umpire.next = &taken;
  }
  ~UmpireAndPin5Listed() { g_netPlayers = nullptr; }
  UmpireAndPin5Listed(const UmpireAndPin5Listed&) = delete;
  UmpireAndPin5Listed& operator=(const UmpireAndPin5Listed&) = delete;
};

}  // namespace

TEST_F(NetworkDialogs, TheAcceptDialogGivesThePinTyped) {
  const JoinAsked asked;
  const JoinRecord& own = asked.own;
  JoinRecord other = asked.other;
  other.turn = 2;
  other.clockHour = 6;
  other.clockMinute = 5;
  NetPlayer record;
  record.pin = 201;
  int sendUpdate = 0;
  script().TypeText("12");
  script().ScreenshotStep(Artifact("net-join.png"));
  script().PressKey(pf::kVkReturn);  // leaves the PIN field
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(JoinRequestDialog(MISMATCH_TURN | MISMATCH_CLOCK, &record, own, other, &sendUpdate),
            1);
  EXPECT_EQ(record.pin, 12);
  EXPECT_EQ(record.force, 1);
  EXPECT_STREQ(record.callSign, "Anna");
  EXPECT_EQ(sendUpdate, 1);
}

// The dialog in front that holds the item, clicked on it (from a script step: the click is
// appended to the script).
void ClickShownItem(std::int32_t id) {
  for (pf::Window w : pf::TopLevelWindows()) {
    if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
    auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    DialogItem* item = d != nullptr ? FindDialogItem(d, id) : nullptr;
    if (item == nullptr) continue;
    const pf::Point at = pf::ClientToScreen(
        w, {(item->rect.left + item->rect.right) / 2, (item->rect.top + item->rect.bottom) / 2});
    pf::Headless().Click(at.x, at.y);
    return;
  }
  ADD_FAILURE() << "no dialog shows item " << id;
}

// Every dialog and alert that a stored network message reaches either ends as cancelled at once
// or rests with the message left stored and takes the player's answer; none drops the message,
// and none takes input it does not use. A dialog that neither ends nor rests polls without end
// and fails the run (the script runs dry).
TEST_F(NetworkDialogs, EveryDialogAWaitingMessageReachesEndsOrRestsAndDropsNothing) {
  const JoinAsked asked;
  const JoinRecord& own = asked.own;
  const JoinRecord& other = asked.other;
  TaskGroup group{};
  group.taskValue4 = 1;
  group.flags = GROUP_TASK_VALUE4_SET;
  group.groupKey = 9;
  std::strcpy(group.name, "Second echelon");
  // Blue's group for the test's time only.
  struct Listed {
    TaskGroup* kept = g_forces[FORCE_BLUE].groups;
    explicit Listed(TaskGroup* g) { g_forces[FORCE_BLUE].groups = g; }
    ~Listed() { g_forces[FORCE_BLUE].groups = kept; }
  } listedGroup(&group);
  struct Case {
    const char* dialog;
    bool rests;                    // else it ends as cancelled
    std::function<void()> before;  // the input that opens it (in a loop that opens it)
    std::function<void()> answer;  // what the player does while it rests
    std::function<void()> run;     // opens it; checks what it gave
  };
  NetPlayer record;
  int sendUpdate = 0;
  const Case cases[] = {
      {"the host's accept dialog", true, [] {},
       [this] {
         script().TypeText("12");
         script().PressKey(pf::kVkReturn);  // leaves the PIN field
         script().PressKey(pf::kVkReturn);
       },
       [&] {
         record = NetPlayer{};
         record.pin = 201;
         EXPECT_EQ(JoinRequestDialog(0, &record, own, other, &sendUpdate), 1);
         EXPECT_EQ(record.pin, 12) << "the typed PIN was taken";
       }},
      {"the network wait's cancel question", true,
       [this] {
         // The key goes to the window in front, as the map window is in the game.
         pf::SetForegroundWindow(Make(DIALOG_TITLED, 200, 100, "Map")->window);
         script().TypeText(".");
       },
       [] { pf::Headless().Call([] { ClickShownItem(2); }); },
       [] {
         g_netCancel = 0;
         // The wait's loop takes one event a round.
         for (int round = 0; round < 10 && g_netCancel == 0; ++round) ServeNetworkWaitEvent();
         EXPECT_EQ(g_netCancel, 1) << "the answer was taken";
         g_netCancel = 0;
       }},
      {"the memory alert", true, [] {}, [] { pf::Headless().Call([] { ClickShownItem(2); }); },
       [] { EXPECT_EQ(MemoryErrorAlert(), 2); }},
      {"a two-button alert that gives way (the orders time-up alert)", false, [] {}, [] {},
       [] {
         EXPECT_EQ(ShowTwoButtonAlert(10, 0, 1, 1, 300, 100, "Time is up", "Begin", "OK"),
                   ALERT_TIMED_OUT);
       }},
      {"the one-button alert", false, [] {}, [] {}, [] { ShowAlert(1, 0, 0, 0, 0, 0, 0, "Told"); }},
      {"the one-button alert with its own time", false, [] {}, [] {},
       [] { ShowAlertWithTimeout(1, 0, 0, 0, 13071, 0, 0, "Told for 3 s", 3); }},
      {"the yes-or-no question", false, [] {}, [] {},
       [] { EXPECT_EQ(AskYesNo(0, 300, 100, 0, 0, "Go on?"), 0); }},
      {"the message window", false, [] {}, [] {},
       [] { ShowMessageWindow(1, 0, 0, 0, "One", "Two", ""); }},
      {"the end-of-game window (asked again at the next victory check)", false, [] {}, [] {},
       [] { EXPECT_EQ(EndGameDialog(8027, 0), 0) << "nothing was chosen"; }},
      {"the victory award question (the game ends after it)", true, [] {},
       [] { pf::Headless().Call([] { ClickShownItem(1); }); },
       [] { EXPECT_EQ(ProgramCombatHost()->AskYesNo(8028), 1) << "the award was taken"; }},
      {"the follow-on entry window (asked again once the message is served)", false, [] {}, [] {},
       [&] {
         FollowOnEntryDialog(FORCE_BLUE, &group, nullptr);
         EXPECT_TRUE(IsPendingFollowOnGroup(&group)) << "no entry point was set";
         FollowOnEntryPutOff later;
         EXPECT_EQ(TakeFollowOnEntryPutOff(&later), &group) << "nothing asks for the group again";
         EXPECT_EQ(later.force, FORCE_BLUE);
       }},
  };
  script().SetIdlePollLimit(200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    pf::testing::RestProbe probe;
    c.before();
    script().Call([&probe] {
      g_pendingMessageType = NET_MSG_UNIT_OPERATION;
      probe.Hold();
    });
    if (c.rests) {
      script().Call([&probe] { EXPECT_TRUE(probe.Rested()) << "it spins"; });
      c.answer();
    } else {
      // Input that comes after the message is not the ending dialog's.
      script().PressKey(pf::kVkReturn);
    }
    c.run();
    EXPECT_EQ(g_pendingMessageType, NET_MSG_UNIT_OPERATION) << "the message was dropped";
    if (!c.rests) {
      pf::Message m;
      EXPECT_TRUE(!script().ScriptExhausted() || pf::PeekMessage(&m, false))
          << "it took input it did not use";
    }
    script().ClearScript();
    g_pendingMessageType = 0;
  }
  script().SetIdlePollLimit(100000);
}

}  // namespace

namespace {

// Each visible dialog's shown texts, the accept dialog (the one with the PIN field) apart: its
// PIN field's text.
constexpr std::int32_t kPinField = 235;

struct Shown {
  std::string pinField;
  std::string alert;
  PortRecord* acceptDialog = nullptr;
  PortRecord* alertDialog = nullptr;
};
Shown WhatIsShown() {
  Shown shown;
  for (pf::Window w : pf::TopLevelWindows()) {
    if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
    auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    if (d == nullptr) continue;
    if (DialogItem* pin = FindDialogItem(d, kPinField)) {
      shown.pinField = pin->text;
      shown.acceptDialog = d;
      continue;
    }
    shown.alertDialog = d;
    for (DialogItem* i = d->firstItem; i != nullptr; i = i->next)
      if (i->visible && i->id != 1 && i->text[0] != '\0') shown.alert += i->text;
  }
  return shown;
}

// A click on the middle of the dialog's item (from a script step: the click is appended).
void ClickItemOf(PortRecord* d, std::int32_t id) {
  DialogItem* item = d != nullptr ? FindDialogItem(d, id) : nullptr;
  if (item == nullptr) {
    ADD_FAILURE() << "no item " << id;
    return;
  }
  const pf::Point at = pf::ClientToScreen(
      d->window, {(item->rect.left + item->rect.right) / 2, (item->rect.top + item->rect.bottom) / 2});
  pf::Headless().Click(at.x, at.y);
}

}  // namespace

// While the accept dialog rests with a player's message waiting, the alert that tells the umpire
// why the PIN was refused rests too: it shows, with the refused PIN still in its field, until the
// umpire closes it; only then is the field emptied. The PIN typed next is taken, and the message
// is still stored for the orders loop.
TEST_F(NetworkDialogs, APinAlertOfTheRestingAcceptDialogRestsUntilItIsRead) {
  const JoinAsked asked;
  const JoinRecord& own = asked.own;
  const JoinRecord& other = asked.other;
  UmpireAndPin5Listed listed;
  const struct Case {
    const char* what;
    const char* typed;
    std::string told;
  } cases[] = {
      {"no PIN", "", "You failed to enter a PIN."},
      {"a PIN another player has", "5",
       "Another player has already been given this PIN.  Please choose a different PIN."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_netPlayers = &listed.umpire;
    NetPlayer record;
    record.pin = 201;
    int sendUpdate = 0;
    pf::testing::RestProbe probe;
    Shown whileShown;
    Shown afterwards;
    script().Call([] { g_pendingMessageType = NET_MSG_UNIT_OPERATION; });
    script().TypeText(c.typed);
    script().PressKey(pf::kVkReturn);  // leaves the PIN field
    script().Call([&probe] { probe.Hold(); });
    script().PressKey(pf::kVkReturn);  // OK: the PIN is refused
    // Looked at once the program rests again: an alert that gives way has ended by then.
    script().Call([&probe] { probe.Hold(); });
    script().Call([&] {
      whileShown = WhatIsShown();
      if (whileShown.alertDialog == nullptr) {
        // The dialog is ended with No: the case has failed.
        ClickItemOf(whileShown.acceptDialog, 202);
        return;
      }
      ClickItemOf(whileShown.alertDialog, 1);
      script().Call([&] {
        afterwards = WhatIsShown();
        ClickItemOf(afterwards.acceptDialog, kPinField);
        script().TypeText("12");
        script().PressKey(pf::kVkReturn);  // leaves the PIN field
        script().PressKey(pf::kVkReturn);
      });
    });
    EXPECT_EQ(JoinRequestDialog(0, &record, own, other, &sendUpdate), 1);
    EXPECT_EQ(whileShown.alert, c.told) << "the alert ended before it was read";
    EXPECT_EQ(whileShown.pinField, c.typed);
    EXPECT_EQ(afterwards.alert, "");
    EXPECT_EQ(afterwards.pinField, "");
    EXPECT_EQ(record.pin, 12);
    EXPECT_EQ(g_pendingMessageType, NET_MSG_UNIT_OPERATION) << "the message was dropped";
    g_pendingMessageType = 0;
    g_netPlayers = nullptr;
    script().ClearScript();
  }
}

// After each alert of the accept dialog about its PIN (none given, one another player has, one
// out of range), the PIN field takes the keys again: the PIN the umpire types next, without a
// click, is the one given.
TEST_F(NetworkDialogs, TheAcceptDialogsPinFieldTakesTheKeysAgainAfterEachAlert) {
  const JoinAsked asked;
  const JoinRecord& own = asked.own;
  const JoinRecord& other = asked.other;
  UmpireAndPin5Listed listed;
  const struct Case {
    const char* what;
    const char* typed;
    bool ok;  // OK is chosen after the typing
    std::string told;
  } cases[] = {
      {"no PIN", "", true, "You failed to enter a PIN."},
      {"a PIN another player has", "5", true,
       "Another player has already been given this PIN.  Please choose a different PIN."},
      {"PIN 0", "0", false, "Error: Number must be from 1 to 200"},
      {"a PIN above 200", "250", false, "Error: Number must be from 1 to 200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_netPlayers = &listed.umpire;
    NetPlayer record;
    record.pin = 201;
    int sendUpdate = 0;
    Shown whileShown;
    Shown typedAfter;
    script().TypeText(c.typed);
    if (c.ok) {
      script().PressKey(pf::kVkReturn);  // leaves the PIN field
      script().PressKey(pf::kVkReturn);  // OK: the PIN is refused
    }
    script().Call([&] {
      whileShown = WhatIsShown();
      if (whileShown.alertDialog == nullptr) {
        ClickItemOf(whileShown.acceptDialog, 202);
        return;
      }
      ClickItemOf(whileShown.alertDialog, 1);
      script().Call([&] {
        script().TypeText("12");
        script().Call([&] {
          // OK when the field took the PIN; else No, which ends the dialog all the same.
          typedAfter = WhatIsShown();
          ClickItemOf(typedAfter.acceptDialog, typedAfter.pinField == "12" ? 1 : 202);
        });
      });
    });
    EXPECT_EQ(JoinRequestDialog(0, &record, own, other, &sendUpdate), 1);
    EXPECT_EQ(whileShown.alert, c.told);
    EXPECT_EQ(typedAfter.pinField, "12") << "the PIN typed after the alert went elsewhere";
    EXPECT_EQ(record.pin, 12);
    g_netPlayers = nullptr;
    script().ClearScript();
  }
}
