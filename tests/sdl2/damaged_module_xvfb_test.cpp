// A program whose resource module is damaged cannot draw a window of its own: each of the two
// says why in the window system's own message box, waits until it is answered and ends with a
// failure; the same reason goes to the terminal.
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

class DamagedModule : public XvfbTest {
 protected:
  DamagedModule() : XvfbTest(std::chrono::seconds(120)) {}

  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo"}) {
      ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/setup as root";
    }
    MakeFolder("damaged_module");
    StartXvfb("1280x1024x24");
  }
};

TEST_F(DamagedModule, EachProgramShowsTheReasonInABoxAndEndsWhenItIsAnswered) {
  struct Case {
    const char* program;
    const char* module;
  };
  const Case cases[] = {{KORVAN4_PATH, "korvan4-res.dll"}, {KORVANMAP_PATH, "korvanmap-res.dll"}};
  for (const Case& c : cases) {
    const std::string name = fs::path(c.program).filename().string();
    SCOPED_TRACE(name);
    // The program beside a module cut to 100 bytes, as a bad copy leaves it.
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    fs::copy_file(c.program, folder / name);
    fs::copy_file(fs::path(c.program).parent_path() / c.module, folder / c.module);
    fs::resize_file(folder / c.module, 100);
    const fs::path out = folder / "out.txt";
    program_ = Spawn({(folder / name).string()},
                     {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                     out.string(), folder.string());
    ASSERT_GT(program_, 0);
    // The box carries the program's name; the program's own window, with the name and the
    // program's class, is not shown. The X tree lists the box as: 0x... "name": ()  WxH+X+Y
    std::string box;
    const bool shown = Eventually([&] {
      std::string tree;
      if (!Run({"xwininfo", "-root", "-tree"}, &tree)) return false;
      std::istringstream lines(tree);
      for (std::string line; std::getline(lines, line);) {
        if (line.find("\"" + name + "\": ()") != std::string::npos) box = line;
      }
      return !box.empty();
    });
    ASSERT_TRUE(shown) << "no box; the program said: " << ReadText(out);
    std::istringstream fields(box);
    std::string id, title, noClass, size;
    fields >> id >> title >> noClass >> size;
    const int width = std::stoi(size.substr(0, size.find('x')));
    const int height = std::stoi(size.substr(size.find('x') + 1));
    EXPECT_GT(width, 100) << box;  // a line of text with its button below
    EXPECT_LT(height, 400) << box;
    windowId_ = std::to_string(std::stoul(id, nullptr, 16));
    EXPECT_LT(WaitFor(program_, Clock::now()), 0) << "the program did not wait for the answer";
    EXPECT_NE(ReadText(out).find(name + ": cannot read the resource module"), std::string::npos)
        << ReadText(out);
    // Return answers it; the program then ends with a failure.
    int status = -1;
    for (int tries = 0; tries < 30 && status < 0; ++tries) {
      Run({"xdotool", "key", "--window", windowId_, "Return"});
      status = WaitFor(program_, Clock::now() + std::chrono::seconds(1));
      // A box that takes no sent key is closed as a window manager closes it.
      if (status < 0 && tries >= 2) SendCloseRequest(display_, windowId_);
    }
    EXPECT_EQ(status, 1) << "the program did not end with a failure at the answer";
    if (status >= 0) program_ = -1;
    ASSERT_GE(status, 0);
  }
}

}  // namespace
