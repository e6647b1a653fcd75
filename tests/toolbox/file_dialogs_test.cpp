#include "toolbox/ui/file_dialogs.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "dialog_fixture.h"
#include "field_keys.h"
#include "gamedata/preferences.h"
#include "gamedata/ui/save_file_dialog.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/ui/draw.h"
#include "toolbox/colors.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/scrolling_list.h"

namespace fs = std::filesystem;

namespace {

class FileDialogTest : public DialogTest {
 public:
  void SetUp() override {
    DialogTest::SetUp();
    root_ = fs::temp_directory_path() / ("korvan_filedlg_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Maps");
    for (const char* f : {"one.kvn", "two.BMS", "notes.txt", "taken.bmo", "Maps/Map101c.dat"}) {
      std::ofstream(root_ / f) << "x";
    }
    savedCurrent_ = pf::CurrentFolder();
    ASSERT_TRUE(pf::SetCurrentFolder(Root()));
  }
  void TearDown() override {
    pf::SetCurrentFolder(savedCurrent_);
    fs::remove_all(root_);
    g_language = 1;
    g_ownForce = 0;
    g_turn = 0;
    g_lastSaveName[0] = '\0';
    DialogTest::TearDown();
  }
  std::string Root() const { return pf::GamePath(root_.string()) + "\\"; }

  // The dialog in front while a modal loop runs.
  static PortRecord* Front() {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (pf::IsWindowVisible(w)) return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    }
    return nullptr;
  }
  // The file dialog is centred on the 1024 x 768 screen: client origin (293, 225). Items by
  // their place in the dialog: the list's rows start 49 down, 14 apart.
  static constexpr int kLeft = 293;
  static constexpr int kTop = 225;
  void ClickFilterBox() { script().Click(kLeft + 200, kTop + 269); }
  void ClickCancel() { script().Click(kLeft + 440 - 95, kTop + 320 - 20); }
  void OpenRow(int row) {
    script().Click(kLeft + 40, kTop + 49 + row * 14 + 7);
    script().Click(kLeft + 40, kTop + 49 + row * 14 + 7);
  }
  // The rows of the front dialog's list, captured when the script gets there.
  void CaptureRows(std::vector<std::string>* rows) {
    script().Call([rows] {
      ScrollingList* list = FindDialogItem(Front(), 20)->list;
      rows->clear();
      for (int i = 0; i < ListRowCount(list); ++i) {
        char t[256];
        GetListRowText(t, nullptr, i, list);
        rows->push_back(t);
      }
    });
  }

  fs::path root_;
  std::string savedCurrent_;
};

TEST(FileDialogPatterns, MatchesWildcardsWithoutCase) {
  struct Case {
    const char* name;
    const char* patterns;
    bool match;
  } cases[] = {
      {"game.kvn", "*.kvn", true},
      {"GAME.KVN", "*.kvn", true},
      {"game.bms", "*.kvn;*.bms;*.rms", true},
      {"game.kvnx", "*.kvn", false},
      {"Map101c.dat", "Map???c.dat", true},
      {"notes.txt", "*.kvn", false},
      {"anything", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameMatchesPatterns(c.name, c.patterns), c.match) << c.name << " " << c.patterns;
  }
}

TEST(FileDialogPaths, SplitsFolderAndName) {
  char folder[260];
  char name[260];
  FolderOfPath("\\games\\war\\Saved.kvn", folder);
  FileNameOfPath("\\games\\war\\Saved.kvn", name);
  EXPECT_STREQ(folder, "\\games\\war\\");
  EXPECT_STREQ(name, "Saved.kvn");
}

TEST_F(FileDialogTest, OpenByKindListsFilteredFilesAndReturnsTheTypedOne) {
  std::vector<std::string> rows;
  char title[256] = {};
  CaptureRows(&rows);
  script().Call([&] {
    GetItemText(Front(), 0, 3, title);  // the title bar item
  });
  script().TypeText("two.bms\n");
  FileChoice choice;
  ChooseFileToOpen(OPEN_SAVED_GAME, nullptr, &choice);
  EXPECT_STREQ(title, "Select a saved game....");
  EXPECT_EQ(rows, (std::vector<std::string>{"../", "Maps/", "one.kvn", "two.BMS"}));
  ASSERT_EQ(choice.chosen, 1);
  EXPECT_EQ(std::string(choice.spec.folder), Root());
  EXPECT_STREQ(choice.spec.name, "two.bms");
  EXPECT_TRUE(pf::TopLevelWindows().empty());
}

