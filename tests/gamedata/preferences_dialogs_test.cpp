#include "gamedata/ui/preferences_dialogs.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "platform/files.h"
#include "platform/ui/desktop.h"
#include "shell/unit_symbol_sets.h"
#include "toolbox/dialog_fixture.h"

namespace {

class PreferencesDialogTest : public DialogTest {
 public:
  void SetUp() override {
    DialogTest::SetUp();
    // The preference files go to a folder of this test's own.
    root_ = std::filesystem::temp_directory_path() /
            ("korvan_prefs_dialog_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    pf::SetProgramPath(pf::GamePath((root_ / "korvan4").string()));
    g_programVersion = 406;
    g_prefs = PrefsRecord{};
    SetDefaultPreferences(&g_prefs, 1);
    g_perGamePrefs = DefaultPerGamePrefs();
    g_language = 1;
    g_turn = 0;
    g_umpireTools = 0;
    g_metersPerUnit = 10;
  }
  void TearDown() override {
    g_prefs = PrefsRecord{};
    g_perGamePrefs = DefaultPerGamePrefs();
    g_language = 1;
    g_turn = 0;
    pf::SetProgramPath("");
    std::filesystem::remove_all(root_);
    DialogTest::TearDown();
  }

  // The preference record as the file on disk holds it; false when there is no file.
  bool RecordOnDisk(PrefsRecord* record) const {
    std::ifstream in(root_ / "zKorvan Prefs 406QX.kprf", std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    if (bytes.size() != PREFS_RECORD_SIZE) return false;
    DecodePrefsRecord(bytes.data(), record, nullptr);
    return true;
  }

  // The dialog is centred on the 1024 x 768 screen: client origin (323, 192).
  void ClickIn(int x, int y) { script().Click(323 + x, 192 + y); }
  void ClickCheck(int top) { ClickIn(24, top + 7); }
  void ClickOk() { ClickIn(345, 365); }
  void ClickCancel() { ClickIn(280, 365); }
  std::filesystem::path root_;
  // Puts a number into a limit field (the first key replaces the shown value).
  void TypeLimit(int top, const char* text) {
    ClickIn(38, top + 7);
    script().TypeText(text);
  }
  // The text of the alert in front, captured when the script gets there, then OK on it.
  void AnswerAlert(std::string* text) {
    script().Call([text] {
      for (pf::Window w : pf::TopLevelWindows()) {
        if (!pf::IsWindowVisible(w)) continue;
        auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
        for (DialogItem* i = d->firstItem; i; i = i->next) {
          if (i->kind == ITEM_STATIC_TEXT && i->text[0]) *text = i->text;
        }
        return;
      }
    });
    script().PressKey(pf::kVkReturn);
  }
};

TEST_F(PreferencesDialogTest, ChecksLandInTheRecordsAndOkSetsEnglish) {
  g_language = 2;
  g_prefs.language = 2;
  const int16_t tank = g_perGamePrefs.opforTankThermal;
  ClickCheck(64);            // bugle alert off
  ClickCheck(151);           // item 3 on
  ClickCheck(151 + 19 * 2);  // item 5 toggled
  ClickCheck(151 + 19 * 6);  // item 9 toggled (before the game, no passwords asked)
  script().ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/preferences_dialog.png");
  ClickOk();
  EXPECT_EQ(PreferencesDialog(), 0);
  EXPECT_EQ(g_prefs.bugleAlert, 0);
  EXPECT_EQ(g_perGamePrefs.artySmokeDefeatsThermal, 1);
  EXPECT_EQ(g_perGamePrefs.opforTankThermal, tank ? 0 : 1);
  EXPECT_EQ(g_perGamePrefs.noEnemyOobReports, 1);
  EXPECT_EQ(g_prefs.language, 1);
  EXPECT_EQ(g_language, 1) << "OK always sets English";
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_TRUE(pf::TopLevelWindows().empty());
  // The file holds the change before the program ends.
  PrefsRecord onDisk;
  ASSERT_TRUE(RecordOnDisk(&onDisk));
  EXPECT_EQ(onDisk.bugleAlert, 0);
}

TEST_F(PreferencesDialogTest, CancelKeepsTheRecordButNotTheWindowReset) {
  g_prefs.infoWindowPos = {300, 400};
  ClickCheck(64);
  ClickCheck(83);  // reset the window positions
  ClickCancel();
  EXPECT_EQ(PreferencesDialog(), 1);
  EXPECT_EQ(g_prefs.bugleAlert, 1);
  PrefsRecord onDisk;
  EXPECT_FALSE(RecordOnDisk(&onDisk)) << "Cancel writes nothing";
  EXPECT_EQ(g_prefs.infoWindowPos.h, PrefsRecord{}.infoWindowPos.h);
  EXPECT_EQ(g_prefs.infoWindowPos.v, PrefsRecord{}.infoWindowPos.v);
  const std::vector<std::string> sounds = Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "WAVE 13616"), sounds.end());
}

TEST_F(PreferencesDialogTest, LimitsAreRoundedToTheScaleAndCheckedOneAlertAtATime) {
  std::string first;
  std::string second;
  TypeLimit(303, "155");
  TypeLimit(323, "3000");
  ClickOk();
  TypeLimit(303, "3005");
  TypeLimit(323, "2000");
  ClickOk();
  AnswerAlert(&first);  // thermal below normal: thermal becomes normal
  TypeLimit(303, "149");
  ClickOk();
  AnswerAlert(&second);  // 149 is 140 at 10 m: below 150, becomes 150
  ClickOk();
  // The first OK passes: its limits are taken.
  EXPECT_EQ(PreferencesDialog(), 0);
  EXPECT_EQ(g_perGamePrefs.maxNormalVisibility, 150);
  EXPECT_EQ(g_perGamePrefs.maxThermalVisibility, 3000);
  EXPECT_EQ(g_maxVisualRange, 15 * 15);

  EXPECT_EQ(PreferencesDialog(), 0);
  EXPECT_EQ(first, "Max thermal visibility can not be less than max normal visibility.");
  EXPECT_EQ(second, "Max normal visibility can not be less than 150.");
  EXPECT_EQ(g_perGamePrefs.maxNormalVisibility, 150);
  EXPECT_EQ(g_perGamePrefs.maxThermalVisibility, 3000);
  EXPECT_EQ(g_maxThermalRange, 300 * 300);
}

// On a map whose scale does not divide 150, a limit corrected up to the minimum is a multiple of
// the scale, so the next OK takes it instead of refusing it again.
TEST_F(PreferencesDialogTest, ACorrectedLimitPassesTheNextOkAtAnyScale) {
  const struct {
    int metres;
    int corrected;
  } cases[] = {{8, 152}, {20, 160}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metres);
    g_metersPerUnit = c.metres;
    std::string normal;
    std::string thermal;
    TypeLimit(303, "149");
    TypeLimit(323, "149");
    ClickOk();
    AnswerAlert(&normal);
    ClickOk();
    AnswerAlert(&thermal);
    ClickOk();
    EXPECT_EQ(PreferencesDialog(), 0);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(normal, "Max normal visibility can not be less than 150.");
    EXPECT_EQ(thermal, "Max thermal visibility can not be less than 150.");
    EXPECT_EQ(g_perGamePrefs.maxNormalVisibility, c.corrected);
    EXPECT_EQ(g_perGamePrefs.maxThermalVisibility, c.corrected);
  }
}

