/*
 * Exercises the platform file layer against real files in a scratch folder on disk. Before each
 * fixture test a small tree is built there, and it is deleted afterwards. The tests name files by
 * backslash game paths in Windows-1252 and check the outcome on the host side through
 * std::filesystem. Together they cover path translation, the exclusive hold an open handle keeps
 * on its file, creating and renaming, refusal of things that are not regular files, and the
 * program path with its override.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/pe_module.h"
#include "platform/ui/bmp.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests within one process share the name, so the folder is emptied before it is filled.
    root_ = fs::path(KORVAN_BINARY_DIR) / "test" / ("files_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Data" / "Maps");
    Write(root_ / "Data" / "Maps" / "Alpha.MAP", "map");
    Write(root_ / "Caf\xC3\xA9.txt", "utf8 name");
  }
  void TearDown() override {
    fs::remove_all(root_);
    pf::SetProgramPath("");
  }
  static void Write(const fs::path& p, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the caller goes on.
    std::ofstream(p, std::ios::binary) << text;
  }
  // The root as a game path (backslashes).
  std::string Game(const std::string& rest) const { return pf::GamePath(root_.string()) + rest; }

  fs::path root_;
};

TEST_F(FilesTest, GamePathsResolveIgnoringCase) {
  EXPECT_EQ(pf::HostPath(Game("\\data\\MAPS\\alpha.map")),
            (root_ / "Data" / "Maps" / "Alpha.MAP").string());
  // A trailing backslash survives as a trailing slash on the resolved folder.
  EXPECT_EQ(pf::HostPath(Game("\\DATA\\maps\\")), (root_ / "Data" / "Maps").string() + "/");
  // A missing component keeps its spelling, so a new file can be made there.
  EXPECT_EQ(pf::HostPath(Game("\\data\\New.sav")), (root_ / "Data" / "New.sav").string());
  // Texts are Windows-1252; the disk name is UTF-8.
  EXPECT_EQ(pf::HostPath(Game("\\CAF\xC9.TXT")), (root_ / "Caf\xC3\xA9.txt").string());
  // E9 is the small letter and C9 above the capital; both find the name stored on disk as the two
  // bytes C3 A9.
  EXPECT_TRUE(pf::FileExists(Game("\\caf\xE9.txt")));
  EXPECT_FALSE(pf::FileExists(Game("\\data")));  // a folder is not a file
  // The way back needs no such file to exist: slashes turn into backslashes and the pair C3 A9
  // into the single byte E9.
  EXPECT_EQ(pf::GamePath("/a/b\xC3\xA9/c"), "\\a\\b\xE9\\c");
}

// Backslash, slash and the drive colon all end a folder part. If what remains is "." or ".." the
// result is empty, so a caller must be ready for no name at all, while dots inside a name stay.
TEST(PlainFileName, StripsEverythingButTheName) {
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"map.bmp", "map.bmp"},
      {"..\\..\\etc\\passwd", "passwd"},
      {"/etc/passwd", "passwd"},
      {"C:evil.sce", "evil.sce"},
      {"..", ""},
      {"maps\\..", ""},
      {".", ""},
      {"", ""},
      {"dir/", ""},
      {"a..b.txt", "a..b.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(pf::PlainFileName(c.in), c.want) << c.in;
}

TEST_F(FilesTest, OpenFilesAreNotShared) {
  std::string path = Game("\\data\\maps\\ALPHA.map");
  std::string error;
  pf::FileHandle f = pf::OpenGameFile(path, pf::kFileRead, pf::FileCreation::kExisting, &error);
  ASSERT_TRUE(f) << error;
  // The zero fill supplies the terminator for the string comparison, as the file holds only three
  // bytes.
  char buffer[8] = {};
  // Asking for 8 bytes of a 3-byte file gives the short count, not a failure.
  EXPECT_EQ(pf::ReadFile(f, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "map");
  EXPECT_EQ(pf::FileSize(f), 3);

  // The program holds it: a second open (by another spelling too), a create and a delete fail.
  EXPECT_FALSE(pf::OpenGameFile(path, pf::kFileRead, pf::FileCreation::kExisting, &error));
  EXPECT_FALSE(error.empty());
  // Creating over an existing file would empty it, so the refusal has to come before any
  // truncation; the size check below proves that.
  EXPECT_FALSE(pf::OpenGameFile(Game("\\Data\\Maps\\Alpha.MAP"), 7, pf::FileCreation::kCreate));
  EXPECT_FALSE(pf::DeleteGameFile(path));
  EXPECT_EQ(fs::file_size(root_ / "Data" / "Maps" / "Alpha.MAP"), 3u);  // not emptied

  // Closing gives up the hold, which is why the same path opens again, this time for writing.
  EXPECT_TRUE(pf::CloseGameFile(f));
  EXPECT_FALSE(pf::CloseGameFile(nullptr));
  f = pf::OpenGameFile(path, pf::kFileReadWrite, pf::FileCreation::kExisting);
  ASSERT_TRUE(f);
  EXPECT_TRUE(pf::SeekFile(f, 1));
  // Three bytes written from offset 1 turn "map" into "mXYZ", so both the position and the size
  // become 1 + 3 = 4.
  EXPECT_EQ(pf::WriteFile(f, "XYZ", 3), 3);
  EXPECT_EQ(pf::FilePosition(f), 4);
  EXPECT_EQ(pf::FileSize(f), 4);
  EXPECT_FALSE(pf::SeekFile(f, -1));
  EXPECT_TRUE(pf::CloseGameFile(f));
  EXPECT_TRUE(pf::DeleteGameFile(path));
  EXPECT_FALSE(pf::FileExists(path));
}

TEST_F(FilesTest, CreateRenameAndMissingFiles) {
  EXPECT_FALSE(pf::OpenGameFile(Game("\\missing.dat"), pf::kFileRead, pf::FileCreation::kExisting));
  EXPECT_FALSE(pf::OpenGameFile(Game("\\Data"), pf::kFileRead, pf::FileCreation::kExisting));

  pf::FileHandle f =
      pf::OpenGameFile(Game("\\data\\save.tmp"), pf::kFileWrite, pf::FileCreation::kCreate);
  ASSERT_TRUE(f);
  EXPECT_EQ(pf::WriteFile(f, "new", 3), 3);
  // A zero-length read gives 0 even with a null buffer and a handle opened only for writing.
  EXPECT_EQ(pf::ReadFile(f, nullptr, 0), 0);
  EXPECT_TRUE(pf::CloseGameFile(f));
  // The target exists already, under another spelling than the rename uses. The rename must
  // replace its contents and keep the spelling on disk.
  Write(root_ / "Data" / "Save.sav", "old contents");
  EXPECT_TRUE(pf::RenameGameFile(Game("\\data\\save.tmp"), Game("\\data\\SAVE.SAV")));
  std::ifstream in(root_ / "Data" / "Save.sav");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "new");
  EXPECT_FALSE(fs::exists(root_ / "Data" / "save.tmp"));
}

// A named pipe or a folder where a file is expected is refused at once, for every kind of open
// (a pipe with no writer would block an ordinary open for ever), and says why.
TEST_F(FilesTest, NamedPipesAndFoldersAreRefusedWithoutBlocking) {
  // No process opens the other end of this pipe, so a blocking open would hang the test rather
  // than fail it.
  ASSERT_EQ(::mkfifo((root_ / "pipe.kvn").c_str(), 0600), 0);
  struct Case {
    const char* name;
    int access;
    pf::FileCreation creation;
  } cases[] = {{"\\pipe.kvn", pf::kFileRead, pf::FileCreation::kExisting},
               {"\\pipe.kvn", pf::kFileWrite, pf::FileCreation::kExisting},
               {"\\pipe.kvn", pf::kFileWrite, pf::FileCreation::kCreate},
               {"\\Data", pf::kFileRead, pf::FileCreation::kExisting}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(pf::OpenGameFile(Game(c.name), c.access, c.creation, &error), nullptr);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_fifo(root_ / "pipe.kvn"));  // left as it was
  std::string error;
  // The module and bitmap loaders get the host path instead of a game path and refuse with the
  // same reason.
  EXPECT_EQ(pf::PeModule::FromFile((root_ / "pipe.kvn").string(), &error), nullptr);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  pf::BmpImage image;
  EXPECT_FALSE(pf::LoadBmpFile((root_ / "pipe.kvn").string(), &image, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(ProgramPath, FromTheExecutableUnlessOverridden) {
  std::string path = pf::ProgramPath();
  // This relies on the name of the test executable, so renaming the build target means changing it
  // here too.
  EXPECT_NE(path.find("platform_files_test"), std::string::npos) << path;
  EXPECT_EQ(path[0], '\\');
  pf::SetProgramPath("C:\\Games\\Sim\\prog.exe");
  EXPECT_EQ(pf::ProgramPath(), "C:\\Games\\Sim\\prog.exe");
  // An empty path drops the override, and the path of the executable comes back.
  pf::SetProgramPath("");
  EXPECT_EQ(pf::ProgramPath(), path);
}

}  // namespace
