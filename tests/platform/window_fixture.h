// A clean headless desktop and a window class that records the messages its windows get.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace pf::testing {

struct Logged {
  Window window;
  unsigned kind;
  WParam wParam;
  LParam lParam;
  friend bool operator==(const Logged&, const Logged&) = default;
};

inline std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

inline LResult RecordingProc(Window w, unsigned kind, WParam wp, LParam lp) {
  Log().push_back({w, kind, wp, lp});
  if (kind == kMsgPaint) {
    PaintInfo info;
    BeginPaint(w, &info);
    EndPaint(w, info);
    return 0;
  }
  return DefWindowProc(w, kind, wp, lp);
}

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBackend(nullptr);
    Headless().Reset();
    ResetWindowSystem();
    WindowClass cls;
    cls.name = "TestClass";
    cls.procedure = &RecordingProc;
    ASSERT_TRUE(RegisterWindowClass(cls));
    Log().clear();
  }
  void TearDown() override {
    ResetWindowSystem();
    Headless().Reset();
  }

  HeadlessBackend& script() { return Headless(); }

  Window MakeWindow(Rect frame, unsigned style = kStyleOverlapped | kStyleVisible,
                    Window parent = nullptr, Window owner = nullptr, int id = 0,
                    bool hasMenu = false, std::string text = "Window") {
    WindowSpec spec;
    spec.className = "TestClass";
    spec.text = std::move(text);
    spec.style = style;
    spec.frame = frame;
    spec.parent = parent;
    spec.owner = owner;
    spec.id = id;
    spec.hasMenu = hasMenu;
    return CreateWindow(spec);
  }

  // Takes every message the program would see, dispatching each (as a plain message loop
  // does) and recording it; paints are dispatched too, which validates.
  std::vector<Message> Drain(bool translate = true) {
    std::vector<Message> seen;
    Message m;
    while (PeekMessage(&m, true)) {
      seen.push_back(m);
      if (translate) TranslateMessage(m);
      DispatchMessage(m);
      if (seen.size() > 10000) break;
    }
    return seen;
  }

  // Only the input kinds of a drained sequence.
  static std::vector<unsigned> Kinds(const std::vector<Message>& ms, bool inputOnly = true) {
    std::vector<unsigned> kinds;
    for (const Message& m : ms) {
      if (!inputOnly || IsInput(m.kind)) kinds.push_back(m.kind);
    }
    return kinds;
  }
  static bool IsInput(unsigned k) {
    return k != kMsgPaint && k != kMsgNcMouseMove && k != kMsgMouseMove;
  }
  // Logged messages of one kind.
  static std::vector<Logged> LoggedOf(unsigned kind) {
    std::vector<Logged> out;
    for (const Logged& l : Log()) {
      if (l.kind == kind) out.push_back(l);
    }
    return out;
  }
};

}  // namespace pf::testing