TEST_F(PreferencesDialogTest, FactoryDefaultsAndTheRulesOnceTheGameBegan) {
  g_prefs.startupScreens = 0;
  g_perGamePrefs.artySmokeDefeatsThermal = 1;
  g_perGamePrefs.maxNormalVisibility = 2000;
  ClickIn(100, 365);  // Restore Factory Defaults
  ClickOk();
  EXPECT_EQ(PreferencesDialog(), 0);
  EXPECT_EQ(g_prefs.startupScreens, 1);
  EXPECT_EQ(g_perGamePrefs.artySmokeDefeatsThermal, 0);
  EXPECT_EQ(g_perGamePrefs.opforTankThermal, 1);
  EXPECT_EQ(g_perGamePrefs.maxNormalVisibility, 4000);

  // Once the game began the limits are shown, not edited, and OK takes them as they are.
  g_turn = 3;
  g_perGamePrefs.maxNormalVisibility = 155;  // would fail the check if it were made
  bool fieldsHidden = false;
  bool itemsDimmed = false;
  script().Call([&] {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w)) continue;
      auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
      fieldsHidden = !FindDialogItem(d, PREFS_NORMAL_FIELD)->visible &&
                     FindDialogItem(d, PREFS_NORMAL_STATIC)->visible &&
                     !FindDialogItem(d, PREFS_RESTORE_DEFAULTS)->visible;
      itemsDimmed = FindDialogItem(d, 110)->dimmed != 0;
      return;
    }
  });
  ClickOk();
  EXPECT_EQ(PreferencesDialog(), 0);
  EXPECT_TRUE(fieldsHidden);
  EXPECT_TRUE(itemsDimmed);
  EXPECT_EQ(g_perGamePrefs.maxNormalVisibility, 155);
}

