/*
 * Runs the toolbox's file calls on real files and splits the program path into folder and file
 * name. Each fixture test starts with a fresh directory, named after the process id, that holds
 * one small file, Game.sav. The tests name that file in other letter cases, so a successful open
 * or delete also shows that case is ignored. Status calls return 0 for success and 1 for failure.
 */
#include "toolbox/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FileSpecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(KORVAN_BINARY_DIR) / "test" / ("filespec_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::ofstream(root_ / "Game.sav") << "saved";
  }
  void TearDown() override {
    fs::remove_all(root_);
    pf::SetProgramPath("");
  }
  FileSpec Spec(const std::string& name) const {
    FileSpec spec;
    // The folder ends in a backslash because the path is the folder and the name joined directly,
    // with no separator added.
    std::string folder = pf::GamePath(root_.string()) + "\\";
    std::strcpy(spec.folder, folder.c_str());
    std::strcpy(spec.name, name.c_str());
    return spec;
  }
  fs::path root_;
};

TEST_F(FileSpecTest, OpenCloseWithoutSharing) {
  // Starts non-null so that the check below proves a failed open clears the handle.
  FileHandle f = reinterpret_cast<FileHandle>(1);
  EXPECT_EQ(OpenFileSpec(Spec("missing.sav"), 1, &f), 1);
  EXPECT_EQ(f, nullptr);

  ASSERT_EQ(OpenFileSpec(Spec("GAME.SAV"), 1, &f), 0);
  ASSERT_NE(f, nullptr);
  FileHandle second = reinterpret_cast<FileHandle>(1);
  EXPECT_EQ(OpenFileSpec(Spec("game.sav"), 3, &second), 1);  // held by the program
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(DeleteFileSpec(Spec("game.sav")), 1);
  EXPECT_EQ(CloseFile(f), 0);
  EXPECT_EQ(CloseFile(nullptr), 1);

  // Each handle is closed before the next open, since a file still held would refuse it.
  for (int permission : {2, 3, 0, 99}) {
    ASSERT_EQ(OpenFileSpec(Spec("game.sav"), permission, &f), 0) << permission;
    EXPECT_EQ(CloseFile(f), 0);
  }
  EXPECT_EQ(FlushVolumeStub(0, 5), 0);
  FileCloseErrorHook(1);
}

TEST_F(FileSpecTest, PathsLongerThan255AreRefusedNotCut) {
  FileSpec spec = Spec("");
  std::size_t folder = std::strlen(spec.folder);
  // Keeps the unsigned subtraction below from wrapping and leaves at least 56 characters for the
  // name.
  ASSERT_LT(folder, 200u);
  // Exactly 255 characters: accepted (the file does not exist, so the open itself fails).
  char path[kMaxPathLength + 1];
  std::string name(255 - folder, 'n');
  std::strcpy(spec.name, name.c_str());
  EXPECT_TRUE(FileSpecPath(spec, path));
  EXPECT_EQ(std::strlen(path), 255u);
  // One more: refused. Create the file its cut path would name, to show it is not opened.
  std::string longer = name + "x";
  std::strcpy(spec.name, longer.c_str());
  EXPECT_FALSE(FileSpecPath(spec, path));
  std::ofstream(root_ / name.substr(0, 200)) << "x";
  FileHandle f;
  EXPECT_EQ(OpenFileSpec(spec, 1, &f), 1);
  EXPECT_EQ(f, nullptr);
  // An unterminated field is refused.
  std::memset(spec.name, 'a', sizeof spec.name);
  EXPECT_FALSE(FileSpecPath(spec, path));
}

TEST_F(FileSpecTest, Delete) {
  FileSpec spec = Spec("game.sav");
  spec.name[0] = '\0';
  EXPECT_EQ(DeleteFileSpec(spec), 1);
  FileSpec noFolder = Spec("game.sav");
  noFolder.folder[0] = '\0';
  EXPECT_EQ(DeleteFileSpec(noFolder), 1);
  // Neither refused call, without a name or without a folder, touched the file.
  EXPECT_TRUE(fs::exists(root_ / "Game.sav"));
  EXPECT_EQ(DeleteFileSpec(Spec("game.sav")), 0);
  EXPECT_FALSE(fs::exists(root_ / "Game.sav"));
  EXPECT_EQ(DeleteFileSpec(Spec("game.sav")), 1);
}

TEST_F(FileSpecTest, ProgramFolderAndFileName) {
  pf::SetProgramPath("C:\\Games\\Sim\\prog.exe");
  char out[64];
  // The result is the length of the whole program path, 21, not of the 13 characters copied.
  EXPECT_EQ(GetProgramFolder(nullptr, out, sizeof out), 21);
  EXPECT_STREQ(out, "C:\\Games\\Sim\\");
  EXPECT_EQ(GetProgramFileName(nullptr, out, sizeof out), 21);
  EXPECT_STREQ(out, "prog.exe");
  // Room for four characters and the terminator.
  char small[5];
  EXPECT_EQ(GetProgramFolder(nullptr, small, sizeof small), 21);
  EXPECT_STREQ(small, "C:\\G");
}

}  // namespace