TEST_F(FileDialogTest, FolderNavigationAndTheCurrentFolderRule) {
  struct Case {
    int kind;
    bool changesCurrent;
  } cases[] = {{OPEN_TERRAIN_MAP, false}, {OPEN_SCENARIO, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(pf::SetCurrentFolder(Root()));
    std::vector<std::string> inside;
    OpenRow(1);  // the Maps folder
    CaptureRows(&inside);
    if (c.kind == OPEN_TERRAIN_MAP) {
      OpenRow(1);
    } else {
      script().TypeText("Map101c.dat\n");  // not a scenario, but a typed name is taken as it is
    }
    FileChoice choice;
    ChooseFileToOpen(c.kind, nullptr, &choice);
    ASSERT_EQ(choice.chosen, 1);
    EXPECT_EQ(std::string(choice.spec.folder), Root() + "Maps\\");
    EXPECT_STREQ(choice.spec.name, "Map101c.dat");
    if (c.kind == OPEN_TERRAIN_MAP) {
      EXPECT_EQ(inside, (std::vector<std::string>{"../", "Map101c.dat"}));
    }
    EXPECT_EQ(pf::CurrentFolder(), c.changesCurrent ? Root() + "Maps\\" : Root());
  }
}

// A new listing starts at the top with its scroll bar: after a long folder scrolled to its end,
// Up shows the parent's entries from the first, with the thumb at the top as on a fresh open.
TEST_F(FileDialogTest, ANewFolderListsFromTheTopWithItsThumb) {
  fs::create_directories(root_ / "Long");
  for (int i = 0; i < 40; ++i) std::ofstream(root_ / "Long" / ("game" + std::to_string(i) + ".kvn")) << "x";
  using Pixels = std::vector<pf::ColorRef>;
  // The list's scroll bar as the dialog shows it: x 412..427, y 49..223 of its client area.
  const auto captureBar = [this](Pixels* out, const std::string& shot = "") {
    script().Call([out, shot, this] {
      out->clear();
      for (int y = 49; y < 223; ++y)
        for (int x = 412; x < 427; ++x) out->push_back(pf::GetPixelAt(*Front()->dc, x, y) & 0xFFFFFF);
      if (!shot.empty()) {
        std::string error;
        EXPECT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + "/" + shot, &error))
            << error;
      }
    });
  };
  Pixels fresh, scrolled, afterUp;
  std::vector<std::string> rootRows, rowsAfterUp;
  int firstAfterUp = -1;
  CaptureRows(&rootRows);
  captureBar(&fresh);
  OpenRow(1);  // Long/
  for (int i = 0; i < 4; ++i) {
    script().Wait(400);
    script().Click(kLeft + 419, kTop + 200);  // the track below the thumb: a page down
  }
  captureBar(&scrolled, "file_dialog_scrolled.png");
  script().Click(kLeft + 400, kTop + 33);  // Up
  captureBar(&afterUp, "file_dialog_after_up.png");
  CaptureRows(&rowsAfterUp);
  script().Call([&] { firstAfterUp = FindDialogItem(Front(), 20)->list->firstVisible; });
  ClickCancel();
  FileChoice choice;
  ChooseFileToOpen(OPEN_SAVED_GAME, nullptr, &choice);
  EXPECT_EQ(choice.chosen, 0);
  EXPECT_EQ(rootRows, (std::vector<std::string>{"../", "Long/", "Maps/", "one.kvn", "two.BMS"}));
  EXPECT_EQ(rowsAfterUp, rootRows);
  EXPECT_EQ(firstAfterUp, 0);
  ASSERT_EQ(fresh.size(), afterUp.size());
  EXPECT_NE(scrolled, fresh) << "the long folder was not scrolled";
  EXPECT_TRUE(afterUp == fresh) << "the thumb did not come back to the top";
}

// The folder is shown as a Linux user writes it; a name typed with either slash is taken. The
// name field is white and shows a caret after the typed text.
TEST_F(FileDialogTest, FoldersShowWithSlashesAndTheNameFieldIsADesktopField) {
  char folder[256] = {};
  pf::ColorRef selectedGround = 0, typingGround = 0, caret = 0, afterCaret = 0;
  script().Call([&] {
    GetItemText(Front(), 10, 0, folder);
    selectedGround = pf::GetPixelAt(*Front()->dc, 104 + 4, 234 + 9) & 0xFFFFFF;
  });
  script().TypeText("M");
  script().Call([&] {
    PortRecord* d = Front();
    typingGround = pf::GetPixelAt(*d->dc, 104 + 30, 234 + 9) & 0xFFFFFF;
    // The caret stands one pixel right of the text.
    const int x = 104 + 1 + 3 + StringWidthDC(d->dc, "M") + 1;
    caret = pf::GetPixelAt(*d->dc, x, 234 + 9) & 0xFFFFFF;
    afterCaret = pf::GetPixelAt(*d->dc, x + 3, 234 + 9) & 0xFFFFFF;
  });
  script().TypeText("aps/Map101c.dat\n");
  FileChoice choice;
  ChooseFileToOpen(OPEN_TERRAIN_MAP, nullptr, &choice);
  EXPECT_EQ(std::string(folder), root_.string() + "/");
  EXPECT_NE(selectedGround, g_red & 0xFFFFFF) << "not the game's red field";
  EXPECT_EQ(typingGround, g_white & 0xFFFFFF);
  EXPECT_EQ(caret, g_black & 0xFFFFFF);
  EXPECT_EQ(afterCaret, g_white & 0xFFFFFF);
  ASSERT_EQ(choice.chosen, 1);
  EXPECT_EQ(std::string(choice.spec.folder), Root() + "Maps\\");
  EXPECT_STREQ(choice.spec.name, "Map101c.dat");
}

