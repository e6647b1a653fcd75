/*
 * Joins text and number into one message, so a null text with 5 reads " Error #5"; the replay
 * guard lives until the box returns.
 */
#include "shell/error_number_message.h"

#include <string>

#include "platform/ui/msgbox.h"
#include "shell/main_window.h"
#include "shell/menu_states.h"

void ErrorNumberMessage(int number, const char* text, const char* caption) {
  const ReplayWindowHidden replayHidden;
  std::string message =
      std::string(text != nullptr ? text : "") + " Error #" + std::to_string(number);
  pf::MessageBox(g_mainWindow != nullptr ? g_mainWindow->window : nullptr, message,
                 caption != nullptr ? caption : "", pf::kBoxOk);
}
