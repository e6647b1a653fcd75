// A received sound: it plays from the sounds folder until it ends, a click or key, a pending
// message or a stop message; names from a peer never leave the sounds folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "network/net_chat.h"
#include "network/net_messages.h"
#include "network/transport.h"
#include "platform/files.h"
#include "toolbox/event_record.h"

namespace fs = std::filesystem;

namespace {

// A sound device that plays for a given number of polls.
class SoundPresenter : public CombatPresenter {
 public:
  // The poll count restarts with each sound, so `polls` tells how long the latest one ran, while
  // `started` keeps the paths of all of them.
  bool StartSoundFile(const char* path) override {
    started.push_back(path);
    polls = 0;
    return true;
  }
  // The count goes up before the hook runs, so the hook sees 1 on the first poll. With a length of
  // 3, polls 1 to 3 answer true and the fourth ends the sound.
  bool SoundStillPlaying() override {
    ++polls;
    if (onPoll) onPoll(polls);
    return polls <= length;
  }
  void StopSounds() override { ++stops; }
  std::vector<std::string> started;
  std::function<void(int)> onPoll;
  int length = 3;
  int polls = 0;
  int stops = 0;
};

// Events the player gives while the sound plays.
class EventHost : public NullCombatHost {
 public:
  // Gives one event, on the call whose number equals `clickAt`. The count starts at 1, so -1 never
  // matches and the player stays idle.
  bool NextEvent(EventRecord* event) override {
    ++asked;
    if (asked != clickAt) return false;
    event->what = what;
    return true;
  }
  int asked = 0;
  int clickAt = -1;
  std::int16_t what = EVENT_MOUSE_DOWN;
};

class NetworkSound : public ::testing::Test {
 protected:
  // Lays out one sound inside zSounds and one just above it. The outer file really exists, so a
  // name that climbs out cannot fail merely because nothing is there.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("korvan_sounds_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "zSounds");
    std::ofstream(root_ / "zSounds" / "Tune.wav") << "RIFF";
    std::ofstream(root_ / "secret.wav") << "RIFF";
    pf::SetProgramPath(pf::GamePath((root_ / "korvan4").string()));
    // The presenter and host put in place below are members of the fixture and die with it, so
    // TearDown has to put these saved pointers back.
    savedPresenter_ = g_combatPresenter;
    savedHost_ = g_combatHost;
    g_combatPresenter = &presenter;
    g_combatHost = &host;
    g_gameMode = 0;
    g_soundStopRequested = 0;
    g_pendingMessageType = 0;
  }
  void TearDown() override {
    g_combatPresenter = savedPresenter_;
    g_combatHost = savedHost_;
    pf::SetProgramPath("");
    fs::remove_all(root_);
    g_gameMode = 0;
    g_pendingMessageType = 0;
  }
  SoundPresenter presenter;
  EventHost host;

 private:
  fs::path root_;
  CombatPresenter* savedPresenter_ = nullptr;
  CombatHost* savedHost_ = nullptr;
};

TEST_F(NetworkSound, PlaysToItsEndFromTheSoundsFolder) {
  EXPECT_EQ(PlayNetworkSound("Tune.wav"), 0);
  ASSERT_EQ(presenter.started.size(), 1u);
  EXPECT_EQ(presenter.started[0], "zSounds\\Tune.wav");
  EXPECT_EQ(presenter.polls, 4);
  EXPECT_EQ(presenter.stops, 1) << "only the sound before it is stopped";
}

TEST_F(NetworkSound, AClickAKeyAPendingMessageOrAStopMessageStopsIt) {
  // A length far beyond the polls expected below, so an early end can only come from an
  // interruption.
  presenter.length = 100;
  host.clickAt = 2;
  EXPECT_EQ(PlayNetworkSound("Tune.wav"), 0);
  EXPECT_EQ(presenter.polls, 2);
  // One stop comes before the sound starts and one when the click cuts it off.
  EXPECT_EQ(presenter.stops, 2);
  EXPECT_EQ(g_soundStopRequested, 0);

  // The count already stands at 2. Without this reset it would run on from 3 and never meet
  // `clickAt` again, so the key would not arrive.
  host.asked = 0;
  host.what = EVENT_KEY_DOWN;
  EXPECT_EQ(PlayNetworkSound("Tune.wav"), 0);
  EXPECT_EQ(presenter.polls, 2);

  host.clickAt = -1;
  presenter.onPoll = [](int poll) {
    if (poll == 3) g_soundStopRequested = 1;  // NET_MSG_STOP_SOUND came in
  };
  const int stops = presenter.stops;
  EXPECT_EQ(PlayNetworkSound("Tune.wav"), 0);
  EXPECT_EQ(presenter.polls, 3);
  EXPECT_EQ(presenter.stops, stops + 2);
  EXPECT_EQ(g_soundStopRequested, 0);

  g_gameMode = MODE_NETWORK;
  presenter.onPoll = [](int poll) {
    if (poll == 2) g_pendingMessageType = NET_MSG_FETCH_ORDERS;
  };
  EXPECT_EQ(PlayNetworkSound("Tune.wav"), 0);
  EXPECT_EQ(presenter.polls, 2) << "a message waiting to be served ends the sound";
}

TEST_F(NetworkSound, NamesOutsideTheSoundsFolderPlayNothing) {
  for (const char* name : {"..\\secret.wav", "../secret.wav", "/etc/hostname", "Missing.wav"}) {
    EXPECT_NE(PlayNetworkSound(name), 0) << name;
    EXPECT_NE(PlaySoundFile(name), 1) << name;
  }
  // An empty name reports success, unlike the names above, yet starts nothing either.
  EXPECT_EQ(PlayNetworkSound(""), 0);
  EXPECT_TRUE(presenter.started.empty());
  EXPECT_EQ(presenter.stops, 0) << "a sound that cannot play stops nothing";
  // The same presenter does play a good name, so the refusals above come from the names.
  EXPECT_EQ(PlaySoundFile("Tune.wav"), 1);
}

}  // namespace