TEST_F(PreferencesDialogTest, SymbolColourVariantsCycleAndForcesWithoutChoiceStay) {
  g_prefs.colourVariant[2] = 1;
  g_prefs.colourVariant[5] = 0;
  // The Unit Symbol Colors dialog (270 x 190) is centred too: client origin (378, 290).
  auto swatch = [&](int force) {
    const int left = force <= 4 ? 15 : 150;
    script().Click(378 + left + 30, 290 + 32 + 32 * ((force - 1) % 4) + 8);
  };
  std::string label;
  ClickCheck(102);
  for (int i = 0; i < 3; ++i) swatch(1);  // back to where it started
  swatch(2);
  swatch(5);  // no swatch: nothing
  script().Call([&] {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w)) continue;
      char t[256];
      GetItemText(reinterpret_cast<PortRecord*>(pf::GetWindowWord(w)), 202, 0, t);
      label = t;
      return;
    }
  });
  script().Click(378 + 235, 290 + 170);  // OK
  ClickCancel();                         // the Preferences dialog: Cancel keeps the variants
  EXPECT_EQ(PreferencesDialog(), 1);
  EXPECT_EQ(g_prefs.colourVariant[1], 0);
  EXPECT_EQ(g_prefs.colourVariant[2], 2);
  EXPECT_EQ(g_prefs.colourVariant[5], 0);
  EXPECT_EQ(label, "Red 2");
  // The colours dialog's OK kept them on disk at once.
  PrefsRecord onDisk;
  ASSERT_TRUE(RecordOnDisk(&onDisk));
  EXPECT_EQ(onDisk.colourVariant[2], 2);
}

// The colours dialog draws its samples large, but what its OK writes to disk at once is the
// player's own symbol size and style, which the next start reads.
TEST_F(PreferencesDialogTest, SymbolColoursOkWritesThePlayersSymbolSizeAndStyle) {
  SetUnitSymbolSet(SYMBOL_SIZE_SMALL, 0, 0);
  ClickCheck(102);
  script().Click(378 + 235, 290 + 170);  // OK
  ClickCancel();
  EXPECT_EQ(PreferencesDialog(), 1);
  EXPECT_TRUE(script().ScriptExhausted());
  PrefsRecord onDisk;
  ASSERT_TRUE(RecordOnDisk(&onDisk));
  EXPECT_EQ(onDisk.symbolSizeMode, SYMBOL_SIZE_SMALL);
  EXPECT_EQ(onDisk.symbolStyle, 0);
  EXPECT_EQ(g_symbolSizeMode, SYMBOL_SIZE_SMALL);
  EXPECT_EQ(g_symbolStyle, 0);
  SetUnitSymbolSet(SYMBOL_SIZE_MEDIUM, 0, 1);
}

// Each force's sample is its type symbol in its own colour variant, drawn again when the variant
// cycles; after the Unit Symbol Colors dialog the Preferences dialog is shown again in front and
// active, so that its keys reach it.
TEST_F(PreferencesDialogTest, SamplesShowEachVariantAndPreferencesComesBackInFront) {
  // The sample of force f is right of its row: (left + 80, top) in the dialog at (378, 290).
  auto sample = [](int force) {
    const int left = force <= 4 ? 15 : 150;
    return pf::Rect{378 + left + 80, 290 + 32 + 32 * ((force - 1) % 4),
                    378 + left + 80 + 24, 290 + 32 + 32 * ((force - 1) % 4) + 24};
  };
  auto grab = [&](int force) {
    const pf::Rect r = sample(force);
    const pf::Surface& desk = pf::ComposeDesktop();
    std::vector<pf::Pixel> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) pixels.push_back(desk.At(x, y) & 0xFFFFFF);
    return pixels;
  };
  std::vector<pf::Pixel> blue, red, blueNext;
  pf::Window preferences = nullptr;
  bool inFront = false;
  ClickCheck(102);
  script().Call([&] {
    blue = grab(1);
    red = grab(2);
  });
  script().Click(378 + 15 + 30, 290 + 32 + 8);  // Blue's swatch: the next variant
  script().Call([&] { blueNext = grab(1); });
  script().ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/unit_symbol_colors.png");
  script().PressKey(pf::kVkReturn);  // OK
  script().Call([&] {
    preferences = pf::GetActiveWindow();
    const std::vector<pf::Window> windows = pf::TopLevelWindows();
    for (pf::Window w : windows) {
      if (!pf::IsWindowVisible(w)) continue;
      inFront = w == preferences;
      break;
    }
  });
  script().PressKey(pf::kVkReturn);  // Return answers the Preferences dialog
  EXPECT_EQ(PreferencesDialog(), 0);
  EXPECT_TRUE(script().ScriptExhausted());
  ASSERT_FALSE(blue.empty());
  EXPECT_NE(blue, red) << "every force has its own colour";
  EXPECT_NE(blue, blueNext) << "the sample follows the variant";
  EXPECT_NE(preferences, nullptr);
  EXPECT_TRUE(inFront) << "the Preferences dialog is in front and active";
  EXPECT_EQ(g_prefs.colourVariant[1], 1);
}

}  // namespace
