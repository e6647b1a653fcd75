// The information screens and the other start sequences in the headless program: the intro on
// the virtual clock, the About window, the scenario's notes with their copy and text file, the
// scenario review, and the network and play-by-mail sequences walked to their first orders.
#include "setup/ui/information_screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/scenario_module_builder.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "platform/files.h"
#include "platform/pe_module.h"
#include "platform/ui/clock.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "reports/ui/text_lines_export.h"
#include "setup/follow_on.h"
#include "setup/game_reset.h"
#include "setup/sample_start.h"
#include "setup/seat.h"
#include "setup/start_choices.h"
#include "setup/ui/options_menu.h"
#include "setup/ui/scenario_review.h"
#include "setup/ui/start_screen.h"
#include "shell/game_loading.h"
#include "shell/shell_fixture.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/scrolling_list.h"

namespace fs = std::filesystem;

namespace {

class InformationScreens : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CopySample();
    LoadUnitTypes();
    LoadWeaponTables();
  }
  std::string Sample() const { return pf::GamePath((root_ / "_Battles" / "Sample.sce").string()); }
  static std::string Artifact(const char* name) {
    return std::string(KORVAN_ARTIFACTS_DIR) + "/" + name;
  }
  // The sample loaded as the start screen's OK loads it, without its start sequence.
  void LoadSample() {
    ApplyStartChoice(StartChoice{});
    ASSERT_EQ(MakeFileSpec(0, pf::GamePath((root_ / "_Battles").string()) + "\\", "Sample.sce",
                           &g_scenarioFileSpec),
              0);
    ASSERT_EQ(StartGame(0, LOAD_REVIEWED_SCENARIO), 0);
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(InformationScreens, TheIntroEndsAtAKeyOrAfterFortySeconds) {
  g_prefs.startupScreens = 1;
  const std::uint32_t start = pf::Milliseconds();
  script().Wait(39000);
  script().Call([start] { EXPECT_LT(pf::Milliseconds() - start, 40000u); });
  script().ScreenshotStep(Artifact("intro.png"));
  script().Wait(2000);
  ShowIntroScreen();
  EXPECT_GE(pf::Milliseconds() - start, 40000u);
  // A key ends it at once.
  script().ClearScript();
  script().PressKey(pf::kVkSpace);
  const std::uint32_t before = pf::Milliseconds();
  ShowIntroScreen();
  EXPECT_LT(pf::Milliseconds() - before, 100u);
}

// The intro's picture reaches the screen before its music is started, so that readying a long
// tune for the sound output never holds the first picture back.
TEST_F(InformationScreens, TheIntroShowsItsPictureBeforeTheMusicStarts) {
  // A device that notes how many frames had gone to the screen when the music started.
  class PresentsAtStart : public pf::RecordingAudioDevice {
   public:
    explicit PresentsAtStart(int* out) : out_(out) {}
    void Start(std::shared_ptr<const pf::SoundClip> clip, bool loop) override {
      *out_ = script().Presents();
      pf::RecordingAudioDevice::Start(std::move(clip), loop);
    }

   private:
    static pf::HeadlessBackend& script() { return pf::Headless(); }
    int* out_;
  };
  // A short tune of silence, 8-bit mono.
  fs::create_directories(root_ / "zSounds");
  std::string wave = "RIFF....WAVEfmt ";
  auto put = [&wave](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wave += char((v >> (8 * i)) & 0xFF);
  };
  put(16, 4), put(1, 2), put(1, 2), put(11025, 4), put(11025, 4), put(1, 2), put(8, 2);
  wave += "data";
  put(1000, 4);
  wave += std::string(1000, char(0x80));
  wave.replace(4, 4, std::string{char(wave.size() - 8), char((wave.size() - 8) >> 8), 0, 0});
  std::ofstream(root_ / "zSounds" / "Band - Foreign Legion March.wav", std::ios::binary) << wave;
  int presentsAtStart = -1;
  pf::SetAudioDevice(std::make_unique<PresentsAtStart>(&presentsAtStart));
  g_prefs.startupScreens = 1;
  script().PressKey(pf::kVkSpace);
  const int before = script().Presents();
  ShowIntroScreen();
  ASSERT_NE(presentsAtStart, -1) << "the music did not start";
  EXPECT_GT(presentsAtStart, before) << "the music started before the picture was shown";
}

TEST_F(InformationScreens, AboutShowsTheVersionsAndWaitsOrInANetworkGameEndsAfterFiveSeconds) {
  char version[16] = {};
  FormatProgramVersion(version);
  EXPECT_STREQ(version, "v4.0.6");
  char text[16] = "v4.0.6";
  AppendBuildSuffix(text);
  EXPECT_STREQ(text, "v4.0.6QX");
  LoadSample();
  script().ScreenshotStep(Artifact("about.png"));
  script().PressKey(pf::kVkReturn);
  OpenHelpItem(3);
  EXPECT_TRUE(script().ScriptExhausted());
  // Without its music in a network game: it beeps and closes by itself.
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  const std::uint32_t start = pf::Milliseconds();
  script().Wait(6000);
  ShowAboutWindow();
  EXPECT_GE(pf::Milliseconds() - start, 4900u);
  EXPECT_LT(pf::Milliseconds() - start, 6100u);
  g_gameMode = MODE_SOLITAIRE;
}

// Help's guides open through the desktop's opener; when it ends with a failure (no viewer
// answered) the player is told in an alert that names the guide's file; a viewer that opens the
// guide brings no alert.
TEST_F(InformationScreens, AGuideNoViewerShowsIsNamedInAnAlert) {
  const fs::path bin = root_ / "opener";
  fs::create_directories(bin);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  struct PutPathBack {
    std::string path;
    ~PutPathBack() { setenv("PATH", path.c_str(), 1); }
  } putBack{oldPath};
  // Takes the program's messages for a while in real time (the opener is a real process); the
  // input that answers the alert is scripted once the opener's end has been reported.
  auto serve = [this](const std::function<void()>& answer) {
    for (int i = 0; i < 300; ++i) {
      pf::Message m;
      while (pf::PeekMessage(&m, true)) {
        if (m.kind >= pf::kMsgUser && answer) answer();
        pf::DispatchMessage(m);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  struct Case {
    const char* opener;
    bool alert;
  } cases[] = {{"#!/bin/sh\nexit 3\n", true}, {"#!/bin/sh\nexit 0\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    {
      std::ofstream script(bin / "xdg-open");
      script << c.opener;
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string shown;
    int reported = 0;
    OpenHelpItem(1);
    serve([&] {
      ++reported;
      script().Call([&shown] {
        for (pf::Window w : pf::TopLevelWindows()) {
          if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
          char text[256] = {};
          GetItemText(reinterpret_cast<PortRecord*>(pf::GetWindowWord(w)), 0, 2, text);
          shown = text;
          break;
        }
        std::string error;
        EXPECT_TRUE(pf::Headless().Screenshot(Artifact("guide-not-shown.png"), &error)) << error;
      });
      script().PressKey(pf::kVkReturn);
    });
    EXPECT_EQ(reported, c.alert ? 1 : 0);
    EXPECT_TRUE(script().ScriptExhausted());
    if (c.alert) {
      const std::string guide = pf::HostPath(std::string(g_programFile.folder) + "Guide - User.pdf");
      EXPECT_NE(shown.find(guide), std::string::npos) << shown;
    }
  }
}

TEST_F(InformationScreens, NotesCopyAndSaveAsTheSameTextAndAFailedWriteKeepsTheOldFile) {
  LoadSample();
  const fs::path target = root_ / "About Scenario.txt";
  const std::string path = pf::GamePath(target.string());
  setuptest::ScriptClickItem(202, {}, [path] {
    setuptest::ScriptClickItem(203, {}, [path] {
      pf::Headless().TypeText(path + "\n");
      pf::Headless().PressKey(pf::kVkEscape);  // the close box
    });
  });
  ShowAboutScenarioWindow();
  ASSERT_TRUE(fs::exists(target));
  const std::string saved = ReadFile(target);
  EXPECT_EQ(saved, script().ClipboardText());
  EXPECT_GT(saved.size(), 100u);
  EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
  // The file cannot be made (a folder stands where it is written first): an alert names the
  // file, and the old file stays as it was.
  fs::create_directories(root_ / "About Scenario.txt.tmp");
  setuptest::ScriptClickItem(203, {}, [path] {
    pf::Headless().TypeText(path + "\n");
    pf::Headless().PressKey(pf::kVkReturn);  // yes, replace it
    pf::Headless().Call([] {
      PortRecord* alert = setuptest::FrontDialog();
      ASSERT_NE(alert, nullptr);
      bool named = false;
      for (DialogItem* i = alert->firstItem; i != nullptr; i = i->next) {
        named |= std::string(i->text).find("About Scenario.txt") != std::string::npos;
      }
      EXPECT_TRUE(named);
    });
    pf::Headless().PressKey(pf::kVkReturn);  // the alert
    pf::Headless().PressKey(pf::kVkEscape);
  });
  ShowAboutScenarioWindow();
  EXPECT_EQ(ReadFile(target), saved);
}

TEST(TextLines, EveryRowEndsWithCrLfEvenNear255Characters) {
  ListRow rows[3];
  std::snprintf(rows[0].text, sizeof rows[0].text, "first");
  std::string long253(253, 'x');
  std::snprintf(rows[1].text, sizeof rows[1].text, "%s", long253.c_str());
  rows[0].next = &rows[1];
  rows[1].next = &rows[2];
  ScrollingList list;
  list.firstRow = &rows[0];
  EXPECT_EQ(ListRowsAsText(&list), "first\r\n" + long253 + "\r\n\r\n");
  EXPECT_EQ(ListRowsAsText(nullptr), "");
}

// A scenario that cannot be reviewed is named with the reason, in the words the game's other
// file refusals use (never the module reader's own); the review ends with nothing chosen and
// the screen it came from.
TEST_F(InformationScreens, ADamagedScenarioIsNamedWithTheReason) {
  std::ofstream(root_ / "_Battles" / "Broken.sce", std::ios::binary) << "MZ but nothing more";
  fs::copy_file(KORVAN_PROGRAM_MODULE, root_ / "_Battles" / "Cut.sce");
  fs::resize_file(root_ / "_Battles" / "Cut.sce", 700);
  std::ofstream(root_ / "_Battles" / "Huge.sce", std::ios::binary) << "MZ";
  fs::resize_file(root_ / "_Battles" / "Huge.sce", 65u << 20);  // sparse: nothing is written
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {
      {"Broken.sce", "the file is not a scenario or it is damaged."},
      {"Cut.sce", "the file is not a scenario or it is damaged."},
      {"Huge.sce", "it is larger than 64 MB, more than any scenario holds."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string shown;
    script().TypeText(pf::GamePath((root_ / "_Battles" / c.name).string()) + "\n");
    script().Call([&shown] {
      PortRecord* alert = setuptest::FrontDialog();
      for (DialogItem* item = alert != nullptr ? alert->firstItem : nullptr; item; item = item->next)
        if (item->kind == ITEM_STATIC_TEXT && shown.empty()) shown = item->text;
    });
    script().PressKey(pf::kVkReturn);
    ReviewedScenario reviewed;
    ReviewScenarios(nullptr, &reviewed);
    EXPECT_EQ(reviewed.chosen, 0);
    EXPECT_EQ(shown, std::string(c.name) + ".  The scenario cannot be reviewed: " + c.reason);
    for (const char* inner : {"PE", "module", "header", "resource"})
      EXPECT_EQ(shown.find(inner), std::string::npos) << shown;
    EXPECT_TRUE(script().ScriptExhausted());
  }
}

// A scenario without mission notes in the player's language (English when the language is 1,
// French otherwise) has nothing to review: no window and no alert, and the review ends as Cancel
// ends it, with nothing chosen and without asking for another file.
TEST_F(InformationScreens, AScenarioWithoutNotesInTheLanguageEndsTheReviewAsCancel) {
  // A module with no notes at all: the program's own resources.
  fs::copy_file(KORVAN_PROGRAM_MODULE, root_ / "_Battles" / "NoNotes.sce");
  const auto withNotes = [this](const char* name, int id) {
    scntest::ModuleBuilder m;
    m.String(9951, name);
    const std::string text = "Notes of this scenario.\r\n";
    m.Add("MSNT", id, scntest::Bytes(text.begin(), text.end()));
    const scntest::Bytes image = m.Image();
    std::ofstream(root_ / "_Battles" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  };
  withNotes("EnglishOnly.sce", 1000);
  withNotes("FrenchOnly.sce", 2000);
  const struct {
    const char* name;
    int language;
  } cases[] = {
      {"NoNotes.sce", 1}, {"NoNotes.sce", 2}, {"EnglishOnly.sce", 2}, {"FrenchOnly.sce", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in language " + std::to_string(c.language));
    g_language = static_cast<std::int16_t>(c.language);
    // The file dialog's answer is all the script holds: a window, an alert or another file
    // dialog after it would wait for input the script does not have, which fails the test.
    script().TypeText(pf::GamePath((root_ / "_Battles" / c.name).string()) + "\n");
    ReviewedScenario reviewed;
    reviewed.chosen = 1;
    ReviewScenarios(nullptr, &reviewed);
    EXPECT_EQ(reviewed.chosen, 0);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(setuptest::FrontDialog(), nullptr);
  }
  g_language = 1;
  // The notes that are there are reviewed in their own language: Cancel answers 0.
  std::unique_ptr<pf::PeModule> english =
      pf::PeModule::FromFile((root_ / "_Battles" / "EnglishOnly.sce").string(), nullptr);
  ASSERT_NE(english, nullptr);
  setuptest::ScriptClickItem(202);
  EXPECT_EQ(ScenarioReviewWindow(english.get()), 0);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(InformationScreens, ReviewAnotherThenRunItHandsBackTheLastFileReviewed) {
  const std::string sample = Sample();
  script().TypeText(sample + "\n");
  setuptest::ScriptClickItem(204, {}, [sample] {
    pf::Headless().TypeText(sample + "\n");
    setuptest::ScriptClickItem(203);
  });
  ReviewedScenario reviewed;
  ReviewScenarios(nullptr, &reviewed);
  EXPECT_EQ(reviewed.chosen, 1);
  EXPECT_STREQ(reviewed.spec.name, "Sample.sce");
  EXPECT_STREQ(g_scenarioFileSpec.name, "Sample.sce");
  // A cancelled file dialog ends the review with nothing chosen.
  script().PressKey(pf::kVkEscape);
  ReviewScenarios(nullptr, &reviewed);
  EXPECT_EQ(reviewed.chosen, 0);
  // A module without notes shows no window.
  EXPECT_EQ(ScenarioReviewWindow(g_programModule), 0);
  // French notes are the other resource.
  g_language = 2;
  std::unique_ptr<pf::PeModule> module =
      pf::PeModule::FromFile((root_ / "_Battles" / "Sample.sce").string(), nullptr);
  ASSERT_NE(module, nullptr);
  ScrollingList list;
  EXPECT_EQ(LoadMissionNotes(nullptr, module.get()), 0);
  g_language = 1;
}

class NetworkStarts : public InformationScreens {};

TEST_F(NetworkStarts, AnObserverSetsNothingUpAndKeepsNoSituation) {
  setuptest::ScriptClickItem(CHOICE_NETWORK_TWO_PLAYER, {}, [this] {
    setuptest::ScriptClickItem(CHOICE_OBSERVER, {}, [this] {
      pf::Headless().PressKey(pf::kVkReturn);
      pf::Headless().TypeText(Sample() + "\n");
    });
  });
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(g_ownPin, PIN_OBSERVER_SEAT);
  EXPECT_EQ(g_ownForce, 0);
  for (int f = 1; f < FORCE_SLOTS; ++f) EXPECT_EQ(g_forces[f].units, nullptr);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(NetworkStarts, ATeamsHostSetsUpBothSidesWithTheirPasswordsAndEndsWithoutFog) {
  const std::string sample = Sample();
  setuptest::ScriptClickItem(CHOICE_NETWORK_TEAMS, {}, [sample] {
    setuptest::ScriptClickItem(CHOICE_HOST, {}, [sample] {
      pf::HeadlessBackend& s = pf::Headless();
      s.PressKey(pf::kVkReturn);
      s.TypeText(sample + "\n");
      s.TypeText("\n\n");  // Blue: no password
      setuptest::ScriptDeployAllAt(250, 500, [] {
        // The host's PIN field: the Reserve goes to player 7.
        setuptest::ScriptClickItem(200, {}, [] {
          pf::Headless().TypeText("\b7");
          setuptest::ScriptEntryPoint(20, 400, [] {
            pf::Headless().TypeText("\n\n");  // Red: no password
            setuptest::ScriptEntryPoint(1975, 700);
          });
        });
      });
    });
  });
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(g_gameMode, MODE_NETWORK | MODE_TEAMS_NETWORK);
  EXPECT_EQ(g_umpireSeat, 1);
  EXPECT_EQ(g_orderingForce, FORCE_BLUE);
  EXPECT_EQ(g_fogForces, 0);
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->group != nullptr && u->group->groupKey == 3) {
      EXPECT_EQ(u->pin, 7);
    }
  }
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(NetworkStarts, PlayByMailAsRedSetsUpRedOnlyAndANewGameAbandonsASetUp) {
  const std::string sample = Sample();
  setuptest::ScriptClickItem(CHOICE_PLAY_BY_MAIL, {}, [sample] {
    setuptest::ScriptClickItem(CHOICE_RED, {}, [sample] {
      pf::HeadlessBackend& s = pf::Headless();
      s.PressKey(pf::kVkReturn);
      s.TypeText(sample + "\n");
      s.TypeText("\n\n");
      setuptest::ScriptEntryPoint(1975, 700);
    });
  });
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(g_gameMode, MODE_PBM);
  EXPECT_EQ(g_orderingForce, FORCE_RED);
  EXPECT_EQ(g_showStartScreen, 0);
  // Blue's side is not set up here: its units still wait.
  int waiting = 0;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    waiting += u->state == UNIT_AWAITING_SETUP;
  }
  EXPECT_GT(waiting, 0);
  // File > New Game during Blue's set-up brings the start screen back.
  setuptest::ScriptClickItem(CHOICE_PLAY_BY_MAIL, {}, [sample] {
    pf::HeadlessBackend& s = pf::Headless();
    s.PressKey(pf::kVkReturn);
    s.TypeText(sample + "\n");
    s.TypeText("\n\n");
    s.Call([] { g_showStartScreen = 1; });
  });
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(g_showStartScreen, 1);
  // The abandoned set-up's window goes with the game at the next reset.
  ResetGame();
  EXPECT_EQ(g_deploymentWindow, nullptr);
}

}  // namespace
