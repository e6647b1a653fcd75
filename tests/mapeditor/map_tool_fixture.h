// The map editor on a clean headless desktop with its own resource module: started as the
// program starts it, a folder of its own for map files, small pictures written on demand, and
// helpers that script input and run the event loop until the input is used up.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/map_file.h"
#include "mapeditor/map_document.h"
#include "mapeditor/map_tool_dialogs.h"
#include "mapeditor/map_tool_drawing.h"
#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_tool_window.h"
#include "mapeditor/map_view.h"
#include "platform/files.h"
#include "platform/ui/backend.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/sound.h"
#include "platform/ui/window.h"
#include "toolbox/headless_program.h"
#include "toolbox/resources.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"

namespace maptool_test {

using namespace ::maptool;

namespace fs = std::filesystem;

inline void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A 24-bit BMP file of the size; pixel (x, y) takes colour(x, y) as 0xRRGGBB.
template <typename Colour>
void WriteBmp(const fs::path& path, int width, int height, Colour colour) {
  const int stride = (width * 3 + 3) & ~3;
  std::vector<std::uint8_t> out = {'B', 'M'};
  Put32(out, std::uint32_t(54 + stride * height));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, std::uint32_t(width));
  Put32(out, std::uint32_t(height));
  Put16(out, 1);
  Put16(out, 24);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = colour(x, y);
      out.push_back(std::uint8_t(c));
      out.push_back(std::uint8_t(c >> 8));
      out.push_back(std::uint8_t(c >> 16));
    }
    for (int pad = width * 3; pad < stride; ++pad) out.push_back(0);
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

inline void WriteBmp(const fs::path& path, int width, int height) {
  WriteBmp(path, width, height, [](int x, int y) {
    return std::uint32_t(((x * 3) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | 0x60);
  });
}

inline std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class MapToolTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartHeadlessProgram(KORVAN_MAPEDITOR_MODULE, &audio_));
    g_currentPort = nullptr;
    g_mainWindow = nullptr;
    g_event = EventRecord{};
    g_mapHeader = MapFileHeader{};
    g_mapToolOpenDialogSeam = nullptr;
    dir_ = fs::path(KORVAN_BINARY_DIR) / "test" / "mapeditor" /
           ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_EQ(MapToolRegisterClasses(), 1);
    MapToolInit();
    ASSERT_NE(g_mainWindow, nullptr);
    ASSERT_EQ(g_quitRequested, 0);
    Drain();
  }
  void TearDown() override {
    if (g_mapToolFile) pf::CloseGameFile(g_mapToolFile);
    g_mapToolFile = nullptr;
    MapToolShutdown();
    PortRecord* main = g_mainWindow;
    g_mainWindow = nullptr;  // the window procedure must not reach it while it goes
    if (main) DisposeProgramWindow(main);
    g_mainWindowDC = nullptr;
    g_horizontalScrollBar = nullptr;
    g_verticalScrollBar = nullptr;
    g_mapToolOpenDialogSeam = nullptr;
    pf::SetAudioDevice(nullptr);
    CloseProgramModule();
    pf::ResetWindowSystem();
    pf::Headless().Reset();
    g_mapHeader = MapFileHeader{};
    g_mapToolGrid = MapToolGrid{};
  }

  pf::HeadlessBackend& script() { return pf::Headless(); }

  // Runs the event loop until everything scripted has been taken in and handled.
  void Drain() {
    for (int i = 0; i < 2000 && !g_quitRequested; ++i) {
      pf::Message m;
      if (script().ScriptExhausted() && !pf::PeekMessage(&m, false)) return;
      MapToolEventLoopPass();
    }
  }

  // The open dialog answers with these files, in order ("" cancels).
  void Answer(std::vector<std::string> paths) {
    answers_ = std::move(paths);
    g_mapToolOpenDialogSeam = [this](int kind) {
      kinds_.push_back(kind);
      if (answers_.empty()) return std::string();
      std::string path = answers_.front();
      answers_.erase(answers_.begin());
      return path;
    };
  }
  std::string GamePathOf(const fs::path& p) { return pf::GamePath(p.string()); }

  // A click at client point (x, y) of the main window.
  void ClickMain(int x, int y) {
    pf::Point p = pf::ClientToScreen(g_mainWindow->window, {x, y});
    script().Click(p.x, p.y);
  }
  // Selects a menu command as the menu bar would.
  void Command(int id) {
    pf::PostMessage(g_mainWindow->window, pf::kMsgCommand, pf::WParam(id), 0);
  }
  void Return() { script().PressKey(pf::kVkReturn); }
  // When the script gets there: a click on the item of the front dialog (injected at once, so
  // that it comes before the input scripted after it).
  void ClickDialogItem(std::int32_t id) {
    script().Call([id] {
      auto* dialog =
          reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
      ASSERT_NE(dialog, nullptr);
      DialogItem* item = FindDialogItem(dialog, id);
      ASSERT_NE(item, nullptr);
      pf::InjectMouseMove(
          pf::ClientToScreen(dialog->window, {item->rect.left + 3, item->rect.top + 3}));
      pf::InjectMouseButton(pf::MouseButton::kLeft, true);
      pf::InjectMouseButton(pf::MouseButton::kLeft, false);
    });
  }

  std::vector<std::string> Sounds() const {
    std::vector<std::string> names;
    for (const auto& e : audio_->Played()) names.push_back(e.name);
    return names;
  }
  bool Played(int id) const {
    const std::string name = "WAVE " + std::to_string(id);
    for (const auto& e : audio_->Played())
      if (e.name == name) return true;
    return false;
  }

  // A new map made through File > New Map from a picture of the size, with the values typed.
  void NewMapFrom(const std::string& pictureName, int width, int height,
                  const std::string& typed = "") {
    WriteBmp(dir_ / pictureName, width, height);
    Answer({GamePathOf(dir_ / pictureName)});
    Command(101);
    if (!typed.empty()) script().TypeText(typed);
    Return();
    Drain();
  }

  fs::path dir_;
  pf::RecordingAudioDevice* audio_ = nullptr;
  std::vector<std::string> answers_;
  std::vector<int> kinds_;
};

}  // namespace maptool_test