// A folder reached by a typed path with "." and ".." steps is shown tidied, and a name typed
// next is looked for in the folder shown: after "Maps/../Auto Saves" a player reads
// ".../Auto Saves/", and "../Maps/Map101c.dat" typed there opens the map.
TEST_F(FileDialogTest, ATypedPathWithDotStepsShowsItsFolderTidied) {
  fs::create_directories(root_ / "Auto Saves");
  const std::string root = root_.string() + "/";
  const std::string parent = root_.parent_path().string() + "/";
  struct Case {
    const char* typed;     // a folder typed first
    std::string shown;     // the folder field then
    const char* opened;    // a name typed next; empty: Cancel
    const char* inFolder;  // the chosen file's folder, after the root
  } cases[] = {
      {"Maps/../Auto Saves", root + "Auto Saves/", "../Maps/Map101c.dat", "Maps\\"},
      {"Maps/./../Maps/", root + "Maps/", "Map101c.dat", "Maps\\"},
      {"./Maps/..", root, "one.kvn", ""},
      {"Maps/../../", parent, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(pf::SetCurrentFolder(Root()));
    char folder[256] = {};
    script().TypeText(std::string(c.typed) + "\n");
    script().Call([&] { GetItemText(Front(), 10, 0, folder); });
    if (*c.opened == '\0') {
      ClickCancel();
    } else {
      script().TypeText(std::string(c.opened) + "\n");
    }
    FileChoice choice;
    ChooseFileToOpen(OPEN_TERRAIN_MAP, nullptr, &choice);
    EXPECT_EQ(std::string(folder), c.shown);
    if (*c.opened == '\0') continue;
    ASSERT_EQ(choice.chosen, 1);
    EXPECT_EQ(std::string(choice.spec.folder), Root() + c.inFolder);
  }
}

TEST_F(FileDialogTest, FilterBoxCyclesAndEscapeCancels) {
  std::vector<std::string> first;
  std::vector<std::string> second;
  CaptureRows(&first);
  ClickFilterBox();
  CaptureRows(&second);
  script().PressKey(pf::kVkEscape);
  FileChoice choice;
  choice.chosen = 7;
  ChooseFileToOpen(OPEN_EXPORT, nullptr, &choice);
  EXPECT_EQ(choice.chosen, 0);
  EXPECT_EQ(first, (std::vector<std::string>{"../", "Maps/"}));
  EXPECT_EQ(second, (std::vector<std::string>{"../", "Maps/", "notes.txt"}));
}

TEST_F(FileDialogTest, MissingOrIrregularFilesAreRefusedAndTheDialogStays) {
  ASSERT_EQ(::mkfifo((root_ / "pipe.kvn").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", root_ / "device.kvn");
  struct Case {
    const char* typed;
    const char* says;
  } cases[] = {
      {"absent.kvn", "absent.kvn was not found"},
      {"pipe.kvn", "pipe.kvn is not a regular file"},
      {"device.kvn", "device.kvn is not a regular file"},
  };
  for (const Case& c : cases) {
    std::string message;
    script().TypeText(std::string(c.typed) + "\n");
    script().Call([&] {
      char t[256];
      GetItemText(Front(), 0, 2, t);
      message = t;
    });
    script().PressKey(pf::kVkReturn);  // OK on the message
    ClickCancel();
    FileChoice choice;
    ChooseFileToOpen(OPEN_SAVED_GAME, nullptr, &choice);
    EXPECT_EQ(choice.chosen, 0) << c.typed;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

TEST_F(FileDialogTest, SaveProposesAddsExtensionAndAsksBeforeReplacing) {
  g_ownForce = 1;
  g_turn = 4;
  std::string proposed;
  script().Call([&] {
    char t[256];
    GetItemText(Front(), 30, 0, t);
    proposed = t;
  });
  script().TypeText("taken\n");  // taken.bmo exists: the replace question
  std::string question;
  script().Call([&] {
    char t[256];
    GetItemText(Front(), 0, 3, t);
    question = t;
  });
  script().Click(336 + 354 - 95, 331 + 108 - 20);  // No
  script().TypeText("fresh\n");
  FileSpec spec;
  EXPECT_EQ(ChooseFileToSave(SAVE_PBM_ORDERS, 0, &spec, nullptr), 0);
  EXPECT_EQ(proposed, "PBM Orders BT005.bmo");
  EXPECT_NE(question.find("taken.bmo"), std::string::npos) << question;
  EXPECT_EQ(std::string(spec.folder), Root());
  EXPECT_STREQ(spec.name, "fresh.bmo");
}

TEST_F(FileDialogTest, GameSaveProposesTheLastNameOrADatedOne) {
  std::string proposed;
  script().Call([&] {
    char t[256];
    GetItemText(Front(), 30, 0, t);
    proposed = t;
  });
  script().PressKey(pf::kVkEscape);
  FileSpec spec;
  EXPECT_EQ(ChooseFileToSave(SAVE_GAME, 0, &spec, nullptr), 1);
  ASSERT_EQ(proposed.size(), std::string("Saved Game YYMMDD_HHMM.kvn").size()) << proposed;
  EXPECT_EQ(proposed.substr(0, 11), "Saved Game ");
  EXPECT_EQ(std::string(g_lastSaveName), proposed);
}

// The name field takes from a key only the character it gives: Ctrl+A once replaced the proposed
// name with "a", End typed '#', and neither may change the name a game is saved under.
TEST_F(FileDialogTest, TheNameFieldTypesOnlyWhatAKeyGives) {
  for (const fieldkeys::FieldKey& row : fieldkeys::Table()) {
    SCOPED_TRACE(row.name);
    std::string shown;
    fieldkeys::TypeXThen(script(), row);
    script().Call([&] { shown = fieldkeys::FocusedFieldText(); });
    script().PressKey(pf::kVkEscape);
    FileSpec spec;
    EXPECT_EQ(ChooseFileToSave(SAVE_GAME, 0, &spec, nullptr), 1);
    EXPECT_EQ(shown, row.after);
    script().ClearScript();
  }
  // A chord and End on the proposed name leave it whole, and Return saves under it.
  std::string proposed;
  script().Call([&] { proposed = fieldkeys::FocusedFieldText(); });
  script().PressKey('A', {pf::kVkControl});
  script().PressKey(pf::kVkEnd);
  script().PressKey(pf::kVkReturn);
  FileSpec spec;
  ASSERT_EQ(ChooseFileToSave(SAVE_GAME, 0, &spec, nullptr), 0);
  EXPECT_EQ(std::string(spec.name), proposed);
}

// A game saved into another folder makes that folder current, as the open dialogs do: the next
// save proposes the same name there, and Return on it asks before replacing the file.
TEST_F(FileDialogTest, SavingIntoAnotherFolderMakesItCurrent) {
  OpenRow(1);  // the Maps folder
  script().TypeText("mine\n");
  FileSpec first;
  ASSERT_EQ(ChooseFileToSave(SAVE_GAME, 0, &first, nullptr), 0);
  EXPECT_EQ(std::string(first.folder), Root() + "Maps\\");
  EXPECT_EQ(pf::CurrentFolder(), Root() + "Maps\\");
  std::ofstream(root_ / "Maps" / "mine.kvn") << "x";  // what the save writes
  std::snprintf(g_lastSaveName, sizeof g_lastSaveName, "%s", first.name);

  script().PressKey(pf::kVkReturn);  // the proposed name
  std::string question;
  script().Call([&] {
    char t[256] = {};
    GetItemText(Front(), 0, 3, t);
    question = t;
  });
  script().Click(336 + 354 - 95, 331 + 108 - 20);  // No
  script().PressKey(pf::kVkEscape);
  FileSpec second;
  EXPECT_EQ(ChooseFileToSave(SAVE_GAME, 0, &second, nullptr), 1);
  EXPECT_NE(question.find("mine.kvn already exists"), std::string::npos) << question;
  EXPECT_FALSE(fs::exists(root_ / "mine.kvn"));
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(FileDialogTest, FrenchFilters) {
  g_language = 2;
  std::string filter;
  script().Call([&] {
    char t[256];
    GetItemText(Front(), 40, 0, t);
    filter = t;
  });
  script().Call([&] {
    std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/file_dialog.png";
    std::string why;
    EXPECT_TRUE(script().Screenshot(path, &why)) << why;
  });
  script().PressKey(pf::kVkEscape);
  FileChoice choice;
  ChooseFileToOpen(OPEN_SCENARIO, nullptr, &choice);
  EXPECT_EQ(filter, "Sc\xe9nario (*.sce)");
}

}  // namespace
