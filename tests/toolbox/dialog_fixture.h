// A clean headless desktop with the program's resources for the dialog tests, and helpers that
// script input at dialog coordinates and step a dialog until it reports something.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/draw.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "platform/ui/sound.h"
#include "platform/ui/window.h"
#include "shell/main_window.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/startup.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/headless_program.h"
#include "toolbox/resources.h"

struct Hit {
  int index = 0;
  std::int32_t id = 0;
  friend bool operator==(const Hit&, const Hit&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Hit& h) {
  return os << "(" << h.index << ", " << h.id << ")";
}

class DialogTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartHeadlessProgram(KORVAN_PROGRAM_MODULE, &audio_));
    FreeSpriteSheet();
    g_screenRect = {0, 0, 768, 1024};
    g_currentPort = nullptr;
    g_mainWindow = nullptr;
    g_event = EventRecord{};
  }
  void TearDown() override {
    for (PortRecord* d : made_) DisposeProgramWindow(d);
    g_mainWindow = nullptr;
    pf::SetAudioDevice(nullptr);
    FreeSpriteSheet();
    CloseProgramModule();
    pf::ResetWindowSystem();
    pf::Headless().Reset();
  }

  pf::HeadlessBackend& script() { return pf::Headless(); }

  // A shown and drawn dialog at (100, 80); disposed of at the end of the test.
  PortRecord* Make(int kind, int width, int height, const char* title = "") {
    PackedPoint at = {80, 100};
    PortRecord* d = NewMockDialog(kind, width, height, title, &at);
    EXPECT_NE(d, nullptr);
    made_.push_back(d);
    ShowWindowNoActivate(d);
    return d;
  }
  void Forget(PortRecord* d) { std::erase(made_, d); }

  static ShortRect R(int left, int top, int right, int bottom) {
    ShortRect r;
    MakeRect(&r, left, top, right, bottom);
    return r;
  }
  DialogItem* Add(PortRecord* d, int kind, ShortRect r, const char* text = "", std::int32_t id = 0,
                  std::uint32_t valueOrColor = 0) {
    return AddDialogItem(d, 1, &r, text, 0, 0, 1, valueOrColor, kind, id, 0, 10);
  }

  pf::Point Screen(PortRecord* d, int x, int y) { return pf::ClientToScreen(d->window, {x, y}); }
  void Click(PortRecord* d, int x, int y, pf::MouseButton b = pf::MouseButton::kLeft) {
    pf::Point p = Screen(d, x, y);
    script().Click(p.x, p.y, b);
  }

  // Steps until the dialog reports something other than its own repaint, or the input is used
  // up; a step that reports nothing after the script is exhausted gives (0, 0).
  // Mouse-ups are passed over unless asked for.
  Hit Next(PortRecord* d, bool mouseUps = false) {
    for (int i = 0; i < 200; ++i) {
      Hit h;
      DialogEventStep(1, d, &h.index, &h.id, nullptr, 0);
      if (h.index == HIT_MOUSE_UP && !mouseUps) continue;
      if (h.index != 0 && h.index != HIT_UPDATE_DIALOG) return h;
      if (h.index == 0 && script().ScriptExhausted() && !Pending()) return h;
    }
    return {};
  }
  // Whether the window system holds input or a repaint the dialog has not seen.
  bool Pending() {
    pf::Message m;
    return pf::PeekMessage(&m, false);
  }
  // Steps through everything scripted; the hits other than repaints and mouse-ups, in order.
  std::vector<Hit> Drain(PortRecord* d) {
    std::vector<Hit> hits;
    for (int i = 0; i < 400; ++i) {
      Hit h;
      DialogEventStep(1, d, &h.index, &h.id, nullptr, 0);
      if (h.index != 0 && h.index != HIT_UPDATE_DIALOG && h.index != HIT_MOUSE_UP)
        hits.push_back(h);
      if (h.index == 0 && script().ScriptExhausted() && !Pending()) break;
    }
    return hits;
  }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> names;
    for (const auto& e : audio_->Played()) names.push_back(e.name);
    return names;
  }
  pf::ColorRef Pixel(PortRecord* d, int x, int y) {
    return pf::GetPixelAt(*d->dc, x, y) & 0xFFFFFF;
  }

  pf::RecordingAudioDevice* audio_ = nullptr;
  std::vector<PortRecord*> made_;
};
