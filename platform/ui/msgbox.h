// Message boxes drawn by the window system: a text, a caption, a row of buttons and an icon,
// modal over their owner (the owner takes no input until the box is answered).
#pragma once
#include <string_view>

#include "platform/ui/message.h"

namespace pf {

// Style bits: one button set, one icon, one default button.
enum MessageBoxStyle : unsigned {
  kBoxOk = 0x0,
  kBoxOkCancel = 0x1,
  kBoxYesNoCancel = 0x3,
  kBoxYesNo = 0x4,
  kBoxIconError = 0x10,
  kBoxIconQuestion = 0x20,
  kBoxIconWarning = 0x30,
  kBoxIconInformation = 0x40,
  kBoxDefaultButton1 = 0x000,
  kBoxDefaultButton2 = 0x100,
  kBoxDefaultButton3 = 0x200,
};

enum MessageBoxAnswer { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

// Shows the box centred over its owner (or the desktop) and waits for an answer: a click on a
// button, Return (the focused button, at first the default one), Escape (Cancel, or OK in a box
// with only OK), Tab and arrow keys move the focus, Y and N answer Yes and No. Returns the
// answer.
int MessageBox(Window owner, std::string_view text, std::string_view caption, unsigned style);

// Says why the program cannot go on, when it cannot even draw its own windows (its resource
// module is unreadable, say): a line "program: text" on the terminal, and the backend's own
// message box, so that a program started from a desktop does not just vanish. Returns once the
// box is answered (at once headless).
void ShowFatalMessage(std::string_view program, std::string_view text);

}  // namespace pf
