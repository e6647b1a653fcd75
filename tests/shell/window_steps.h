// Scripted steps inside a program-drawn window's own loop: each step runs once the input of the
// one before has been taken in (a step may script input of its own), and looks at, clicks in
// or photographs the dialog in front.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window.h"
#include "shell/shell_fixture.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"

class WindowStepsTest : public ShellTest {
 protected:
  // The program-drawn dialog in front (not the main window), or null.
  static PortRecord* Front() {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
      return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    }
    return nullptr;
  }

  using StepFn = std::function<void()>;
  void Steps(std::vector<StepFn> steps) {
    steps_ = std::move(steps);
    script().Call([this] { RunStep(0); });
  }
  StepFn Key(int vk) {
    return [this, vk] { script().PressKey(vk); };
  }
  // A screenshot kept in the artifacts folder.
  StepFn Shot(const char* name) {
    return [this, name] {
      std::string error;
      EXPECT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + "/" + name, &error))
          << error;
    };
  }
  static StepFn Look(std::function<void(PortRecord*)> check) {
    return [check] {
      PortRecord* d = Front();
      ASSERT_NE(d, nullptr);
      check(d);
    };
  }
  // A click in the middle of the item of the window in front.
  StepFn ClickItem(int id) {
    return [this, id] {
      PortRecord* d = Front();
      ASSERT_NE(d, nullptr);
      DialogItem* item = FindDialogItem(d, id);
      ASSERT_NE(item, nullptr) << id;
      const pf::Point p = pf::ClientToScreen(d->window, {(item->rect.left + item->rect.right) / 2,
                                                         (item->rect.top + item->rect.bottom) / 2});
      script().Click(p.x, p.y);
    };
  }

 private:
  void RunStep(size_t i) {
    if (i >= steps_.size()) return;
    steps_[i]();
    if (i + 1 < steps_.size()) script().Call([this, i] { RunStep(i + 1); });
  }

  std::vector<StepFn> steps_;
};
